// What the reconciliation screen asks of the statement store and of the treasury, without any
// window: the entries of a period in their reconciliation state, the fresh copies of a chosen
// group, the members of a reconciliation, and a reconciliation opened again. The treasury side of
// an entry is reopened through the treasury server's own mark call; the statement entries are
// rewritten open through the store's GravaEx. Every function gives the failing call's HRESULT.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/hresult.h"
#include "foundation/suite/tesouraria.h"
#include "server/host/typelib/itqcl_extrato.h"

// One branch, bank account and period.
struct PeriodoConciliacao {
    uint16_t filial = 0;
    uint16_t conta = 0;
    uint16_t inicio = 0;
    uint16_t fim = 0;
};

// Statement entries and treasury entries taken together.
struct GrupoEscolhido {
    std::vector<tagREGEXT_BANPS> extratos;
    std::vector<tagREG_TESOURARIA_CONCILIACAO> tesouraria;
    bool Vazio() const { return extratos.empty() && tesouraria.empty(); }
};

// The statement entries of the period and the treasury entries available in it, reconciled or
// not.
HRESULT BuscaPeriodo(ITQCL_Extrato& extrato, const PeriodoConciliacao& periodo,
                     tagARRAY_CONCILIACAO* resultado);
// The same for every date of the branch and account.
HRESULT BuscaContaInteira(ITQCL_Extrato& extrato, uint16_t filial, uint16_t conta,
                          tagARRAY_CONCILIACAO* resultado);

// Where the group's entries stand in the lists shown (the same statement record, the same
// treasury entry), as list indices. False when one of them is not there.
bool IndicesDoGrupo(const std::vector<tagREGEXT_BANPS>& extratos,
                    const std::vector<tagREG_TESOURARIA_CONCILIACAO>& tesouraria,
                    const GrupoEscolhido& grupo, std::vector<int>* indicesExtrato,
                    std::vector<int>* indicesTesouraria);

// The entries of `atual` that are the chosen ones (the same statement record, the same treasury
// entry). False when one of them is gone, is reconciled now or has another amount or direction.
bool CopiasAtuais(const tagARRAY_CONCILIACAO& atual, const GrupoEscolhido& escolhido,
                  uint16_t conta, GrupoEscolhido* copias);

// The reconciliation number the group's first entry carries in the lists (0 when none).
uint32_t NumeroAtual(const std::vector<tagREGEXT_BANPS>& extratos,
                     const std::vector<tagREG_TESOURARIA_CONCILIACAO>& tesouraria,
                     const GrupoEscolhido& grupo, uint16_t conta);

// The statement entries and treasury entries (the account's side) carrying `numero`.
GrupoEscolhido MembrosDaConciliacao(const tagARRAY_CONCILIACAO& lista, uint16_t conta,
                                    uint32_t numero);

// Opens every member again: first each treasury side, then each statement entry. Stops at the
// first failure; *naTesouraria tells which side failed.
HRESULT ReabreConciliacao(ITQCL_Extrato& extrato, ITreasury& tesouraria,
                          const GrupoEscolhido& membros, uint16_t conta, int32_t sessao,
                          bool* naTesouraria);
