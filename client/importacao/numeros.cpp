/*
 * Turns number text from statement files into canonical decimal text and into 32-bit document
 * numbers. NumeroInicial and NumeroDosDigitos pick digits in different ways, then share one
 * routine that drops leading zeros and keeps a minus sign. NumeroDocumento expects text in that
 * form, an optional '-' then digits only.
 */
#include "client/importacao/numeros.h"

#include <limits>

#include "foundation/dates.h"

namespace {

bool EhDigito(char c) {
    return c >= '0' && c <= '9';
}

// An empty or all-zero digit run gives "0" without a sign, so "-000" yields "0", not "-0".
std::string SemZerosAEsquerda(std::string_view digitos, bool negativo) {
    const size_t primeiro = digitos.find_first_not_of('0');
    if (primeiro == std::string_view::npos) {
        return "0";
    }
    std::string numero = negativo ? "-" : "";
    numero.append(digitos.substr(primeiro));
    return numero;
}

}  // namespace

// Walks blanks, then at most one sign, then the digit run, stopping at the first other byte. "
// -07" gives the sign '-' and the digits "07", so "-7". A sign with no digits after it gives "0".
std::string NumeroInicial(std::string_view texto) {
    size_t i = 0;
    while (i < texto.size() && (texto[i] == ' ' || texto[i] == '\t')) {
        ++i;
    }
    bool negativo = false;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
        negativo = texto[i] == '-';
        ++i;
    }
    size_t fim = i;
    while (fim < texto.size() && EhDigito(texto[fim])) {
        ++fim;
    }
    return SemZerosAEsquerda(texto.substr(i, fim - i), negativo);
}

std::string NumeroDosDigitos(std::string_view texto) {
    return SemZerosAEsquerda(ApenasDigitos(texto), false);
}

int32_t NumeroDocumento(std::string_view numero) {
    const bool negativo = !numero.empty() && numero.front() == '-';
    std::string_view digitos = numero.substr(negativo ? 1 : 0);
    int64_t valor = 0;
    // The sum is kept in int64 and stops as soon as it passes the int32 maximum, so a very long
    // digit run cannot overflow it.
    for (char c : digitos) {
        valor = valor * 10 + (c - '0');
        if (valor > std::numeric_limits<int32_t>::max()) {
            break;
        }
    }
    // A value past the int32 maximum has at least 10 digits, so the last nine exist, and nine
    // digits (at most 999999999) always fit. "12345678901" gives 345678901.
    if (valor > std::numeric_limits<int32_t>::max()) {
        valor = 0;
        for (char c : digitos.substr(digitos.size() - 9)) {
            valor = valor * 10 + (c - '0');
        }
    }
    // The sign is applied after the digits, so "-12345678901" gives -345678901.
    return static_cast<int32_t>(negativo ? -valor : valor);
}
