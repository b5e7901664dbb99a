// Amounts as statement files write them. An amount is read whole or refused with the reason; a
// text that could mean two amounts is refused, never guessed.
//
// Accepted: digits with at most one decimal separator and thousands grouped by the other one
// ("1.234,56" and "1,234.56": the last separator marks the decimals), a thousands separator alone
// when it occurs more than once ("1.234.567" is a whole number), "R$" before the number, and one
// sign mark: a leading or trailing "-" or "+", a trailing "D" (debit) or "C" (credit), or
// parentheses around a debit. Blanks around the parts are ignored; a text of blanks is no amount
// (zero, without error).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/currency.h"

enum class RegraValor {
    // Text layouts and Febraban 240: digits alone have two implied decimals ("1050" is 10,50,
    // "5" is 0,05), and a single separator followed by exactly three digits ("1.234", "1,234")
    // is ambiguous.
    Texto,
    // OFX: digits alone are whole reais, and a single separator always marks the decimals.
    Ofx,
};

enum class ErroValor {
    Nenhum,
    NaoNumerico,     // a character that no amount holds, or separators out of place
    Ambiguo,         // a single separator followed by three digits (text layouts)
    SinalRepetido,   // more than one sign mark
    DecimaisDemais,  // more than four decimals: the amount would be cut
    AcimaDoLimite,   // above kMaiorValorImportado
};

// The largest amount an import accepts, 999.999.999.999,9999 (in ten-thousandths): below one
// trillion reais, so that any real statement sums without overflow.
inline constexpr int64_t kMaiorValorImportado = 9'999'999'999'999'999;

struct ValorLido {
    CURRENCY valor{};  // never negative
    char sinal = 0;    // '-' when the text marks a debit, '+' when it marks a credit, 0 unmarked
    ErroValor erro = ErroValor::Nenhum;
};

ValorLido LeValor(std::string_view texto, RegraValor regra);

// Why the text was refused, Windows-1252, for the errors file: "\"1,234\" é ambíguo ...".
std::string DescreveErroValor(std::string_view texto, ErroValor erro);
