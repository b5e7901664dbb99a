/*
 * Converts between calendar days and the wrapping 16-bit date numbers, and between months and
 * month-year numbers, with text forms for both. Every date passes through a calendar order:
 * DiasCivis counts days from 01/01/1970, and that count is shifted so that 01/01/1927 is
 * kPrimeiraOrdem. DataDaOrdem folds orders above 65535 back into the small numbers and OrdemData
 * unfolds them, and comparisons and day arithmetic work only on orders. Text is read by reducing
 * it to its digits and taking day, month and year from fixed positions; AnoCompleto widens a
 * two-digit year before the window check.
 */
#include "foundation/dates.h"

#include <algorithm>
#include <cstdio>

#include "foundation/clock.h"

namespace {

// Index 0 is unused, so a month indexes the table directly. February allows 29, and the leap-year
// test is made apart from the table.
constexpr unsigned kDiaMaximo[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr int kPrimeiroAno = 1927;
constexpr int kUltimoAno = 2099;
// Order of 01/01/1927 and of 31/12/2099; numbers up to 65535 are their own order, the rest wrap.
constexpr uint32_t kPrimeiraOrdem = 28856;
constexpr uint32_t kUltimaOrdem = 92043;
// An order above this is stored as order - 65535: order 65536 is stored as 1, and 92043 as 26508.
constexpr uint32_t kVoltaDoNumero = 65535;

// Days from 01/01/1970 to the given day of the proleptic Gregorian calendar.
constexpr int64_t DiasCivis(int ano, unsigned mes, unsigned dia) {
    // Counts from March, so that February comes last in its year and January and February belong
    // to the year before.
    ano -= mes <= 2 ? 1 : 0;
    const int64_t era = (ano >= 0 ? ano : ano - 399) / 400;
    const int64_t ano_da_era = ano - era * 400;
    // Days before the month in a March-based year: March gives (0 + 2) / 5 = 0 and April gives
    // (153 + 2) / 5 = 31.
    const int64_t dia_do_ano = (153 * (mes > 2 ? mes - 3 : mes + 9) + 2) / 5 + dia - 1;
    const int64_t dia_da_era = ano_da_era * 365 + ano_da_era / 4 - ano_da_era / 100 + dia_do_ano;
    // 146097 is the number of days in 400 Gregorian years; subtracting 719468 makes 01/01/1970 day
    // 0.
    return era * 146097 + dia_da_era - 719468;
}

constexpr int64_t kDiasCivisDoInicio = DiasCivis(kPrimeiroAno, 1, 1);

// Checks at compile time that the window from 01/01/1927 to 31/12/2099 spans exactly the orders
// from kPrimeiraOrdem to kUltimaOrdem.
static_assert(DiasCivis(kUltimoAno, 12, 31) - kDiasCivisDoInicio + kPrimeiraOrdem == kUltimaOrdem);

struct DiaCivil {
    int ano;
    unsigned mes;
    unsigned dia;
};

// The day of the proleptic Gregorian calendar that lies the given days after 01/01/1970.
constexpr DiaCivil CivilDosDias(int64_t z) {
    // Reverses DiasCivis: it finds the 400-year era, the year within it and the March-based day,
    // then moves January and February to the following year.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dia_da_era = z - era * 146097;
    const int64_t ano_da_era =
        (dia_da_era - dia_da_era / 1460 + dia_da_era / 36524 - dia_da_era / 146096) / 365;
    const int64_t dia_do_ano = dia_da_era - (365 * ano_da_era + ano_da_era / 4 - ano_da_era / 100);
    const int64_t mp = (5 * dia_do_ano + 2) / 153;
    const unsigned dia = static_cast<unsigned>(dia_do_ano - (153 * mp + 2) / 5 + 1);
    const unsigned mes = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    const int ano = static_cast<int>(ano_da_era + era * 400) + (mes <= 2 ? 1 : 0);
    return DiaCivil{ano, mes, dia};
}

bool Bissexto(int ano) {
    return ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0);
}

// A year as written: two digits read as strptime's %y, anything else whole.
int AnoCompleto(unsigned ano) {
    if (ano < 100) {
        // 69 gives 1969 and 68 gives 2068. Values of 100 and above are taken as written, so 1927
        // stays 1927.
        return static_cast<int>(ano) + (ano >= 69 ? 1900 : 2000);
    }
    return static_cast<int>(ano);
}

bool AnoNaJanela(int ano) {
    return ano >= kPrimeiroAno && ano <= kUltimoAno;
}

// The number formed by the text's leading digits (after leading blanks and an optional sign).
unsigned NumeroInicial(std::string_view texto) {
    size_t i = 0;
    while (i < texto.size() && texto[i] == ' ') {
        ++i;
    }
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
        ++i;
    }
    unsigned valor = 0;
    for (; i < texto.size() && texto[i] >= '0' && texto[i] <= '9'; ++i) {
        valor = valor * 10 + static_cast<unsigned>(texto[i] - '0');
    }
    return valor;
}

