// Small text helpers the line readers share to fill the fields of an entry.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/dates.h"

inline constexpr std::string_view kBrancos = " \t";

inline std::string_view SemBrancosFinais(std::string_view texto) {
    const size_t fim = texto.find_last_not_of(kBrancos);
    return fim == std::string_view::npos ? std::string_view() : texto.substr(0, fim + 1);
}

inline std::string_view SemBrancos(std::string_view texto) {
    const size_t inicio = texto.find_first_not_of(kBrancos);
    return inicio == std::string_view::npos ? std::string_view()
                                            : SemBrancosFinais(texto.substr(inicio));
}

inline bool SoDigitos(std::string_view texto) {
    return std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The characters of the text from `inicio`, at most `tamanho` of them; what lies beyond the end
// of the text is not there.
inline std::string_view Trecho(std::string_view texto, size_t inicio, size_t tamanho) {
    return inicio < texto.size() ? texto.substr(inicio, tamanho) : std::string_view();
}

// Replaces the field's text with as much of the text as it holds before its terminating zero;
// the rest of the field is zero.
template <size_t N>
void CopiaTexto(char (&campo)[N], std::string_view texto) {
    std::memset(campo, 0, N);
    std::memcpy(campo, texto.data(), std::min(texto.size(), N - 1));
}

// The date text DD/MM/YY or DD/MM/YYYY from its three parts, each as given.
inline std::string MontaData(std::string_view dia, std::string_view mes, std::string_view ano) {
    std::string data(dia);
    data += '/';
    data += mes;
    data += '/';
    data += ano;
    return data;
}

// A server's result as people read it: "0x80040000".
inline std::string CodigoHexa(int32_t hr) {
    char codigo[16];
    std::snprintf(codigo, sizeof codigo, "0x%08X", static_cast<unsigned>(hr));
    return codigo;
}

// DD/MM/YYYY of a date number; 00/00/0000 for no date.
inline std::string DataQuatroDigitos(uint16_t data) {
    return DataParaTextoQuatroDigitos(data);
}
