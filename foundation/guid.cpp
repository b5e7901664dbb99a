/*
 * Converts identifiers to and from their 36-character hyphenated hex text, printing braced upper
 * case and reading either case with or without braces.
 */
#include "foundation/guid.h"

#include <cctype>
#include <cstdio>

std::string TextoGuid(const GUID& g) {
    char buf[40];
    // 38 characters plus the terminator fit in 40 bytes.
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1,
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

std::optional<GUID> GuidDeTexto(std::string_view texto) {
    // Braces come off only as a pair; a single brace leaves 37 characters, which fails the length
    // check.
    if (texto.size() == 38 && texto.front() == '{' && texto.back() == '}') {
        texto = texto.substr(1, 36);
    }
    if (texto.size() != 36) {
        return std::nullopt;
    }
    std::string hex;
    for (size_t i = 0; i < texto.size(); ++i) {
        // Hyphens must sit exactly at positions 8, 13, 18 and 23; the other 32 characters must be
        // hex digits and are collected without the hyphens.
        const bool hifen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hifen != (texto[i] == '-')) {
            return std::nullopt;
        }
        if (!hifen) {
            if (!std::isxdigit(static_cast<unsigned char>(texto[i]))) {
                return std::nullopt;
            }
            hex += texto[i];
        }
    }
    // Fields are cut from the 32 collected digits: 8 for Data1, 4 each for Data2 and Data3, then
    // pairs for the eight Data4 bytes in text order.
    auto campo = [&hex](size_t pos, size_t len) {
        return static_cast<uint32_t>(std::stoul(hex.substr(pos, len), nullptr, 16));
    };
    GUID g;
    g.Data1 = campo(0, 8);
    g.Data2 = static_cast<uint16_t>(campo(8, 4));
    g.Data3 = static_cast<uint16_t>(campo(12, 4));
    for (size_t i = 0; i < 8; ++i) {
        g.Data4[i] = static_cast<uint8_t>(campo(16 + 2 * i, 2));
    }
    return g;
}
