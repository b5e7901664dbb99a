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

// Exact sum and difference; DISP_E_OVERFLOW (and *resultado untouched) when out of range.
HRESULT VarCyAdd(CURRENCY a, CURRENCY b, CURRENCY* resultado);
HRESULT VarCySub(CURRENCY a, CURRENCY b, CURRENCY* resultado);

// The largest amount of one statement entry, either way: 9.999.999.999.999,99 (fifteen digits,
// the widest amount field a bank file carries). Sums of many entries can still go beyond what a
// CURRENCY holds, so every sum goes through VarCyAdd and VarCySub.
inline constexpr int64_t kMaiorValorLancamento = 99'999'999'999'999'900;

// A running sum of amounts that remembers whether it ever left the range of a CURRENCY.
struct SomaVerificada {
    int64_t valor = 0;
    bool estourou = false;
    void Soma(int64_t parcela) {
        estourou = __builtin_add_overflow(valor, parcela, &valor) || estourou;
    }
    void Subtrai(int64_t parcela) {
        estourou = __builtin_sub_overflow(valor, parcela, &valor) || estourou;
    }
    // Equal sums, neither of which overflowed.
    bool Igual(const SomaVerificada& outra) const {
        return !estourou && !outra.estourou && valor == outra.valor;
    }
};

inline double ParaDouble(CURRENCY valor) {
    return static_cast<double>(valor.int64) / 10000.0;
}
