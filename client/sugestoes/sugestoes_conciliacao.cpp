/*
 * Keeps the reconciliation suggestions of one period. Carrega reads the open statement and
 * treasury entries once and keeps those still open on the period's account. It turns both sides
 * into comparable records and asks CandidatasConciliacao for scored proposals. Escolhe then picks,
 * best first, proposals that share no entry, skipping rejected ones and any that touch an entry
 * already recorded; it runs again after every Rejeita and Aceita. Aceita reads the period a second
 * time and records a suggestion through ProcessaConciliacaoManual only if each entry is unchanged
 * and open and both sides balance, then marks its entries taken. Carrega must run before the other
 * methods, since it sizes the flag vectors they use.
 */
#include "client/sugestoes/sugestoes_conciliacao.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "foundation/dates.h"
#include "foundation/text.h"

namespace {

// True when the treasury entry's incoming account is the period's account, so the money enters it;
// TesourariaAberta, Carrega and the balance in Aceita all take the side from here.
bool EntradaNaConta(const tagREG_TESOURARIA_CONCILIACAO& t, uint16_t conta) {
    return t.iPonteiroContaEnt == conta;
}

// Looks only at the side that touches the account: the incoming side when it is the account, else
// the outgoing side, which must then be the account too; an entry naming the account on neither
// side is never open.
bool TesourariaAberta(const tagREG_TESOURARIA_CONCILIACAO& t, uint16_t conta) {
    return EntradaNaConta(t, conta) ? t.lNumeroConciliacaoEnt == 0 && t.cTipoConciliacaoE == 0
                                    : t.iPonteiroContaSai == conta &&
                                          t.lNumeroConciliacaoSai == 0 && t.cTipoConciliacaoS == 0;
}

// Open means no reconciliation type, not marked 'S', and a nature of '+' or '-'; an entry with any
// other nature never reaches the suggestions.
bool ExtratoAberto(const tagREGEXT_BANPS& e) {
    return e.cTipoConciliacao == 0 && e.Conciliado != 'S' &&
           (e.Natureza == '+' || e.Natureza == '-');
}

// The treasury document text read as a number (0 when it is none).
int32_t Documento(const tagREG_TESOURARIA_CONCILIACAO& t) {
    const std::string digitos(t.cNumeroDocumento,
                              strnlen(t.cNumeroDocumento, sizeof t.cNumeroDocumento));
    const size_t inicio = digitos.find_first_not_of(' ');
    int64_t n = 0;
    // Skips leading spaces and reads digits up to the first other character, so "  0123-4" gives
    // 123 and "A12" gives 0; reading stops once the value has nine significant digits, which keeps
    // it at most 999999999 and inside int32_t.
    for (size_t i = inicio == std::string::npos ? digitos.size() : inicio;
         i < digitos.size() && digitos[i] >= '0' && digitos[i] <= '9' && n < 100000000; ++i) {
        n = n * 10 + (digitos[i] - '0');
    }
    return static_cast<int32_t>(n);
}

std::string HistoricoBanco(const tagREGEXT_BANPS& e) {
    // The history is bounded by its field size, so no terminator is needed, and is converted from
    // CP1252 to UTF-8 before it is compared.
    return Cp1252ParaUtf8(std::string_view(e.cHistBco, strnlen(e.cHistBco, sizeof e.cHistBco)));
}

// The key of a statement entry and of a treasury entry across two readings.
uint64_t ChaveExtrato(const tagREGEXT_BANPS& e) {
    // Branch in the high 32 bits and Posicao in the low ones: branch 3, position 17 give (3 << 32)
    // | 17.
    return (static_cast<uint64_t>(e.iFilial) << 32) | e.Posicao;
}
uint64_t ChaveTesouraria(const tagREG_TESOURARIA_CONCILIACAO& t) {
    // Month-year of the book date in the high half and the record position in the low half; the
    // cast to uint32_t keeps a position's sign bits out of the high half.
    return (static_cast<uint64_t>(MesAnoDaData(t.iDataLancamento)) << 32) |
           static_cast<uint32_t>(t.lPosicaoReg);
}

// The open entries of both sides in the period.
HRESULT Abertos(ITQCL_Extrato& extrato, const PeriodoSugestoes& periodo,
                tagARRAY_CONCILIACAO* lista) {
    // Carrega and Aceita both read through here, so the second reading covers the same account,
    // branch and dates as the first.
    return extrato.BuscaConciliacao("N", "N", periodo.inicio, periodo.fim, periodo.inicio,
                                    periodo.conta, periodo.filial, lista);
}

template <class Registro>
bool Igual(const Registro& a, const Registro& b) {
    // Compares every byte of the record, so a change in any field makes Aceita report the
    // suggestion as Alterada.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

HRESULT SugestoesConciliacao::Carrega(ITQCL_Extrato& extrato, const PeriodoSugestoes& periodo,
                                      const DescreveTesouraria& descreve) {
    // Every container is reset so nothing of an earlier period survives; the flag vectors are
    // sized again once the new lists are known.
    periodo_ = periodo;
    extratos_.clear();
    tesouraria_.clear();
    descricoes_.clear();
    candidatas_.clear();
    sugestoes_.clear();
    indiceExtrato_.clear();
    indiceTesouraria_.clear();
    tagARRAY_CONCILIACAO lista;
    if (const HRESULT hr = Abertos(extrato, periodo, &lista); FAILED(hr)) {
        return hr;
    }
    std::vector<LancamentoComparavel> ladoExtrato;
    // extratos_[k] and ladoExtrato[k] stay in step, so the indices a Sugestao holds name positions
    // in extratos_, and indiceExtrato_ maps a key back to that position (a repeated key keeps the
    // later one).
    for (const tagREGEXT_BANPS& e : lista.pListaExtratos) {
        if (ExtratoAberto(e)) {
            indiceExtrato_[ChaveExtrato(e)] = extratos_.size();
            extratos_.push_back(e);
            ladoExtrato.push_back({e.Valor.int64, DataDoLancamento(e), e.Natureza == '+',
                                   e.Documento, HistoricoBanco(e)});
        }
    }
    std::vector<LancamentoComparavel> ladoTesouraria;
    for (const tagREG_TESOURARIA_CONCILIACAO& t : lista.pListaTesouraria) {
        if (TesourariaAberta(t, periodo.conta)) {
            indiceTesouraria_[ChaveTesouraria(t)] = tesouraria_.size();
            tesouraria_.push_back(t);
            // Without a callback the description is empty; the same text is shown with the
            // suggestion and compared as the treasury entry's history.
            descricoes_.push_back(descreve ? descreve(t) : std::string());
            ladoTesouraria.push_back({t.vValor.int64, t.iDataLancamento,
                                      EntradaNaConta(t, periodo.conta), Documento(t),
                                      descricoes_.back()});
        }
    }
    // Candidate indices refer to extratos_ and tesouraria_ because the comparable lists were built
    // in the same order.
    candidatas_ = CandidatasConciliacao(ladoExtrato, ladoTesouraria);
    // One flag per candidate and per entry, all false after a fresh load; Rejeita and Aceita set
    // them and Escolhe reads them.
    rejeitada_.assign(candidatas_.size(), false);
    extratoConciliado_.assign(extratos_.size(), false);
    tesourariaConciliada_.assign(tesouraria_.size(), false);
    Escolhe();
    return S_OK;
}

void SugestoesConciliacao::Escolhe() {
    sugestoes_.clear();
    sugestaoDoExtrato_.clear();
    // A candidate is out when rejected or when any of its entries was recorded by Aceita;
    // EscolheSugestoes also refuses any that shares an entry with one already taken.
    const auto disponivel = [this](size_t id) {
        const Sugestao& s = candidatas_[id];
        return !rejeitada_[id] &&
               std::none_of(s.extratos.begin(), s.extratos.end(),
                            [this](uint32_t i) { return extratoConciliado_[i]; }) &&
               std::none_of(s.tesouraria.begin(), s.tesouraria.end(),
                            [this](uint32_t j) { return tesourariaConciliada_[j]; });
    };
    for (size_t id :
         EscolheSugestoes(candidatas_, extratos_.size(), tesouraria_.size(), disponivel)) {
        const Sugestao& s = candidatas_[id];
        SugestaoConciliacao feita;
        // The candidate's index is kept as the id; it stays valid until the next Carrega and is
        // how Rejeita finds the candidate again.
        feita.id = id;
        for (uint32_t i : s.extratos) {
            feita.extratos.push_back(extratos_[i]);
        }
        for (uint32_t j : s.tesouraria) {
            feita.tesouraria.push_back(tesouraria_[j]);
            feita.descricoes.push_back(descricoes_[j]);
        }
        feita.pontuacao = s.pontuacao;
        feita.motivos = s.motivos;
        // Each statement entry of the suggestion points to it, so Melhor finds a group suggestion
        // through any of its members.
        for (const tagREGEXT_BANPS& e : feita.extratos) {
            sugestaoDoExtrato_[ChaveExtrato(e)] = sugestoes_.size();
        }
        sugestoes_.push_back(std::move(feita));
    }
}

const SugestaoConciliacao* SugestoesConciliacao::Melhor(const tagREGEXT_BANPS& e) const {
    // The pointer is into sugestoes_, which Escolhe rebuilds, so it must not be kept across
    // Rejeita, Aceita or Carrega.
    const auto achado = sugestaoDoExtrato_.find(ChaveExtrato(e));
    return achado == sugestaoDoExtrato_.end() ? nullptr : &sugestoes_[achado->second];
}

void SugestoesConciliacao::Rejeita(const SugestaoConciliacao& sugestao) {
    // An id past the candidate list is ignored, and nothing is chosen again.
    if (sugestao.id < rejeitada_.size()) {
        rejeitada_[sugestao.id] = true;
        Escolhe();
    }
}

std::vector<ResultadoAceite> SugestoesConciliacao::Aceita(
    ITQCL_Extrato& extrato, const std::vector<SugestaoConciliacao>& sugestoes, HRESULT* hr) {
    *hr = S_OK;
    // Every result starts as Falhou, so suggestions not reached after a failing server call keep
    // that value; an empty request returns without reading the server.
    std::vector<ResultadoAceite> resultados(sugestoes.size(), ResultadoAceite::Falhou);
    if (sugestoes.empty()) {
        return resultados;
    }
    tagARRAY_CONCILIACAO atual;
    // The period is read afresh so that each suggestion is checked against the server's present
    // entries, not against the copies it carries.
    if (const HRESULT lido = Abertos(extrato, periodo_, &atual); FAILED(lido)) {
        *hr = lido;
        return resultados;
    }
    // Pointers into atual, valid while it lives; emplace keeps the first record of a repeated key.
    std::map<uint64_t, const tagREGEXT_BANPS*> extratosAgora;
    for (const tagREGEXT_BANPS& e : atual.pListaExtratos) {
        extratosAgora.emplace(ChaveExtrato(e), &e);
    }
    std::map<uint64_t, const tagREG_TESOURARIA_CONCILIACAO*> tesourariaAgora;
    for (const tagREG_TESOURARIA_CONCILIACAO& t : atual.pListaTesouraria) {
        tesourariaAgora.emplace(ChaveTesouraria(t), &t);
    }
    for (size_t k = 0; k < sugestoes.size(); ++k) {
        const SugestaoConciliacao& s = sugestoes[k];
        // A suggestion with an empty side is reported as Alterada.
        bool mesmos = !s.extratos.empty() && !s.tesouraria.empty();
        int64_t saldo = 0;
        for (const tagREGEXT_BANPS& e : s.extratos) {
            const auto achado = extratosAgora.find(ChaveExtrato(e));
            mesmos = mesmos && achado != extratosAgora.end() && Igual(*achado->second, e) &&
                     ExtratoAberto(e);
            // Statement credits count plus and debits minus; treasury entries entering the account
            // subtract and leaving ones add. A bank credit of 10000 against a book entry of 10000
            // entering the account gives 0. A fee pairing of 9800 against 10000 gives -200 and is
            // reported as Desequilibrada.
            saldo += e.Natureza == '+' ? e.Valor.int64 : -e.Valor.int64;
        }
        for (const tagREG_TESOURARIA_CONCILIACAO& t : s.tesouraria) {
            const auto achado = tesourariaAgora.find(ChaveTesouraria(t));
            mesmos = mesmos && achado != tesourariaAgora.end() && Igual(*achado->second, t) &&
                     TesourariaAberta(t, periodo_.conta);
            saldo -= EntradaNaConta(t, periodo_.conta) ? t.vValor.int64 : -t.vValor.int64;
        }
        // A changed or missing entry is reported before the balance is looked at.
        if (!mesmos) {
            resultados[k] = ResultadoAceite::Alterada;
            continue;
        }
        if (saldo != 0) {
            resultados[k] = ResultadoAceite::Desequilibrada;
            continue;
        }
        // The server is handed copies, so whatever it does with the arrays leaves the caller's
        // suggestion as it was.
        std::vector<tagREGEXT_BANPS> extratos = s.extratos;
        std::vector<tagREG_TESOURARIA_CONCILIACAO> tesouraria = s.tesouraria;
        const HRESULT gravado = extrato.ProcessaConciliacaoManual(
            static_cast<int32_t>(extratos.size()), extratos.data(),
            static_cast<int32_t>(tesouraria.size()), tesouraria.data(), periodo_.conta);
        if (FAILED(gravado)) {
            *hr = gravado;
            // The first failure stops the loop; its HRESULT is returned and the remaining
            // suggestions stay Falhou.
            break;
        }
        resultados[k] = ResultadoAceite::Registrada;
        // Its entries are taken: no later suggestion of this call may use them again.
        for (const tagREGEXT_BANPS& e : s.extratos) {
            extratosAgora.erase(ChaveExtrato(e));
        }
        for (const tagREG_TESOURARIA_CONCILIACAO& t : s.tesouraria) {
            tesourariaAgora.erase(ChaveTesouraria(t));
        }
        // These flags make Escolhe drop every other candidate that uses these entries; entries not
        // found in the loaded lists are left alone.
        for (const tagREGEXT_BANPS& e : s.extratos) {
            if (const auto i = indiceExtrato_.find(ChaveExtrato(e)); i != indiceExtrato_.end()) {
                extratoConciliado_[i->second] = true;
            }
        }
        for (const tagREG_TESOURARIA_CONCILIACAO& t : s.tesouraria) {
            if (const auto j = indiceTesouraria_.find(ChaveTesouraria(t));
                j != indiceTesouraria_.end()) {
                tesourariaConciliada_[j->second] = true;
            }
        }
    }
    // Runs even after a failure, so suggestions recorded before it already leave the list.
    Escolhe();
    return resultados;
}
