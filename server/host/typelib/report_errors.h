// Failures of the reports that reach callers of ITQCL_Conciliacao.
#pragma once

#include "foundation/hresult.h"

// The report model named (or the report code's default model) does not exist (HRESULT of
// ERROR_FILE_NOT_FOUND).
inline constexpr HRESULT kModeloRelatorioAusente = static_cast<HRESULT>(0x80070002u);
// The report model cannot be read as a model of this report (HRESULT of ERROR_INVALID_DATA).
inline constexpr HRESULT kModeloRelatorioInvalido = static_cast<HRESULT>(0x8007000Du);
// A report file could not be written (HRESULT of ERROR_WRITE_FAULT).
inline constexpr HRESULT kRelatorioNaoGravado = static_cast<HRESULT>(0x8007001Du);

// The treasury pending-items report (CBT): its own statement store could not be opened; the
// treasury reconciliation query failed; the chart of accounts could not be created, initialised,
// or did not give the report's account; the report could not be written.
inline constexpr HRESULT kTesourariaSemExtrato = static_cast<HRESULT>(0x8004027Fu);
inline constexpr HRESULT kTesourariaSemConciliacao = static_cast<HRESULT>(0x80040280u);
inline constexpr HRESULT kTesourariaCriaPlano = static_cast<HRESULT>(0x80040282u);
inline constexpr HRESULT kTesourariaIniciaPlano = static_cast<HRESULT>(0x80040283u);
inline constexpr HRESULT kTesourariaLeConta = static_cast<HRESULT>(0x80040284u);
inline constexpr HRESULT kTesourariaNaoGravado = static_cast<HRESULT>(0x80040285u);
// Its treasury balance: the bank-account server could not be created, initialised or did not give
// the account; the treasury query failed on the count, the pointers or the entries.
inline constexpr HRESULT kSaldoTesourariaCriaBanco = static_cast<HRESULT>(0x80040287u);
inline constexpr HRESULT kSaldoTesourariaIniciaBanco = static_cast<HRESULT>(0x80040288u);
inline constexpr HRESULT kSaldoTesourariaLeBanco = static_cast<HRESULT>(0x80040289u);
inline constexpr HRESULT kSaldoTesourariaQuantidade = static_cast<HRESULT>(0x80040286u);
inline constexpr HRESULT kSaldoTesourariaPonteiros = static_cast<HRESULT>(0x8004028Au);
inline constexpr HRESULT kSaldoTesourariaRegistros = static_cast<HRESULT>(0x8004028Bu);
