// Date numbers and month-year numbers: the 16-bit encodings of every stored date and month.
//
// A date number counts days: 0 is "no date", 01/01/1927 is 28856 and 31/12/2026 is 65380; two-digit
// years pivot at 27 (27-99 are 1927-1999, 00-26 are 2000-2026) and a four-digit year is reduced to
// its last two digits first. A month-year number is (year - 1848) * 12 + month, 0 for "no month".
// None of these functions fail: anything that is not a date gives 0. Months outside 1-12 give 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

uint16_t CodificaData(unsigned dia, unsigned mes, unsigned ano);
// Day, month and four-digit year of a date number; each output may be null. 0 gives 0, 0, 0.
void DecodificaData(uint16_t n, uint16_t* dia, uint16_t* mes, uint16_t* ano);

uint16_t CodificaMesAno(unsigned mes, unsigned ano);
// Month and four-digit year of a month-year number; each output may be null. 0 gives 0, 0.
void DecodificaMesAno(uint16_t v, uint16_t* mes, uint16_t* ano);

// Month-year number of the month that holds the date (0 for no date).
uint16_t MesAnoDaData(uint16_t n);
// The given day of a month-year, clamped to the month's length (31 gives the last day).
uint16_t DataDoMesAno(unsigned dia, uint16_t v);

// DD/MM/YY; writes 9 bytes (8 characters and a zero). No date gives 00/00/00.
void DataParaTexto(uint16_t n, char* saida);
std::string DataParaTexto(uint16_t n);
// Reads DD/MM/YY, DD/MM/YYYY or the same digits without separators.
uint16_t TextoParaData(std::string_view texto);

// MM/YY; writes 6 bytes (5 characters and a zero).
void MesAnoParaTexto(uint16_t v, char* saida);
std::string MesAnoParaTexto(uint16_t v);
uint16_t TextoParaMesAno(std::string_view texto);

// Today's date number from the program clock (which honours the TQ_DATETIME shift).
uint16_t DataHoje();

// The digits 0-9 of the text, in order.
std::string ApenasDigitos(std::string_view texto);

// True when the text (at most its first 14 characters) is a real calendar date in the window.
bool DataTextoValida(std::string_view texto);
