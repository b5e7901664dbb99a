// The running totals of the reports: a money value at 4 decimals (default) or 2, optionally
// rounded after every operation; at 2 decimals every result is then cut to whole cents.
#pragma once

#include "foundation/currency.h"

class ValorRelatorio {
  public:
    ValorRelatorio() = default;
    ValorRelatorio(CURRENCY valor, bool arredonda) : valor_(valor), arredonda_(arredonda) {}

    void DefineDuasDecimais() { duasDecimais_ = true; }
    void DefineArredondamento(bool arredonda) { arredonda_ = arredonda; }

    // Applies '+', '-', '*' or '/' with the operand; any other character changes nothing. '*' and
    // '/' work in double precision; a result out of range leaves the value unchanged.
    void Opera(char operacao, CURRENCY operando);

    CURRENCY Valor() const { return valor_; }

  private:
    void Ajusta();

    CURRENCY valor_{};
    bool duasDecimais_ = false;
    bool arredonda_ = false;
};
