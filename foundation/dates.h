// Date numbers and month-year numbers: the 16-bit encodings of every stored date and month.
//
// A date number counts days: 0 is "no date", 01/01/1927 is 28856 and 31/12/2026 is 65380. The count
// goes on past 2026 (01/01/2027 is 65381, 04/06/2027 is 65535) and then wraps into the numbers that
// no date before 2027 uses: 05/06/2027 is 1, and 31/12/2099 is 26508, the last day of the window.
// A raw date number therefore does not sort as the calendar does: compare, sort, subtract and add
// days only through OrdemData, DiasEntre and SomaDias.
//
// A month-year number is (year - 1848) * 12 + month, 0 for "no month"; it never wraps and compares
// as it is. Two-digit years read as POSIX strptime's %y does (69-99 are 1969-1999, 00-68 are
// 2000-2068); four-digit years are used whole. None of these functions fail: a date or month
// outside 01/01/1927 .. 31/12/2099, or a month outside 1-12, gives 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

uint16_t CodificaData(unsigned dia, unsigned mes, unsigned ano);
// Day, month and four-digit year of a date number; each output may be null. 0, and any number
// that is no day of the window, gives 0, 0, 0.
void DecodificaData(uint16_t n, uint16_t* dia, uint16_t* mes, uint16_t* ano);

// The calendar order of a date number: 0 for no date, then one more for each day of the window
// (28856 for 01/01/1927, 92043 for 31/12/2099). Numbers that are no day of the window sort after.
uint32_t OrdemData(uint16_t n);
// The date number whose calendar order is `ordem` (the inverse of OrdemData); 0 for an order
// outside the window.
uint16_t DataDaOrdem(int64_t ordem);
// Days from a to b: positive when b comes after a.
int32_t DiasEntre(uint16_t a, uint16_t b);
// The date number k days after n (before it for a negative k); 0 when n is no date or the result
// leaves the window.
uint16_t SomaDias(uint16_t n, int32_t k);
// True when a comes before b in calendar order (no date before every date).
bool DataAntes(uint16_t a, uint16_t b);
// True when a <= n <= b in calendar order; a fim of 0 leaves the range open at its end.
bool DataNoPeriodo(uint16_t n, uint16_t inicio, uint16_t fim);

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
// DD/MM/YY when those two digits read back as the same year (1969-2068), DD/MM/YYYY otherwise, so
// that TextoParaData always gives the same number back; writes at most 11 bytes.
void DataParaTextoExato(uint16_t n, char* saida);
// DD/MM/YYYY, the form of every date of the reports; no date gives 00/00/0000.
std::string DataParaTextoQuatroDigitos(uint16_t n);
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
