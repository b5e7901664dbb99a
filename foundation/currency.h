// CURRENCY: a signed 64-bit count of ten-thousandths of the real, and its automation conversions.
#pragma once

#include <cstdint>

#include "foundation/hresult.h"

struct CURRENCY {
    int64_t int64 = 0;
};

// Nearest ten-thousandth, ties to even; DISP_E_OVERFLOW (and *resultado untouched) when the value
// is out of range or not a number.
HRESULT VarCyFromR8(double valor, CURRENCY* resultado);
// Exact division by 10000.
HRESULT VarR8FromCy(CURRENCY valor, double* resultado);
// Exact product rounded to the nearest ten-thousandth, ties to even; DISP_E_OVERFLOW when out of
// range.
HRESULT VarCyMul(CURRENCY a, CURRENCY b, CURRENCY* resultado);

inline double ParaDouble(CURRENCY valor) {
    return static_cast<double>(valor.int64) / 10000.0;
}