struct DataEmDigitos {
    bool valida = true;
    unsigned dia = 0;
    unsigned mes = 0;
    // The year as written: two digits (0-99) or, from eight digits, four.
    unsigned ano = 0;
};

// Day, month and year from the digits of a date text (DDMMYY or DDMMYYYY).
DataEmDigitos LeDigitosData(std::string_view texto) {
    // Only the first 14 characters count, and separators are dropped: "18/06/2010" becomes
    // "18062010" and "18/06/10" becomes "180610".
    const std::string digitos = ApenasDigitos(texto.substr(0, std::min<size_t>(texto.size(), 14)));
    DataEmDigitos d;
    auto numero = [&digitos](size_t pos, size_t tamanho) {
        return pos < digitos.size() ? NumeroInicial(std::string_view(digitos).substr(pos, tamanho))
                                    : 0u;
    };
    d.dia = numero(0, 2);
    d.mes = numero(2, 2);
    // Only exactly eight digits carry a four-digit year, and it must start with 19 or 20. Any
    // other length takes the year from positions 4-5, and a text too short to reach them reads
    // year 0, which AnoCompleto makes 2000.
    if (digitos.size() == 8) {
        const std::string seculo = digitos.substr(4, 2);
        d.valida = seculo == "19" || seculo == "20";
        d.ano = numero(4, 4);
    } else {
        d.ano = numero(4, 2);
    }
    return d;
}

}  // namespace

uint16_t CodificaData(unsigned dia, unsigned mes, unsigned ano) {
    if (mes < 1 || mes > 12) {
        return 0;
    }
    const int completo = AnoCompleto(ano);
    if (!AnoNaJanela(completo)) {
        return 0;
    }
    // Clamps the day to the month's length, so 31/04 becomes 30/04 and 29/02 in a common year
    // becomes 28/02.
    dia = std::min(dia, kDiaMaximo[mes]);
    if (mes == 2 && dia == 29 && !Bissexto(completo)) {
        dia = 28;
    }
    // Day 0 is the day before the 1st, as the count has always read it.
    const int64_t ordem =
        DiasCivis(completo, mes, 1) - kDiasCivisDoInicio + kPrimeiraOrdem + dia - 1;
    return DataDaOrdem(ordem);
}

uint16_t DataDaOrdem(int64_t ordem) {
    if (ordem < kPrimeiraOrdem || ordem > kUltimaOrdem) {
        return 0;
    }
    return static_cast<uint16_t>(ordem > kVoltaDoNumero ? ordem - kVoltaDoNumero : ordem);
}

uint32_t OrdemData(uint16_t n) {
    // Numbers from 28856 up are their own order; 1 to 28855 are wrapped numbers, so 1 unfolds to
    // 65536 and 26508 to 92043. 0 stays 0, so no date sorts first.
    if (n == 0 || n >= kPrimeiraOrdem) {
        return n;
    }
    return n + kVoltaDoNumero;
}

int32_t DiasEntre(uint16_t a, uint16_t b) {
    return static_cast<int32_t>(OrdemData(b)) - static_cast<int32_t>(OrdemData(a));
}

uint16_t SomaDias(uint16_t n, int32_t k) {
    if (n == 0) {
        return 0;
    }
    // The result is 0 when it leaves the window.
    return DataDaOrdem(static_cast<int64_t>(OrdemData(n)) + k);
}

bool DataAntes(uint16_t a, uint16_t b) {
    return OrdemData(a) < OrdemData(b);
}

bool DataNoPeriodo(uint16_t n, uint16_t inicio, uint16_t fim) {
    const uint32_t ordem = OrdemData(n);
    // An inicio of 0 has order 0, so it leaves the start of the range open as well.
    return ordem >= OrdemData(inicio) && (fim == 0 || ordem <= OrdemData(fim));
}

void DecodificaData(uint16_t n, uint16_t* dia, uint16_t* mes, uint16_t* ano) {
    DiaCivil c{0, 0, 0};
    const uint32_t ordem = OrdemData(n);
    // Numbers 26509 to 28855 unfold past kUltimaOrdem, so like 0 they decode to 0, 0, 0.
    if (ordem >= kPrimeiraOrdem && ordem <= kUltimaOrdem) {
        c = CivilDosDias(kDiasCivisDoInicio + ordem - kPrimeiraOrdem);
    }
    if (dia) {
        *dia = static_cast<uint16_t>(c.dia);
    }
    if (mes) {
        *mes = static_cast<uint16_t>(c.mes);
    }
    if (ano) {
        *ano = static_cast<uint16_t>(c.ano);
    }
}

uint16_t CodificaMesAno(unsigned mes, unsigned ano) {
    if (mes < 1 || mes > 12) {
        return 0;
    }
    const int completo = AnoCompleto(ano);
    if (!AnoNaJanela(completo)) {
        return 0;
    }
    // 06/2010 gives (2010 - 1848) × 12 + 6 = 1950; the window runs from 949 (01/1927) to 3024
    // (12/2099).
    return static_cast<uint16_t>((completo - 1848) * 12 + static_cast<int>(mes));
}

