#include "foundation/dates.h"

#include <algorithm>
#include <cstdio>

#include "foundation/clock.h"

namespace {

constexpr unsigned kDiasAntes[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr unsigned kDiaMaximo[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Two-digit year completed with the pivot 27.
unsigned AnoCompleto(unsigned yy) {
    return yy > 26 ? yy + 1900 : yy + 2000;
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
    unsigned yy = 0;
};

// Day, month and two-digit year from the digits of a date text (DDMMYY or DDMMYYYY).
DataEmDigitos LeDigitosData(std::string_view texto) {
    std::string digitos = ApenasDigitos(texto.substr(0, std::min<size_t>(texto.size(), 14)));
    DataEmDigitos d;
    if (digitos.size() == 8) {
        const std::string seculo = digitos.substr(4, 2);
        if (seculo != "19" && seculo != "20") {
            d.valida = false;
            return d;
        }
        digitos.erase(4, 2);
    }
    auto par = [&digitos](size_t pos) {
        return pos < digitos.size() ? NumeroInicial(std::string_view(digitos).substr(pos, 2)) : 0u;
    };
    d.dia = par(0);
    d.mes = par(2);
    d.yy = par(4);
    return d;
}

}  // namespace

uint16_t CodificaData(unsigned dia, unsigned mes, unsigned ano) {
    if (dia == 0 && mes == 0 && ano == 0) {
        return 0;
    }
    if (mes < 1 || mes > 12) {
        return 0;
    }
    const unsigned yy = ano % 100;
    dia = std::min(dia, kDiaMaximo[mes]);
    if (mes == 2 && dia == 29 && yy % 4 != 0) {
        dia = 28;
    }
    const unsigned base = yy >= 27 ? 18993u : 55518u;
    unsigned n = base + 365 * yy + (yy + 3) / 4 + kDiasAntes[mes] + dia;
    if (mes > 2 && yy % 4 == 0) {
        ++n;
    }
    return static_cast<uint16_t>(n % 65536);
}

void DecodificaData(uint16_t n, uint16_t* dia, uint16_t* mes, uint16_t* ano) {
    int d = 0;
    int m = 0;
    int a = 0;
    if (n != 0) {
        int e = static_cast<int>(n * 0.0027378507871321013);
        int r = n - 365 * e - (e + 3) / 4;
        if (r == 0) {
            --e;
            d = 31;
            m = 12;
        } else {
            const bool bissexto = e % 4 == 0;
            if (r <= 31) {
                m = 1;
                d = r;
            } else if (r <= 59) {
                m = 2;
                d = r - 31;
            } else if (bissexto && r == 60) {
                m = 2;
                d = 29;
            } else {
                if (bissexto) {
                    --r;
                }
                m = 12;
                while (m > 3 && r <= static_cast<int>(kDiasAntes[m])) {
                    --m;
                }
                d = r - static_cast<int>(kDiasAntes[m]);
            }
        }
        const int yy = e < 152 ? e - 52 : e - 152;
        a = yy >= 27 ? yy + 1900 : yy + 2000;
    }
    if (dia) {
        *dia = static_cast<uint16_t>(d);
    }
    if (mes) {
        *mes = static_cast<uint16_t>(m);
    }
    if (ano) {
        *ano = static_cast<uint16_t>(a);
    }
}

uint16_t CodificaMesAno(unsigned mes, unsigned ano) {
    if (mes == 0 && ano == 0) {
        return 0;
    }
    if (mes < 1 || mes > 12) {
        return 0;
    }
    const unsigned yy = ano % 100;
    return static_cast<uint16_t>((yy < 27 ? 1824u : 624u) + 12 * yy + mes);
}

void DecodificaMesAno(uint16_t v, uint16_t* mes, uint16_t* ano) {
    int m = 0;
    int a = 0;
    if (v != 0) {
        int q = v / 12;
        m = v % 12;
        if (m == 0) {
            m = 12;
            --q;
        }
        q = q < 152 ? q - 52 : q - 152;
        a = q < 27 ? q + 2000 : q + 1900;
    }
    if (mes) {
        *mes = static_cast<uint16_t>(m);
    }
    if (ano) {
        *ano = static_cast<uint16_t>(a);
    }
}

uint16_t MesAnoDaData(uint16_t n) {
    if (n == 0) {
        return 0;
    }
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
    std::snprintf(saida, 9, "%02u/%02u/%02u", unsigned{dia} % 100, unsigned{mes} % 100,
                  unsigned{ano} % 100);
}

std::string DataParaTexto(uint16_t n) {
    char buf[9];
    DataParaTexto(n, buf);
    return buf;
}

uint16_t TextoParaData(std::string_view texto) {
    const DataEmDigitos d = LeDigitosData(texto);
    if (!d.valida) {
        return 0;
    }
    const bool algum = d.dia != 0 || d.mes != 0 || d.yy != 0;
    return CodificaData(d.dia, d.mes, algum ? AnoCompleto(d.yy) : d.yy);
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
    const unsigned mes = NumeroInicial(texto.substr(0, std::min<size_t>(texto.size(), 2)));
    const unsigned yy = texto.size() > 3 ? NumeroInicial(texto.substr(3, 2)) : 0u;
    if (mes == 0 && yy == 0) {
        return 0;
    }
    return CodificaMesAno(mes, AnoCompleto(yy));
}

uint16_t DataHoje() {
    const SYSTEMTIME agora = GetCurrentTime_LocalTime();
    return CodificaData(agora.wDay, agora.wMonth, agora.wYear % 100);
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
    if (!d.valida || d.dia == 0 || d.mes < 1 || d.mes > 12 || d.dia > kDiaMaximo[d.mes]) {
        return false;
    }
    return !(d.mes == 2 && d.yy % 4 != 0 && d.dia > 28);
}
