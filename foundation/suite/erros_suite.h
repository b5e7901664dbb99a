// Result codes of the suite's data services beyond the common ones of foundation/hresult.h.
#pragma once

#include "foundation/hresult.h"

// The company is not registered with the suite.
constexpr HRESULT SUITE_E_EMPRESA = static_cast<HRESULT>(0x8004A001u);
// The suite's database cannot be opened, read or written.
constexpr HRESULT SUITE_E_BANCO = static_cast<HRESULT>(0x8004A002u);
// The record asked for does not exist.
constexpr HRESULT SUITE_E_NAOENCONTRADO = static_cast<HRESULT>(0x8004A003u);
