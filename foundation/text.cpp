/*
 * Converts text between Windows-1252, UTF-8 and UTF-16 through iconv with a replacement for
 * anything unconvertible, and provides CSV quoting and accent folding for Windows-1252 text.
 */
#include "foundation/text.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>

namespace {

// Converts with iconv; an input sequence the target cannot take is replaced by `substituto`
// (already in the target encoding) and skipped by `passo` bytes of input.
std::string Converte(const char* de, const char* para, std::string_view entrada,
                     std::string_view substituto, size_t passo) {
    // iconv_open takes the target encoding first, then the source.
    iconv_t cd = iconv_open(para, de);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // An encoding pair iconv cannot open gives the input back unchanged.
        return std::string(entrada);
    }
    std::string saida;
    char buffer[4096];
    char* in = const_cast<char*>(entrada.data());
    size_t restante = entrada.size();
    while (restante > 0) {
        char* out = buffer;
        size_t livre = sizeof buffer;
        const size_t r = iconv(cd, &in, &restante, &out, &livre);
        // Output is flushed from the 4096-byte buffer after every call; E2BIG only means the
        // buffer filled, so the loop simply goes on.
        saida.append(buffer, static_cast<size_t>(out - buffer));
        // EILSEQ (bad or unconvertible input) and EINVAL (incomplete sequence at the end) both
        // emit the substitute and skip passo bytes, never more than remain.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            saida.append(substituto);
            const size_t pular = std::min(passo, restante);
            in += pular;
            restante -= pular;
            if (errno == EILSEQ && passo == 1) {
                // Skip the continuation bytes of a multi-byte UTF-8 character as one unit.
                while (restante > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
                    ++in;
                    --restante;
                }
            }
        }
    }
    iconv_close(cd);
    return saida;
}

}  // namespace

std::string Cp1252ParaUtf8(std::string_view texto) {
    return Converte("WINDOWS-1252", "UTF-8", texto, "\xEF\xBF\xBD", 1);
}

std::string Utf8ParaCp1252(std::string_view texto) {
    return Converte("UTF-8", "WINDOWS-1252", texto, "?", 1);
}

std::string Utf16LeParaUtf8(std::string_view bytes) {
    // A step of 2 skips one whole UTF-16 unit.
    return Converte("UTF-16LE", "UTF-8", bytes, "\xEF\xBF\xBD", 2);
}

std::string Utf16BeParaUtf8(std::string_view bytes) {
    return Converte("UTF-16BE", "UTF-8", bytes, "\xEF\xBF\xBD", 2);
}

std::string Utf8ParaUtf16Le(std::string_view texto) {
    // The substitute is "?" already in UTF-16LE, two bytes.
    return Converte("UTF-8", "UTF-16LE", texto, std::string_view("?\0", 2), 1);
}

std::string CampoCsv(std::string_view texto) {
    // Text without any of these characters, including the empty string, comes back unchanged.
    if (texto.find_first_of(";\"\r\n") == std::string_view::npos) {
        return std::string(texto);
    }
    std::string campo = "\"";
    for (const char c : texto) {
        campo += c;
        if (c == '"') {
            // A quote is written twice: PAGTO "X" becomes "PAGTO ""X""" inside the surrounding
            // quotes.
            campo += '"';
        }
    }
    return campo + "\"";
}

std::string SemAcentos(std::string_view cp1252) {
    // Base letters of Windows-1252 0xC0-0xFF; '\0' leaves the byte as it is.
    static constexpr char kBase[] =
        "AAAAAA\0CEEEEIIII"
        "\0NOOOOO\0\0UUUUY\0\0"
        "aaaaaa\0ceeeeiiii"
        "\0nooooo\0\0uuuuy\0y";
    std::string texto(cp1252);
    for (char& c : texto) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0xC0 are never touched; byte - 0xC0 runs 0 to 63 inside the 64 table
        // entries.
        if (byte >= 0xC0 && kBase[byte - 0xC0] != '\0') {
            c = kBase[byte - 0xC0];
        }
    }
    return texto;
}
