/*
 * Orders accounts alphabetically within the title they follow by building one key per account and
 * sorting indexes by those keys. A title keys on its own classification and its name as written.
 * Every other account keys on the last title's classification plus ".A" and on its folded name.
 * The sort is stable, so equal keys keep their input order.
 */
#include "server/reports/clientes/ordem_alfabetica.h"

#include <algorithm>
#include <numeric>

#include "foundation/text.h"

namespace {

struct Chaves {
    std::string grupo;
    std::string nome;
};

// Removes accents with SemAcentos, then raises only the ASCII letters a to z; every other byte is
// left as it is.
std::string NomeDobrado(const std::string& nome) {
    std::string dobrado = SemAcentos(nome);
    for (char& c : dobrado) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return dobrado;
}

}  // namespace

std::vector<size_t> OrdemAlfabetica(const std::vector<ContaParaOrdenar>& contas) {
    std::vector<Chaves> chaves;
    chaves.reserve(contas.size());
    std::string titulo;
    for (const ContaParaOrdenar& conta : contas) {
        if (conta.tipo == 'T') {
            // Each later non-title account is grouped under this classification until the next
            // title. Accounts before any title get the group ".A". A title "1.1" sorts before its
            // own accounts "1.1.A" because its key is a prefix of theirs.
            titulo = conta.classificacao;
            // A title's name is used as written, not folded.
            chaves.push_back({conta.classificacao, conta.nome});
        } else {
            chaves.push_back({titulo + ".A", NomeDobrado(conta.nome)});
        }
    }
    std::vector<size_t> ordem(contas.size());
    std::iota(ordem.begin(), ordem.end(), size_t{0});
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) {
        const Chaves& ca = chaves[a];
        const Chaves& cb = chaves[b];
        return ca.grupo != cb.grupo ? ca.grupo < cb.grupo : ca.nome < cb.nome;
    });
    return ordem;
}
