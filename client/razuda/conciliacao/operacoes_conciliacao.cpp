/*
 * Compares what the screen holds with what the statement store holds now, and turns a chosen group
 * into store actions. A statement entry is identified by position and branch; a treasury entry by
 * record position within the month-year of its date. Acha finds the first list entry that matches
 * under one of these rules, and every lookup here goes through it. The two fetch functions fill a
 * tagARRAY_CONCILIACAO, whose lists the other functions search; ReabreConciliacao writes the
 * members it is given back to open.
 */
#include "client/razuda/conciliacao/operacoes_conciliacao.h"

#include <algorithm>

#include "client/razuda/conciliacao/totais_conciliacao.h"
#include "foundation/dates.h"

namespace {

// Amount, nature and state are not compared, so an entry changed since the screen read it is still
// found; CopiasAtuais can then tell that it changed.
bool MesmoExtrato(const tagREGEXT_BANPS& a, const tagREGEXT_BANPS& b) {
    return a.Posicao == b.Posicao && a.iFilial == b.iFilial;
}

bool MesmaTesouraria(const tagREG_TESOURARIA_CONCILIACAO& a,
                     const tagREG_TESOURARIA_CONCILIACAO& b) {
    // The record position alone is not the identity; two entries with the same lPosicaoReg in
    // different months are different entries.
    return a.lPosicaoReg == b.lPosicaoReg &&
           MesAnoDaData(a.iDataLancamento) == MesAnoDaData(b.iDataLancamento);
}

// The entry of `lista` that is `procurado`; null when there is none.
template <typename Registro, typename Mesmo>
const Registro* Acha(const std::vector<Registro>& lista, const Registro& procurado, Mesmo mesmo) {
    // Linear search where the first match wins, so each lookup costs up to the length of the list.
    const auto achado = std::find_if(lista.begin(), lista.end(),
                                     [&](const Registro& r) { return mesmo(r, procurado); });
    return achado == lista.end() ? nullptr : &*achado;
}

}  // namespace

bool IndicesDoGrupo(const std::vector<tagREGEXT_BANPS>& extratos,
                    const std::vector<tagREG_TESOURARIA_CONCILIACAO>& tesouraria,
                    const GrupoEscolhido& grupo, std::vector<int>* indicesExtrato,
                    std::vector<int>* indicesTesouraria) {
    // Cleared first so a call never adds to older indices. On a false return, the vectors hold
    // only the indices found before the missing entry.
    indicesExtrato->clear();
    indicesTesouraria->clear();
    for (const tagREGEXT_BANPS& e : grupo.extratos) {
        const tagREGEXT_BANPS* achado = Acha(extratos, e, MesmoExtrato);
        if (achado == nullptr) {
            return false;
        }
        // The offset from data() is the entry's index in the list: a match at the third element
        // gives 2.
        indicesExtrato->push_back(static_cast<int>(achado - extratos.data()));
    }
    for (const tagREG_TESOURARIA_CONCILIACAO& t : grupo.tesouraria) {
        const tagREG_TESOURARIA_CONCILIACAO* achado = Acha(tesouraria, t, MesmaTesouraria);
        if (achado == nullptr) {
            return false;
        }
        indicesTesouraria->push_back(static_cast<int>(achado - tesouraria.data()));
    }
    return true;
}

HRESULT BuscaPeriodo(ITQCL_Extrato& extrato, const PeriodoConciliacao& periodo,
                     tagARRAY_CONCILIACAO* resultado) {
    return extrato.BuscaConciliacao("T", "T", periodo.inicio, periodo.fim, periodo.inicio,
                                    periodo.conta, periodo.filial, resultado);
}

HRESULT BuscaContaInteira(ITQCL_Extrato& extrato, uint16_t filial, uint16_t conta,
                          tagARRAY_CONCILIACAO* resultado) {
    // Spans from date 0 to an end date far ahead, so every member of a reconciliation is fetched,
    // even one lying outside the shown period.
    return extrato.BuscaConciliacao("T", "T", 0, CodificaData(31, 12, 2099), 0, conta, filial,
                                    resultado);
}