void DecodificaMesAno(uint16_t v, uint16_t* mes, uint16_t* ano) {
    int m = 0;
    int a = 0;
    if (v >= CodificaMesAno(1, kPrimeiroAno) && v <= CodificaMesAno(12, kUltimoAno)) {
        // 1950 gives month (1949 % 12) + 1 = 6 and year 1848 + 1949 / 12 = 2010.
        m = (v - 1) % 12 + 1;
        a = 1848 + (v - 1) / 12;
    }
    if (mes) {
        *mes = static_cast<uint16_t>(m);
    }
    if (ano) {
        *ano = static_cast<uint16_t>(a);
    }
}

uint16_t MesAnoDaData(uint16_t n) {
    uint16_t mes = 0;
    uint16_t ano = 0;
    DecodificaData(n, nullptr, &mes, &ano);
    return CodificaMesAno(mes, ano);
}

uint16_t DataDoMesAno(unsigned dia, uint16_t v) {
    uint16_t mes = 0;
    uint16_t ano = 0;
    DecodificaMesAno(v, &mes, &ano);
    return CodificaData(dia, mes, ano);
}

void DataParaTexto(uint16_t n, char* saida) {
    uint16_t dia = 0;
    uint16_t mes = 0;
    uint16_t ano = 0;
    DecodificaData(n, &dia, &mes, &ano);
    // Each field is cut to two digits, so the eight characters and the zero always fit the nine
    // bytes.
    std::snprintf(saida, 9, "%02u/%02u/%02u", unsigned{dia} % 100, unsigned{mes} % 100,
                  unsigned{ano} % 100);
}

std::string DataParaTexto(uint16_t n) {
    char buf[9];
    DataParaTexto(n, buf);
    return buf;
}

std::string DataParaTextoQuatroDigitos(uint16_t n) {
    uint16_t dia = 0;
    uint16_t mes = 0;
    uint16_t ano = 0;
    DecodificaData(n, &dia, &mes, &ano);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02u/%02u/%04u", unsigned{dia} % 100, unsigned{mes} % 100,
                  unsigned{ano} % 10000);
    return texto;
}

void DataParaTextoExato(uint16_t n, char* saida) {
    uint16_t dia = 0;
    uint16_t mes = 0;
    uint16_t ano = 0;
    DecodificaData(n, &dia, &mes, &ano);
    // 2010 gives 10, which reads back as 2010, so the short form is used; 1950 gives 50, which
    // reads as 2050, so the year is written in full. No date is tested first, because its year 0
    // would read back as 2000 and take the long form.
    if (n == 0 || AnoCompleto(ano % 100u) == ano) {
        DataParaTexto(n, saida);
        return;
    }
    std::snprintf(saida, 11, "%02u/%02u/%04u", unsigned{dia} % 100, unsigned{mes} % 100,
                  unsigned{ano} % 10000);
}

uint16_t TextoParaData(std::string_view texto) {
    const DataEmDigitos d = LeDigitosData(texto);
    if (!d.valida) {
        return 0;
    }
    return CodificaData(d.dia, d.mes, d.ano);
}

void MesAnoParaTexto(uint16_t v, char* saida) {
    uint16_t mes = 0;
    uint16_t ano = 0;
    DecodificaMesAno(v, &mes, &ano);
    std::snprintf(saida, 6, "%02u/%02u", unsigned{mes} % 100, unsigned{ano} % 100);
}

std::string MesAnoParaTexto(uint16_t v) {
    char buf[6];
    MesAnoParaTexto(v, buf);
    return buf;
}

uint16_t TextoParaMesAno(std::string_view texto) {
    // The month comes from the first two characters and the two-digit year from characters 3-4, as
    // in MM/YY.
    const unsigned mes = NumeroInicial(texto.substr(0, std::min<size_t>(texto.size(), 2)));
    const unsigned yy = texto.size() > 3 ? NumeroInicial(texto.substr(3, 2)) : 0u;
    return CodificaMesAno(mes, yy);
}

uint16_t DataHoje() {
    const SYSTEMTIME agora = GetCurrentTime_LocalTime();
    // Reads the program clock, so a TQ_DATETIME shift moves the date that comes back.
    return CodificaData(agora.wDay, agora.wMonth, agora.wYear);
}

std::string ApenasDigitos(std::string_view texto) {
    std::string digitos;
    for (char c : texto) {
        if (c >= '0' && c <= '9') {
            digitos += c;
        }
    }
    return digitos;
}

bool DataTextoValida(std::string_view texto) {
    const DataEmDigitos d = LeDigitosData(texto);
    // Unlike CodificaData, which clamps the day, this rejects day 0 and days past the month's
    // length, such as 31/04.
    if (!d.valida || d.dia == 0 || d.mes < 1 || d.mes > 12 || d.dia > kDiaMaximo[d.mes]) {
        return false;
    }
    const int ano = AnoCompleto(d.ano);
    if (!AnoNaJanela(ano)) {
        return false;
    }
    // 29/02 passes the table, but only a leap year keeps it: 29/02/2009 is false.
    return !(d.mes == 2 && d.dia > 28 && !Bissexto(ano));
}
