/*
 * Checks complement markers in a history name: whether it has a numeric marker, and which message
 * refuses a given complement number.
 */
#include "client/razuda/conciliacao/complementos_historico.h"

#include <algorithm>

namespace {

constexpr uint32_t kComplementoInexistente = 5819;
constexpr uint32_t kComplementoNaoNumerico = 5806;

}  // namespace

bool TemComplementoNumerico(std::string_view nome) {
    return nome.find("*N") != std::string_view::npos;
}

uint32_t RecusaComplemento(std::string_view nome, int complemento) {
    // Complement 3 in a name with two "*" gives kComplementoInexistente.
    if (complemento < 1 || std::count(nome.begin(), nome.end(), '*') < complemento) {
        return kComplementoInexistente;
    }
    int contados = 0;
    // A "*" in the last position is never visited, so a complement that lands on it ends at the
    // final return.
    for (size_t i = 0; i + 1 < nome.size(); ++i) {
        if (nome[i] == '*' && ++contados == complemento) {
            // "*N *X" with complement 2 finds 'X' after the second "*" and is refused.
            return nome[i + 1] == 'N' || nome[i + 1] == 'A' ? 0 : kComplementoNaoNumerico;
        }
    }
    return kComplementoNaoNumerico;
}
