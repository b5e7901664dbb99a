#include "client/importacao/codificacao.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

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

// The length of the well-formed UTF-8 sequence at the start of the text (1 for an ASCII byte), or
// 0 when the text does not start with one.
size_t TamanhoSequenciaUtf8(std::string_view texto) {
    const auto* p = reinterpret_cast<const unsigned char*>(texto.data());
    const unsigned char c = p[0];
    if (c < 0x80) {
        return 1;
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
        return 0;
    }
    if (texto.size() <= seguintes) {
        return 0;
    }
    for (size_t i = 1; i <= seguintes; ++i) {
        if (!Continuacao(p[i])) {
            return 0;
        }
        ponto = (ponto << 6) | (p[i] & 0x3F);
    }
    const bool curto = (seguintes == 2 && ponto < 0x800) || (seguintes == 3 && ponto < 0x10000);
    if (curto || (ponto >= 0xD800 && ponto <= 0xDFFF) || ponto > 0x10FFFF) {
        return 0;
    }
    return seguintes + 1;
}

// A line of a text that declares UTF-8 but is not all well-formed: its UTF-8 sequences become
// Windows-1252 and every byte that belongs to none stays as it is, a Windows-1252 character.
std::string MistoParaCp1252(std::string_view linha) {
    std::string saida;
    saida.reserve(linha.size());
    for (size_t i = 0; i < linha.size();) {
        const size_t n = TamanhoSequenciaUtf8(linha.substr(i));
        if (n <= 1) {
            saida += linha[i++];
            continue;
        }
        saida += Utf8ParaCp1252(linha.substr(i, n));
        i += n;
    }
    return saida;
}

}  // namespace

bool Utf8Valido(std::string_view texto) {
    for (size_t i = 0; i < texto.size();) {
        const size_t n = TamanhoSequenciaUtf8(texto.substr(i));
        if (n == 0) {
            return false;
        }
        i += n;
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
    const bool declarado = ofx && OfxDeclaraUtf8(texto);
    // Line by line, in place: a converted line is never longer than it was.
    size_t escrito = 0;
    for (size_t inicio = 0; inicio < texto.size();) {
        const size_t quebra = texto.find('\n', inicio);
        const size_t fim = quebra == std::string::npos ? texto.size() : quebra + 1;
        const std::string_view linha(texto.data() + inicio, fim - inicio);
        std::string convertida;
        std::string_view saida = linha;
        if (TemNaoAscii(linha)) {
            if (Utf8Valido(linha)) {
                convertida = Utf8ParaCp1252(linha);
                saida = convertida;
            } else if (declarado) {
                convertida = MistoParaCp1252(linha);
                saida = convertida;
            }
        }
        std::memmove(texto.data() + escrito, saida.data(), saida.size());
        escrito += saida.size();
        inicio = fim;
    }
    texto.resize(escrito);
}
