/*
 * Returns record text as UTF-8. Bytes that already form valid UTF-8 pass through unchanged, and
 * anything else is converted from Windows-1252 by Cp1252ParaUtf8.
 */
#include "suite/texto_registro.h"

#include "foundation/text.h"

namespace {

bool Utf8Valido(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        // Stray continuation bytes, the lead bytes 0xC0 and 0xC1, and cut-off sequences all fail.
        // For example, Windows-1252 "Caf" followed by byte 0xE9 ends in a three-byte lead with no
        // room after it, so the text gets converted.
        if (n == 0 || (n > 1 && c < 0xC2) || i + n > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) {
                return false;
            }
        }
        i += n;
    }
    return true;
}

}  // namespace

std::string TextoDoRegistro(std::string_view bytes) {
    return Utf8Valido(bytes) ? std::string(bytes) : Cp1252ParaUtf8(bytes);
}
