// Brazilian money text: "1.234.567,89", thousands grouped with "." and decimals after ",".
#pragma once

#include <string>
#include <string_view>

#include "foundation/currency.h"

// Two to four decimals: trailing zeros of the fraction are dropped down to two.
std::string FormataValor(CURRENCY valor);
// Exactly `decimais` decimals, cut (never rounded); no "," when `decimais` <= 0.
std::string FormataValorDecimais(CURRENCY valor, int decimais);

// Reads an amount as banks and people write it: "1.234,56", "10.50", "10,50", "-3,2". The
// rightmost "," marks the decimals, or else the rightmost "."; without either the text is a whole
// number. Only the first 25 characters count; decimals beyond four are cut. A text whose digits
// do not fit CURRENCY gives 0 (no amount) rather than a wrong one.
CURRENCY TextoParaValor(std::string_view texto);
