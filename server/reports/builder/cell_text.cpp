/*
 * Turns report cells into the text people read, and parses money and date text back into values.
 * The typed readers copy a cell's raw bytes into the value's type, and TextoDaCelula picks a
 * formatter by the cell's type. Text is first checked byte by byte as UTF-8 and otherwise
 * converted from Windows-1252. The money and date parsers check the text's exact shape before
 * converting, so malformed text gives nothing rather than a partial value.
 */
#include "server/reports/builder/cell_text.h"

#include <cstring>
#include <limits>

#include "foundation/dates.h"
#include "foundation/money_text.h"
#include "foundation/text.h"
#include "server/reports/builder/monta_relatorio.h"

namespace {

// The length of the valid UTF-8 sequence at the start of `texto`, or 0.
size_t SequenciaUtf8(std::string_view texto) {
    const auto primeiro = static_cast<unsigned char>(texto[0]);
    size_t tamanho = 0;
    uint32_t minimo = 0;
    uint32_t ponto = 0;
    if (primeiro < 0x80) {
        return 1;
    } else if ((primeiro & 0xE0) == 0xC0) {
        tamanho = 2, minimo = 0x80, ponto = primeiro & 0x1Fu;
    } else if ((primeiro & 0xF0) == 0xE0) {
        tamanho = 3, minimo = 0x800, ponto = primeiro & 0x0Fu;
    } else if ((primeiro & 0xF8) == 0xF0) {
        tamanho = 4, minimo = 0x10000, ponto = primeiro & 0x07u;
    } else {
        // Continuation bytes 0x80 to 0xBF and bytes 0xF8 and above cannot start a sequence.
        return 0;
    }
    if (texto.size() < tamanho) {
        return 0;
    }
    for (size_t i = 1; i < tamanho; ++i) {
        const auto c = static_cast<unsigned char>(texto[i]);
        if ((c & 0xC0) != 0x80) {
            return 0;
        }
        ponto = (ponto << 6) | (c & 0x3Fu);
    }
    // Surrogates and values above 0x10FFFF are rejected even when their bytes are well formed.
    const bool valido = ponto >= minimo && ponto <= 0x10FFFF && (ponto < 0xD800 || ponto > 0xDFFF);
    return valido ? tamanho : 0;
}

bool Utf8Valido(std::string_view texto) {
    // Empty text counts as valid, and SequenciaUtf8 is only ever called on non-empty text.
    while (!texto.empty()) {
        const size_t n = SequenciaUtf8(texto);
        if (n == 0) {
            return false;
        }
        texto.remove_prefix(n);
    }
    return true;
}

template <typename T>
T LeBruto(const CelulaRelatorio& celula) {
    T valor{};
    // At most sizeof(T) bytes are copied, and the value is zero-filled past a shorter cell. memcpy
    // also avoids depending on the alignment of the cell's bytes.
    std::memcpy(&valor, celula.bytes.data(), std::min(sizeof valor, celula.bytes.size()));
    return valor;
}

bool Digito(char c) {
    return c >= '0' && c <= '9';
}

// Digits with optional "." groups of three: "1234", "1.234", "12.345.678".
bool ParteInteira(std::string_view texto) {
    if (texto.empty() || !Digito(texto[0])) {
        return false;
    }
    const size_t ponto = texto.find('.');
    if (ponto == std::string_view::npos) {
        return texto.find_first_not_of("0123456789") == std::string_view::npos;
    }
    if (ponto > 3) {
        return false;
    }
    // Walks one "." and three digits at a time. For example, "12.345" passes, while "1.23" fails
    // because i + 4 exceeds the size.
    for (size_t i = ponto; i < texto.size(); i += 4) {
        if (texto[i] != '.' || i + 4 > texto.size() || !Digito(texto[i + 1]) ||
            !Digito(texto[i + 2]) || !Digito(texto[i + 3])) {
            return false;
        }
    }
    return texto.substr(0, ponto).find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string TextoUtf8(std::string_view texto) {
    return Utf8Valido(texto) ? std::string(texto) : Cp1252ParaUtf8(texto);
}

CURRENCY ArredondaCentavos(CURRENCY valor) {
    constexpr int64_t kCentavo = 100;
    // CURRENCY counts ten-thousandths, so 100 is one cent. C++ % truncates toward zero, so resto
    // takes valor's sign.
    const int64_t resto = valor.int64 % kCentavo;
    int64_t ajuste = -resto;
    // For example, 12355 has a remainder of 55 and becomes 12400, 12345 becomes 12300, and -12355
    // becomes -12400. Within 100 of the int64 limits the value is only truncated, never rounded
    // outward.
    if (resto >= kCentavo / 2 && valor.int64 <= std::numeric_limits<int64_t>::max() - kCentavo) {
        ajuste += kCentavo;
    } else if (resto <= -kCentavo / 2 &&
               valor.int64 >= std::numeric_limits<int64_t>::min() + kCentavo) {
        ajuste -= kCentavo;
    }
    return CURRENCY{valor.int64 + ajuste};
}

std::string TextoMoeda(CURRENCY valor) {
    // Rounding happens before formatting, so the formatter only sees whole cents.
    return FormataValorDecimais(ArredondaCentavos(valor), 2);
}

std::string TextoData(const DataCivil& data) {
    // Thirty-two bytes hold three five-digit fields, two slashes and the terminator.
    char texto[32];
    std::snprintf(texto, sizeof texto, "%02u/%02u/%04u", data.dia, data.mes, data.ano);
    return texto;
}

std::optional<DataCivil> DataDaCelula(const CelulaRelatorio& celula) {
    DataCivil data;
    DecodificaData(LeBruto<uint16_t>(celula), &data.dia, &data.mes, &data.ano);
    // A decoded day of 0 is how DecodificaData marks a date number that is no date.
    if (data.dia == 0) {
        return std::nullopt;
    }
    return data;
}

CURRENCY ValorDaCelula(const CelulaRelatorio& celula) {
    return CURRENCY{LeBruto<int64_t>(celula)};
}

int32_t InteiroDaCelula(const CelulaRelatorio& celula) {
    return LeBruto<int32_t>(celula);
}

bool CelulaTitulo(const CelulaRelatorio& celula) {
    return celula.tipo == kTipoCampoTexto && !celula.bytes.empty() &&
           celula.bytes.front() == kMarcaTitulo;
}

std::string TextoDaCelula(const CelulaRelatorio& celula) {
    switch (celula.tipo) {
        case kTipoCampoTexto:
            // The title mark is stripped before the UTF-8 check, so it never takes part in
            // validation or conversion.
            return TextoUtf8(CelulaTitulo(celula) ? std::string_view(celula.bytes).substr(1)
                                                  : std::string_view(celula.bytes));
        case kTipoCampoInteiro:
            return InteiroDaCelula(celula) != 0 ? std::to_string(InteiroDaCelula(celula))
                                                : std::string();
        case kTipoCampoValor:
            return TextoMoeda(ValorDaCelula(celula));
        case kTipoCampoData: {
            const auto data = DataDaCelula(celula);
            if (!data) {
                return {};
            }
            return TextoData(*data);
        }
        default:
            return {};
    }
}

namespace {

bool SinalPosterior(char c) {
    return c == '+' || c == '-' || c == 'D' || c == 'C';
}

}  // namespace

std::optional<MoedaComSinal> DivideSinal(std::string_view texto) {
    MoedaComSinal moeda{texto};
    if (!texto.empty() && SinalPosterior(texto.back())) {
        moeda.sinal = texto.back();
        moeda.valor.remove_suffix(1);
    }
    // Requiring a final digit rejects a doubled sign. For example, "300,00--" still ends in "-"
    // after one is removed. The valor returned is a view into the caller's text, so it lives only
    // as long as that text.
    if (moeda.valor.empty() || !Digito(moeda.valor.back()) || !LeMoedaTexto(moeda.valor)) {
        return std::nullopt;
    }
    return moeda;
}

std::optional<double> LeMoedaTexto(std::string_view texto) {
    double sinal = 1;
    // The trailing sign is read before the leading "-". For example, "-300,00C" first gets -1 from
    // "C" and is then flipped to +1.
    if (!texto.empty() && SinalPosterior(texto.back())) {
        sinal = texto.back() == '-' || texto.back() == 'C' ? -1 : 1;
        texto.remove_suffix(1);
    }
    if (!texto.empty() && texto.front() == '-') {
        sinal = -sinal;
        texto.remove_prefix(1);
    }
    const size_t virgula = texto.find(',');
    if (virgula == std::string_view::npos || !ParteInteira(texto.substr(0, virgula))) {
        return std::nullopt;
    }
    const std::string_view decimais = texto.substr(virgula + 1);
    if (decimais.size() < 2 || decimais.size() > 4 ||
        decimais.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string digitos;
    // Only digits are kept, so "." and "," drop out. For example, "1.234,56-" gives "123456",
    // padded to "12345600", which divided by 10000 yields -1234.56.
    for (const char c : texto) {
        if (Digito(c)) {
            digitos += c;
        }
    }
    digitos.append(4 - decimais.size(), '0');
    // Eighteen digits always fit in an int64, so stoll cannot overflow here.
    if (digitos.size() > 18) {
        return std::nullopt;
    }
    return sinal * static_cast<double>(std::stoll(digitos)) / 10000.0;
}

std::optional<DataCivil> LeDataTexto(std::string_view texto) {
    // The size is checked first, so indexing [2] and [5] stays within the text.
    if ((texto.size() != 8 && texto.size() != 10) || texto[2] != '/' || texto[5] != '/') {
        return std::nullopt;
    }
    for (size_t i = 0; i < texto.size(); ++i) {
        if (i != 2 && i != 5 && !Digito(texto[i])) {
            return std::nullopt;
        }
    }
    DataCivil data;
    DecodificaData(TextoParaData(texto), &data.dia, &data.mes, &data.ano);
    // TextoParaData's number decodes to day 0 for an impossible date such as 31/02.
    if (data.dia == 0) {
        return std::nullopt;
    }
    return data;
}
