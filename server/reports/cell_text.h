// How the values of a report read: the texts people see, and the numbers a spreadsheet keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/currency.h"
#include "server/reports/report_line.h"

// The first byte of a text that is a section title.
inline constexpr char kMarcaTitulo = '\xF2';

// The text in UTF-8: as it is when it is valid UTF-8, read as Windows-1252 otherwise.
std::string TextoUtf8(std::string_view texto);

// The money value rounded to whole cents (halves away from zero).
CURRENCY ArredondaCentavos(CURRENCY valor);
// "1.234,56" with two decimals and a leading "-" when negative; without the "." groups when
// `agrupado` is false.
std::string TextoMoeda(CURRENCY valor, bool agrupado);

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
// TextoMoeda, dates as DD/MM/AAAA, integers in decimal; `agrupado` as in TextoMoeda.
std::string TextoDaCelula(const CelulaRelatorio& celula, bool agrupado = true);
// True for a text cell whose text starts with kMarcaTitulo.
bool CelulaTitulo(const CelulaRelatorio& celula);

// A text that is money as Brazilian reports write it: digits with "." groups of three (or none),
// "," and two to four decimals, an optional "-" before and an optional "+" or "-" (the nature)
// after, which makes the amount positive or negative. Any other text gives nothing.
std::optional<double> LeMoedaTexto(std::string_view texto);
// A text that is a date DD/MM/AA or DD/MM/AAAA (two-digit years as the system reads them); any
// other text, or an impossible date, gives nothing.
std::optional<DataCivil> LeDataTexto(std::string_view texto);
