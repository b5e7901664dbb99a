/*
 * Pairs statement entries with treasury entries using two hash indexes over the treasury list, one
 * keyed for money-in and one for money-out. Each index maps a key to treasury indices in list
 * order. The statement list is then walked once, and each open credit or debit takes the front
 * index for its key. Taking removes that index, so each treasury side pairs at most once and the
 * earliest candidate wins.
 */
#include "server/statements/treasury_matching.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>


namespace {

// The matching key of one side: amount, date (credits) and document, as one hashable text of
// fixed width.
struct Chave {
    int64_t valor;
    int32_t documento;
    uint16_t data;

    bool operator==(const Chave&) const = default;
};

struct HashChave {
    size_t operator()(const Chave& c) const {
        // Equality of the whole key decides a match; the hash only spreads keys, so a collision
        // costs time, not correctness.
        uint64_t h = static_cast<uint64_t>(c.valor) * 0x9E3779B97F4A7C15ull;
        h ^= (static_cast<uint64_t>(static_cast<uint32_t>(c.documento)) << 16) ^ c.data;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

using Indice = std::unordered_map<Chave, std::deque<size_t>, HashChave>;

size_t Toma(Indice& indice, const Chave& chave) {
    auto it = indice.find(chave);
    // SIZE_MAX means no open candidate is left for this key.
    if (it == indice.end() || it->second.empty()) {
        return SIZE_MAX;
    }
    const size_t escolhido = it->second.front();
    it->second.pop_front();
    return escolhido;
}

}  // namespace

int32_t DocumentoTesouraria(const tagREG_TESOURARIA_CONCILIACAO& t) {
    const std::string texto(t.cNumeroDocumento,
                            strnlen(t.cNumeroDocumento, sizeof t.cNumeroDocumento));
    // strtol skips leading spaces and stops at the first non-digit, so "  45x" gives 45 and "-7"
    // gives -7.
    const int32_t numero = static_cast<int32_t>(std::strtol(texto.c_str(), nullptr, 10));
    return numero == 0 ? -1 : numero;
}

std::vector<ParConciliacao> EmparelhaAutomatico(
    const std::vector<tagREGEXT_BANPS>& extratos,
    const std::vector<tagREG_TESOURARIA_CONCILIACAO>& tesouraria, const RegrasPareamento& regras) {
    Indice creditos;
    Indice debitos;
    for (size_t i = 0; i < tesouraria.size(); ++i) {
        const auto& t = tesouraria[i];
        const int32_t documento = DocumentoTesouraria(t);
        if (t.lNumeroConciliacaoEnt == 0 && t.iPonteiroContaEnt != 0 &&
            t.iPonteiroContaEnt == regras.iPonteiroBanco &&
            (regras.iFilial == 0 || regras.iFilial == t.iPonteiroFilial)) {
            // With the document check off, both sides key on 0, so the document drops out of
            // credit matching.
            creditos[{t.vValor.int64, regras.verificarDocumento ? documento : 0, t.iDataLancamento}]
                .push_back(i);
        }
        const uint16_t filialSaida =
            t.iPonteiroFilialSaida > 0 ? t.iPonteiroFilialSaida : t.iPonteiroFilial;
        if (t.lNumeroConciliacaoSai == 0 && t.iPonteiroContaSai != 0 &&
            t.iPonteiroContaSai == regras.iPonteiroBanco &&
            (regras.iFilial == 0 || regras.iFilial == filialSaida)) {
            // Debits put 0 as the date on both sides, so the date never decides a debit pair; the
            // document always does.
            debitos[{t.vValor.int64, documento, 0}].push_back(i);
        }
    }
    std::vector<ParConciliacao> pares;
    for (size_t e = 0; e < extratos.size(); ++e) {
        const auto& x = extratos[e];
        if (x.cTipoConciliacao != 0 || x.lNumeroConciliacao != 0) {
            continue;
        }
        size_t t = SIZE_MAX;
        // Entries whose nature is neither '+' nor '-' are never paired.
        if (x.Natureza == '+') {
            t = Toma(creditos, {x.Valor.int64, regras.verificarDocumento ? x.Documento : 0,
                                DataDoLancamento(x)});
        } else if (x.Natureza == '-') {
            t = Toma(debitos, {x.Valor.int64, x.Documento, 0});
        }
        if (t != SIZE_MAX) {
            pares.push_back({e, t});
        }
    }
    return pares;
}
