/*
 * Fills the markers of a history text. The history is first cut to kMaximoHistoricoLido
 * characters, then scanned byte by byte. Each star is resolved against the complement's lines,
 * which LinhasComplemento hands out strictly in order, or against the marker texts. The result is
 * cut to kMaximoHistoricoComposto characters.
 */
#include "server/reports/comum/compor_historico.h"

#include <algorithm>
#include <cctype>

namespace {

// The first `n` UTF-8 characters of the text.
std::string_view Primeiros(std::string_view texto, size_t n) {
    // Counts lead bytes, skipping those of the form 10xxxxxx. When the count reaches n at a lead
    // byte, the text is cut just before it. For "çA" with n 1: ç takes bytes 0 and 1, 'A' at byte
    // 2 is the second lead, and "ç" is returned. With n 0 the result is empty.
    size_t caracteres = 0;
    for (size_t i = 0; i < texto.size(); ++i) {
        const auto c = static_cast<unsigned char>(texto[i]);
        if ((c & 0xC0) != 0x80 && caracteres++ == n) {
            return texto.substr(0, i);
        }
    }
    return texto;
}

// Callers pass a pos no greater than the text size and an upper-case prefix; the text's bytes are
// raised to upper case before the comparison.
bool Comeca(std::string_view texto, size_t pos, std::string_view prefixo) {
    if (texto.size() - pos < prefixo.size()) {
        return false;
    }
    for (size_t i = 0; i < prefixo.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(texto[pos + i])) != prefixo[i]) {
            return false;
        }
    }
    return true;
}

// Hands out the lines of a complement one by one; nothing once it is exhausted.
class LinhasComplemento {
  public:
    explicit LinhasComplemento(std::string_view texto) : texto_(texto) {}

    // A carriage return followed by a line feed is one break; any other CR or LF ends a line on
    // its own. For "1\r\n2" the calls give "1", then "2", then empty. A trailing break does not
    // produce an extra empty line.
    std::string_view Proxima() {
        if (pos_ >= texto_.size()) {
            return {};
        }
        const size_t fim = std::min(texto_.find_first_of("\r\n", pos_), texto_.size());
        const std::string_view linha = texto_.substr(pos_, fim - pos_);
        pos_ = fim + 1;
        if (fim < texto_.size() && texto_[fim] == '\r' && pos_ < texto_.size() &&
            texto_[pos_] == '\n') {
            ++pos_;
        }
        return linha;
    }

  private:
    std::string_view texto_;
    size_t pos_ = 0;
};

}  // namespace

std::string ComporHistorico(std::string_view historicoInteiro, std::string_view complemento,
                            const TextosMarcadores& textos) {
    std::string_view historico = Primeiros(historicoInteiro, kMaximoHistoricoLido);
    // Only a history that is empty as given reaches this branch; a cut of a non-empty history is
    // never empty.
    if (historico.empty()) {
        return std::string(Primeiros(complemento, kMaximoHistoricoComposto));
    }
    std::string lido(historico);
    // A trailing star gets a blank after it, so it is handled as a star before a blank: it takes a
    // complement line and the blank is kept.
    if (lido.back() == '*') {
        lido.push_back(' ');
    }
    const struct {
        std::string_view letras;
        std::string_view texto;
    } porTexto[] = {{"GD", textos.grupoDebito},
                    {"GC", textos.grupoCredito},
                    {"D", textos.debito},
                    {"C", textos.credito}};
    LinhasComplemento linhas(complemento);
    std::string saida;
    for (size_t i = 0; i < lido.size(); ++i) {
        if (lido[i] != '*') {
            saida.push_back(lido[i]);
            continue;
        }
        const size_t depois = i + 1;
        size_t consumidas = 0;
        bool daComplemento = true;
        // "DMA" is tested before the text markers, so "*DMA" takes a complement line rather than
        // the *D text. Letters after a matched marker are copied as ordinary text.
        if (Comeca(lido, depois, "DMA")) {
            consumidas = 3;
        } else if (Comeca(lido, depois, "MA")) {
            consumidas = 2;
        } else if (Comeca(lido, depois, "N")) {
            consumidas = 1;
        } else if (depois >= lido.size() || (lido[depois] != ' ' && lido[depois] != ',')) {
            daComplemento = false;
        }
        if (daComplemento) {
            saida.append(linhas.Proxima());
            i += consumidas;
            continue;
        }
        bool substituido = false;
        for (const auto& marcador : porTexto) {
            // When a marker's text is empty, only the star is written here, and the letters are
            // copied by the following iterations, leaving the marker as written.
            if (Comeca(lido, depois, marcador.letras) && !marcador.texto.empty()) {
                saida.append(marcador.texto);
                i += marcador.letras.size();
                substituido = true;
                break;
            }
        }
        if (!substituido) {
            saida.push_back('*');
        }
    }
    return std::string(Primeiros(saida, kMaximoHistoricoComposto));
}
