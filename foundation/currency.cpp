/*
 * Implements the CURRENCY conversions and arithmetic on the signed 64-bit count of
 * ten-thousandths. Doubles are scaled by 10000 and rounded, products are formed exactly in 128
 * bits and rounded back to ten-thousandths, and sums and differences use the compiler's
 * overflow-checked builtins. Each function that can fail writes *resultado only when it returns
 * S_OK.
 */
#include "foundation/currency.h"

#include <cmath>

HRESULT VarCyFromR8(double valor, CURRENCY* resultado) {
    // std::nearbyint rounds with the current floating-point mode; under the default
    // round-to-nearest this gives the ties-to-even of the declaration.
    const double escalado = std::nearbyint(valor * 10000.0);
    // 2^63 is the first value out of range; every double below it converts exactly.
    if (!(escalado >= -9223372036854775808.0 && escalado < 9223372036854775808.0)) {
        return DISP_E_OVERFLOW;
    }
    resultado->int64 = static_cast<int64_t>(escalado);
    return S_OK;
}

HRESULT VarR8FromCy(CURRENCY valor, double* resultado) {
    *resultado = ParaDouble(valor);
    return S_OK;
}

HRESULT VarCyMul(CURRENCY a, CURRENCY b, CURRENCY* resultado) {
    const __int128 produto = static_cast<__int128>(a.int64) * b.int64;
    // Division truncates toward zero, so the remainder carries the product's sign; for example
    // 0.0003 × 0.5 is 3 × 5000 = 15000, giving quotient 1 and remainder 5000.
    __int128 quociente = produto / 10000;
    const __int128 resto = produto % 10000;
    const __int128 dobro = (resto < 0 ? -resto : resto) * 2;
    // A remainder of exactly half a unit is a tie and moves only an odd quotient: in the example,
    // 1 becomes 2, that is 0.0002, while 0.0001 × 0.5 stays at 0. The step goes away from zero for
    // a negative product.
    if (dobro > 10000 || (dobro == 10000 && (quociente % 2) != 0)) {
        quociente += produto < 0 ? -1 : 1;
    }
    if (quociente > INT64_MAX || quociente < INT64_MIN) {
        return DISP_E_OVERFLOW;
    }
    resultado->int64 = static_cast<int64_t>(quociente);
    return S_OK;
}

namespace {

HRESULT Resultado(bool estourou, int64_t valor, CURRENCY* resultado) {
    if (estourou) {
        return DISP_E_OVERFLOW;
    }
    resultado->int64 = valor;
    return S_OK;
}

}  // namespace

HRESULT VarCyAdd(CURRENCY a, CURRENCY b, CURRENCY* resultado) {
    int64_t soma = 0;
    const bool estourou = __builtin_add_overflow(a.int64, b.int64, &soma);
    return Resultado(estourou, soma, resultado);
}

HRESULT VarCySub(CURRENCY a, CURRENCY b, CURRENCY* resultado) {
    int64_t diferenca = 0;
    const bool estourou = __builtin_sub_overflow(a.int64, b.int64, &diferenca);
    return Resultado(estourou, diferenca, resultado);
}