bool CopiasAtuais(const tagARRAY_CONCILIACAO& atual, const GrupoEscolhido& escolhido,
                  uint16_t conta, GrupoEscolhido* copias) {
    *copias = {};
    for (const tagREGEXT_BANPS& e : escolhido.extratos) {
        const tagREGEXT_BANPS* agora = Acha(atual.pListaExtratos, e, MesmoExtrato);
        // Refuses an entry that is gone, already reconciled, of a different amount or of flipped
        // nature. For example, 150,00 on screen against 160,00 in the store gives false.
        if (agora == nullptr || ExtratoConciliado(*agora) || agora->Valor.int64 != e.Valor.int64 ||
            agora->Natureza != e.Natureza) {
            return false;
        }
        copias->extratos.push_back(*agora);
    }
    for (const tagREG_TESOURARIA_CONCILIACAO& t : escolhido.tesouraria) {
        const tagREG_TESOURARIA_CONCILIACAO* agora =
            Acha(atual.pListaTesouraria, t, MesmaTesouraria);
        if (agora == nullptr || TesourariaConciliada(*agora, conta) ||
            agora->vValor.int64 != t.vValor.int64 ||
            EntradaNaConta(*agora, conta) != EntradaNaConta(t, conta)) {
            return false;
        }
        // The store's copy is kept, not the screen's, so whoever uses copias works with the
        // current record.
        copias->tesouraria.push_back(*agora);
    }
    return true;
}

uint32_t NumeroAtual(const std::vector<tagREGEXT_BANPS>& extratos,
                     const std::vector<tagREG_TESOURARIA_CONCILIACAO>& tesouraria,
                     const GrupoEscolhido& grupo, uint16_t conta) {
    // Only the group's first entry is looked up, statement side before treasury. The result is 0
    // when the group is empty or that entry is no longer in the list.
    if (!grupo.extratos.empty()) {
        const tagREGEXT_BANPS* e = Acha(extratos, grupo.extratos.front(), MesmoExtrato);
        return e == nullptr ? 0 : e->lNumeroConciliacao;
    }
    if (!grupo.tesouraria.empty()) {
        const tagREG_TESOURARIA_CONCILIACAO* t =
            Acha(tesouraria, grupo.tesouraria.front(), MesmaTesouraria);
        return t == nullptr ? 0 : NumeroConciliacao(*t, conta);
    }
    return 0;
}

GrupoEscolhido MembrosDaConciliacao(const tagARRAY_CONCILIACAO& lista, uint16_t conta,
                                    uint32_t numero) {
    GrupoEscolhido membros;
    for (const tagREGEXT_BANPS& e : lista.pListaExtratos) {
        // Both the reconciled state and the number must match, so an open entry still carrying an
        // old number is not a member.
        if (ExtratoConciliado(e) && e.lNumeroConciliacao == numero) {
            membros.extratos.push_back(e);
        }
    }
    for (const tagREG_TESOURARIA_CONCILIACAO& t : lista.pListaTesouraria) {
        if (TesourariaConciliada(t, conta) && NumeroConciliacao(t, conta) == numero) {
            membros.tesouraria.push_back(t);
        }
    }
    return membros;
}

HRESULT ReabreConciliacao(ITQCL_Extrato& extrato, ITreasury& tesouraria,
                          const GrupoEscolhido& membros, uint16_t conta, int32_t sessao,
                          bool* naTesouraria) {
    *naTesouraria = true;
    for (const tagREG_TESOURARIA_CONCILIACAO& t : membros.tesouraria) {
        const bool entrada = EntradaNaConta(t, conta);
        // Keeps the origin of the reconciliation being undone: 'A' maps to automatic, anything
        // else to manual.
        const int32_t origem = TipoConciliacao(t, conta) == 'A' ? kOrigemConciliacaoAutomatica
                                                                : kOrigemConciliacaoManual;
        if (const HRESULT hr =
                tesouraria.GravaConciliacao(MesAnoDaData(t.iDataLancamento), t.lPosicaoReg, 0, 0,
                                            origem, entrada ? 'E' : 'S', 0);
            FAILED(hr)) {
            return hr;
        }
    }
    *naTesouraria = false;
    // Taken by value: the open fields are set on a copy that is written back, and membros stays as
    // it was.
    for (tagREGEXT_BANPS e : membros.extratos) {
        e.Conciliado = 'N';
        e.cTipoConciliacao = 0;
        e.lNumeroConciliacao = 0;
        e.iDataConciliacao = 0;
        int32_t posicao = 0;
        if (const HRESULT hr = extrato.GravaEx(e.iFilial, conta, static_cast<int32_t>(e.Posicao), e,
                                               sessao, &posicao);
            FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}
