// Result codes of the suite's data services beyond the common ones of foundation/hresult.h.
#pragma once

#include "foundation/hresult.h"

// No service class of that name is registered in the service factory.
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
// The registered class does not give the interface asked for.
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
// A service was called before its initialisation succeeded.
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
// The company is not registered with the suite.
constexpr HRESULT SUITE_E_EMPRESA = static_cast<HRESULT>(0x8004A001u);
// The suite's database cannot be opened, read or written.
constexpr HRESULT SUITE_E_BANCO = static_cast<HRESULT>(0x8004A002u);
// The record asked for does not exist.
constexpr HRESULT SUITE_E_NAOENCONTRADO = static_cast<HRESULT>(0x8004A003u);
