// How the values of a report read: the texts people see, and the numbers a spreadsheet keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/currency.h"
#include "server/reports/builder/report_line.h"

// The first byte of a text that is a section title.
inline constexpr char kMarcaTitulo = '\xF2';

// The text in UTF-8: as it is when it is valid UTF-8, read as Windows-1252 otherwise.
std::string TextoUtf8(std::string_view texto);

// The money value rounded to whole cents (halves away from zero).
CURRENCY ArredondaCentavos(CURRENCY valor);
// "1.234,56" with two decimals and a leading "-" when negative.
std::string TextoMoeda(CURRENCY valor);

struct DataCivil {
    uint16_t dia = 0;
    uint16_t mes = 0;
    uint16_t ano = 0;
};

// DD/MM/AAAA.
std::string TextoData(const DataCivil& data);

// The typed values: a date number's day (none for no date), a CURRENCY, a 32-bit integer. Each
// reads the cell's bytes, which the builder checked have the type's size.
std::optional<DataCivil> DataDaCelula(const CelulaRelatorio& celula);
CURRENCY ValorDaCelula(const CelulaRelatorio& celula);
int32_t InteiroDaCelula(const CelulaRelatorio& celula);

// The cell as people read it: texts in UTF-8 (a section title without its mark), money as
// TextoMoeda, dates as DD/MM/AAAA, integers in decimal (0, a document the entry does not have, is
// blank).
std::string TextoDaCelula(const CelulaRelatorio& celula);
// True for a text cell whose text starts with kMarcaTitulo.
bool CelulaTitulo(const CelulaRelatorio& celula);

// A text that is money as Brazilian reports write it: digits with "." groups of three (or none),
// "," and two to four decimals, an optional "-" before and an optional sign after: "+" or "D"
// make the amount positive, "-" or "C" negative. Any other text gives nothing.
std::optional<double> LeMoedaTexto(std::string_view texto);

// A money text split into the amount and the sign written after it ("300,00-" gives "300,00" and
// '-'); a money text without one gives the text and '\0'; any other text gives nothing.
struct MoedaComSinal {
    std::string_view valor;
    char sinal = '\0';
};
std::optional<MoedaComSinal> DivideSinal(std::string_view texto);
// A text that is a date DD/MM/AA or DD/MM/AAAA (two-digit years as the system reads them); any
// other text, or an impossible date, gives nothing.
std::optional<DataCivil> LeDataTexto(std::string_view texto);
