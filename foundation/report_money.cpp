#include "foundation/report_money.h"

void ValorRelatorio::Opera(char operacao, CURRENCY operando) {
    CURRENCY resultado = valor_;
    switch (operacao) {
        case '+':
            resultado.int64 = static_cast<int64_t>(static_cast<uint64_t>(valor_.int64) +
                                                   static_cast<uint64_t>(operando.int64));
            break;
        case '-':
            resultado.int64 = static_cast<int64_t>(static_cast<uint64_t>(valor_.int64) -
                                                   static_cast<uint64_t>(operando.int64));
            break;
        case '*':
            VarCyFromR8(ParaDouble(valor_) * ParaDouble(operando), &resultado);
            break;
        case '/':
            VarCyFromR8(ParaDouble(valor_) / ParaDouble(operando), &resultado);
            break;
        default:
            return;
    }
    valor_ = resultado;
    Ajusta();
}

void ValorRelatorio::Ajusta() {
    // At four decimals rounding to the precision changes nothing; at two it goes through the
    // currency conversion (ties to even) of the value scaled down by 100.
    if (arredonda_ && duasDecimais_) {
        CURRENCY reduzido;
        if (SUCCEEDED(VarCyFromR8(ParaDouble(valor_) * 0.01, &reduzido))) {
            VarCyFromR8(ParaDouble(reduzido) * 100, &valor_);
        }
    }
    if (duasDecimais_) {
        valor_.int64 -= valor_.int64 % 100;
    }
}
