#include "client/importacao/codificacao.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "foundation/text.h"

namespace {

constexpr std::string_view kMarcaOrdemBytes = "\xEF\xBB\xBF";
constexpr std::string_view kMarcaUtf16Le = "\xFF\xFE";
constexpr std::string_view kMarcaUtf16Be = "\xFE\xFF";
// Where the header of an OFX text without "<OFX>" is taken to end.
constexpr size_t kTamanhoMaximoCabecalho = 4096;

bool Continuacao(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Whether `padrao` (upper case) occurs in `texto` without regard to case.
bool ContemSemCaixa(std::string_view texto, std::string_view padrao) {
    return std::search(texto.begin(), texto.end(), padrao.begin(), padrao.end(),
                       [](char a, char b) {
                           return std::toupper(static_cast<unsigned char>(a)) == b;
                       }) != texto.end();
}

bool TemNaoAscii(std::string_view texto) {
    return std::any_of(texto.begin(), texto.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

bool Utf8Valido(std::string_view texto) {
    const auto* p = reinterpret_cast<const unsigned char*>(texto.data());
    const auto* fim = p + texto.size();
    while (p < fim) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        size_t seguintes = 0;
        uint32_t ponto = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            seguintes = 1;
            ponto = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            seguintes = 2;
            ponto = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            seguintes = 3;
            ponto = c & 0x07;
        } else {
            return false;
        }
        if (static_cast<size_t>(fim - p) <= seguintes) {
            return false;
        }
        for (size_t i = 1; i <= seguintes; ++i) {
            if (!Continuacao(p[i])) {
                return false;
            }
            ponto = (ponto << 6) | (p[i] & 0x3F);
        }
        const bool curto = (seguintes == 2 && ponto < 0x800) || (seguintes == 3 && ponto < 0x10000);
        if (curto || (ponto >= 0xD800 && ponto <= 0xDFFF) || ponto > 0x10FFFF) {
            return false;
        }
        p += seguintes + 1;
    }
    return true;
}

bool OfxDeclaraUtf8(std::string_view texto) {
    const std::string_view cabecalho =
        texto.substr(0, std::min(texto.find("<OFX>"), kTamanhoMaximoCabecalho));
    return ContemSemCaixa(cabecalho, "ENCODING:UTF-8") ||
           ContemSemCaixa(cabecalho, "ENCODING=\"UTF-8\"") ||
           ContemSemCaixa(cabecalho, "ENCODING='UTF-8'");
}

bool ConverteUtf16(std::string& texto) {
    const std::string_view t = texto;
    if (t.starts_with(kMarcaUtf16Le)) {
        texto = Utf16LeParaUtf8(t.substr(kMarcaUtf16Le.size()));
        return true;
    }
    if (t.starts_with(kMarcaUtf16Be)) {
        texto = Utf16BeParaUtf8(t.substr(kMarcaUtf16Be.size()));
        return true;
    }
    return false;
}

void ConverteParaCp1252(std::string& texto, bool ofx) {
    if (texto.starts_with(kMarcaOrdemBytes)) {
        texto.erase(0, kMarcaOrdemBytes.size());
    }
    if (!TemNaoAscii(texto)) {
        return;
    }
    if ((ofx && OfxDeclaraUtf8(texto)) || Utf8Valido(texto)) {
        texto = Utf8ParaCp1252(texto);
    }
}
