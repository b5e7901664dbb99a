// Numbers read from the texts of statement files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The number of the text's leading decimal digits, after leading blanks and an optional sign, as
// its exact decimal text without leading zeros: "0001234-5" gives "1234", " -07" gives "-7", and
// an empty or non-numeric text gives "0". Exact for any count of digits.
std::string NumeroInicial(std::string_view texto);
// The number formed by every digit of the text, in the same form: "12.345-6" gives "123456".
std::string NumeroDosDigitos(std::string_view texto);
// A decimal text of the forms above as the 32-bit document number of a statement entry: its value
// when it fits, otherwise the value of its last nine digits (with its sign).
int32_t NumeroDocumento(std::string_view numero);
