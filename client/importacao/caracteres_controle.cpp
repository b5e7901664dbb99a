/*
 * Finds, refuses and removes control bytes. Controle marks bytes below 0x20 and 0x7F.
 * PosicaoControle finds the first of them other than tab, and other than line feed when asked.
 * RecusaControle turns that position into a refusal on the entry. SemControle collapses each run
 * of blanks that holds a control byte into one space.
 */
#include "client/importacao/caracteres_controle.h"

#include <cstdio>

#include "foundation/text.h"

namespace {

bool Controle(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool Branco(char c) {
    return c == ' ' || Controle(c);
}

}  // namespace

size_t PosicaoControle(std::string_view texto, bool quebras) {
    for (size_t i = 0; i < texto.size(); ++i) {
        // Tab is always allowed here. Line feed is allowed only with quebras, for OFX text that
        // runs over lines.
        if (Controle(texto[i]) && texto[i] != '\t' && !(quebras && texto[i] == '\n')) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool RecusaControle(std::string_view texto, LancamentoLido& lido, bool quebras) {
    const size_t posicao = PosicaoControle(texto, quebras);
    if (posicao == std::string_view::npos) {
        return false;
    }
    char detalhe[64];
    std::snprintf(detalhe, sizeof detalhe, "byte 0x%02X na posição %zu",
                  static_cast<unsigned>(static_cast<unsigned char>(texto[posicao])), posicao + 1);
    lido.recusa = MotivoRecusa::CaracteresControle;
    // The detail is built in UTF-8 and converted to Windows-1252 like the rest of the entry text.
    lido.detalhe = Utf8ParaCp1252(detalhe);
    return true;
}

std::string SemControle(std::string_view texto) {
    std::string saida;
    saida.reserve(texto.size());
    for (size_t i = 0; i < texto.size();) {
        if (!Branco(texto[i])) {
            saida += texto[i++];
            continue;
        }
        size_t fim = i;
        bool controle = false;
        while (fim < texto.size() && Branco(texto[fim])) {
            controle = controle || Controle(texto[fim]);
            ++fim;
        }
        // Example: "A  B" keeps both spaces, while "A \n\t B" becomes "A B". Tab counts as a
        // control byte here, unlike in PosicaoControle.
        saida.append(controle ? std::string_view(" ") : texto.substr(i, fim - i));
        i = fim;
    }
    return saida;
}
