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
