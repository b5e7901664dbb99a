/*
 * Converts CURRENCY values, counted in ten-thousandths, to and from Brazilian money text. Both
 * formatters first split the value through Separa into a sign, a dot-grouped whole part and a
 * four-digit fraction, then trim or pad that fraction. TextoParaValor works the other way: it
 * finds the decimal separator, keeps only the digits, and scales them to ten-thousandths with an
 * overflow check.
 */
#include "foundation/money_text.h"

#include <algorithm>

#include "foundation/dates.h"

namespace {

struct PartesValor {
    bool negativo = false;
    std::string inteira;  // grouped with "."
    std::string fracao;   // four digits
};

// Subtracting from 0 as unsigned gives the magnitude even for INT64_MIN. Padding to five digits
// keeps at least one whole digit: 5000 → "05000" → "0" and "5000".
PartesValor Separa(CURRENCY valor) {
    PartesValor p;
    p.negativo = valor.int64 < 0;
    const uint64_t magnitude =
        p.negativo ? 0 - static_cast<uint64_t>(valor.int64) : static_cast<uint64_t>(valor.int64);
    std::string digitos = std::to_string(magnitude);
    if (digitos.size() < 5) {
        digitos.insert(0, 5 - digitos.size(), '0');
    }
    p.fracao = digitos.substr(digitos.size() - 4);
    const std::string inteira = digitos.substr(0, digitos.size() - 4);
    for (size_t i = 0; i < inteira.size(); ++i) {
        // A dot goes before digit i when a multiple of three digits follow it: "1234" becomes
        // "1.234".
        if (i > 0 && (inteira.size() - i) % 3 == 0) {
            p.inteira += '.';
        }
        p.inteira += inteira[i];
    }
    return p;
}

}  // namespace

std::string FormataValor(CURRENCY valor) {
    const PartesValor p = Separa(valor);
    std::string fracao = p.fracao;
    while (fracao.size() > 2 && fracao.back() == '0') {
        fracao.pop_back();
    }
    return (p.negativo ? "-" : "") + p.inteira + "," + fracao;
}

std::string FormataValorDecimais(CURRENCY valor, int decimais) {
    const PartesValor p = Separa(valor);
    std::string texto = (p.negativo ? "-" : "") + p.inteira;
    if (decimais > 0) {
        std::string fracao = p.fracao;
        // resize cuts the fraction or pads it with '0': for "2399", 2 gives "23" and 6 gives
        // "239900".
        fracao.resize(static_cast<size_t>(decimais), '0');
        texto += "," + fracao;
    }
    return texto;
}

CURRENCY TextoParaValor(std::string_view entrada) {
    std::string texto(entrada);
    // A "-" anywhere, before or after the number, makes it negative. Only the first one is
    // removed; ApenasDigitos drops any other.
    const size_t hifen = texto.find('-');
    const bool negativo = hifen != std::string::npos;
    if (negativo) {
        texto.erase(hifen, 1);
    }
    texto.resize(std::min<size_t>(texto.size(), 25));
    size_t decimais = 0;
    // Scanning from the right, a "," ends the search. A "." only records a candidate that any ","
    // further left overrides. For "10.,50", the comma gives 2 decimals.
    for (size_t i = texto.size(); i-- > 0;) {
        if (texto[i] == ',') {
            decimais = texto.size() - i - 1;
            break;
        }
        if (texto[i] == '.') {
            decimais = texto.size() - i - 1;
        }
    }
    std::string digitos = ApenasDigitos(texto);
    if (decimais < 4) {
        digitos.append(4 - decimais, '0');
    } else {
        // Extra decimals are cut: "1,234567" has digits "1234567", loses two and leaves 12345.
        digitos.resize(digitos.size() - std::min(digitos.size(), decimais - 4));
    }
    uint64_t valor = 0;
    for (char c : digitos) {
        const uint64_t digito = static_cast<uint64_t>(c - '0');
        // Stops before valor × 10 + digit would pass INT64_MAX, so an overlong number gives 0
        // rather than a wrapped value.
        if (valor > (static_cast<uint64_t>(INT64_MAX) - digito) / 10) {
            return {};
        }
        valor = valor * 10 + digito;
    }
    const auto v = static_cast<int64_t>(valor);
    return {negativo ? -v : v};
}
