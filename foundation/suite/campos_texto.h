// Fixed-size text fields of the suite's records: zero-terminated and zero-padded bytes.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Copies at most N - 1 bytes of the text and fills the rest of the field with zeros.
template <std::size_t N>
void CopiaCampo(char (&campo)[N], std::string_view texto) {
    const std::size_t n = texto.size() < N - 1 ? texto.size() : N - 1;
    std::memset(campo, 0, N);
    std::memcpy(campo, texto.data(), n);
}

// The text of the field, up to its first zero byte (or the whole field when there is none).
template <std::size_t N>
std::string TextoCampo(const char (&campo)[N]) {
    const void* fim = std::memchr(campo, 0, N);
    const std::size_t n = fim ? static_cast<std::size_t>(static_cast<const char*>(fim) - campo) : N;
    return std::string(campo, n);
}
