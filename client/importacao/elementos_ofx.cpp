/*
 * Splits OFX text into tags with their values, and decodes the character references in a value.
 * ElementosOfx keeps one cursor that rests on a '<' or at the text's end. Each Proximo call reads
 * one tag, takes the text up to the next '<' as its value and moves the cursor there. Elements
 * therefore come out in text order as views into the caller's text, which must outlive them.
 * DecodificaEntidades is separate and works on one value at a time.
 */
#include "client/importacao/elementos_ofx.h"

#include <cstdint>
#include <cstdlib>

#include "foundation/text.h"

namespace {

constexpr std::string_view kBrancosOfx = " \t\r\n";
constexpr std::string_view kFimComentario = "-->";

std::string_view Apara(std::string_view texto) {
    const size_t inicio = texto.find_first_not_of(kBrancosOfx);
    if (inicio == std::string_view::npos) {
        return {};
    }
    return texto.substr(inicio, texto.find_last_not_of(kBrancosOfx) - inicio + 1);
}

struct Entidade {
    std::string_view nome;
    char caractere;
};
constexpr Entidade kEntidades[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
};

// The UTF-8 of a code point.
std::string Utf8(uint32_t ponto) {
    std::string saida;
    if (ponto < 0x80) {
        saida += static_cast<char>(ponto);
    } else if (ponto < 0x800) {
        saida += static_cast<char>(0xC0 | (ponto >> 6));
        saida += static_cast<char>(0x80 | (ponto & 0x3F));
    } else if (ponto < 0x10000) {
        saida += static_cast<char>(0xE0 | (ponto >> 12));
        saida += static_cast<char>(0x80 | ((ponto >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (ponto & 0x3F));
    } else {
        saida += static_cast<char>(0xF0 | (ponto >> 18));
        saida += static_cast<char>(0x80 | ((ponto >> 12) & 0x3F));
        saida += static_cast<char>(0x80 | ((ponto >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (ponto & 0x3F));
    }
    return saida;
}

// The Windows-1252 text of a reference's name ("amp", "#233", "#xE9"); empty when unknown.
std::string Referencia(std::string_view nome) {
    for (const Entidade& e : kEntidades) {
        if (nome == e.nome) {
            return std::string(1, e.caractere);
        }
    }
    // Only the five names of the table are known by name; any other reference must be '#' with
    // decimal digits or '#x'/'#X' with hex digits.
    if (nome.size() < 2 || nome[0] != '#') {
        return {};
    }
    const bool hexa = nome[1] == 'x' || nome[1] == 'X';
    const std::string digitos(nome.substr(hexa ? 2 : 1));
    char* fim = nullptr;
    const unsigned long ponto = std::strtoul(digitos.c_str(), &fim, hexa ? 16 : 10);
    // The digits must be consumed to the end, and the code point must be nonzero, at most 0x10FFFF
    // and not a surrogate. "#x" alone fails on its empty digits. A valid number is encoded as
    // UTF-8 and then converted to Windows-1252.
    if (digitos.empty() || *fim != '\0' || ponto == 0 || ponto > 0x10FFFF ||
        (ponto >= 0xD800 && ponto <= 0xDFFF)) {
        return {};
    }
    return Utf8ParaCp1252(Utf8(static_cast<uint32_t>(ponto)));
}

}  // namespace

std::string DecodificaEntidades(std::string_view valor) {
    std::string saida;
    saida.reserve(valor.size());
    for (size_t i = 0; i < valor.size();) {
        const size_t e = valor.find('&', i);
        saida.append(valor.substr(i, e == std::string_view::npos ? std::string_view::npos : e - i));
        if (e == std::string_view::npos) {
            break;
        }
        const size_t pontoEVirgula = valor.find(';', e);
        const std::string texto = pontoEVirgula == std::string_view::npos
                                      ? std::string()
                                      : Referencia(valor.substr(e + 1, pontoEVirgula - e - 1));
        // With no ';', or an unknown name, only the '&' is copied and reading resumes right after
        // it, so a later reference is still decoded. "A&B &amp; C" gives "A&B & C", because "B
        // &amp" is not a name.
        if (texto.empty()) {
            saida += '&';
            i = e + 1;
        } else {
            saida += texto;
            i = pontoEVirgula + 1;
        }
    }
    return saida;
}

ElementosOfx::ElementosOfx(std::string_view texto)
    : texto_(texto), posicao_(std::min(texto.find('<'), texto.size())) {}

bool ElementosOfx::Proximo(ElementoOfx& elemento) {
    while (posicao_ < texto_.size()) {
        const size_t inicio = posicao_;
        // A comment runs to its "-->", or to the text's end when unclosed, and the cursor then
        // jumps to the next '<'. Tags written inside a comment are never returned.
        if (texto_.substr(inicio).starts_with("<!--")) {
            const size_t fim = texto_.find(kFimComentario, inicio);
            posicao_ = fim == std::string_view::npos ? texto_.size() : fim + kFimComentario.size();
            posicao_ = std::min(texto_.find('<', posicao_), texto_.size());
            continue;
        }
        const size_t fecha = texto_.find('>', inicio);
        if (fecha == std::string_view::npos) {
            posicao_ = texto_.size();
            return false;
        }
        const size_t proximo = std::min(texto_.find('<', fecha), texto_.size());
        // The cursor moves before the skip test below, so a skipped instruction or declaration
        // never stalls the loop.
        posicao_ = proximo;
        std::string_view nome = texto_.substr(inicio + 1, fecha - inicio - 1);
        if (nome.starts_with('?') || nome.starts_with('!')) {
            continue;
        }
        elemento.fechamento = nome.starts_with('/');
        if (elemento.fechamento) {
            nome.remove_prefix(1);
        }
        if (nome.ends_with('/')) {
            nome.remove_suffix(1);
        }
        elemento.nome = Apara(nome);
        elemento.valor = elemento.fechamento ? std::string_view()
                                             : Apara(texto_.substr(fecha + 1, proximo - fecha - 1));
        elemento.inicio = inicio;
        // For "<TRNAMT>-1.00\n<MEMO>" at 0 the value is the five bytes at 8..12, so fim is 13 and
        // the newline is left out. With no value, fim is just past the '>'.
        elemento.fim = elemento.valor.empty()
                           ? fecha + 1
                           : static_cast<size_t>(elemento.valor.data() - texto_.data()) +
                                 elemento.valor.size();
        return true;
    }
    return false;
}
