// SugestoesConciliacao: the reconciliation suggestions of one branch, bank account and period,
// for both clients. It reads the open statement entries and the open treasury entries of the
// period (BuscaConciliacao), proposes for each open statement entry its most likely partner and
// keeps what a person decides: a rejected suggestion gives way to the entry's next best one; an
// accepted one is recorded as a manual reconciliation (ProcessaConciliacaoManual) after checking
// that both sides balance and that every entry is still open and unchanged since it was read.
// Nothing is recorded until a suggestion is accepted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/sugestoes/sugestor.h"
#include "foundation/hresult.h"
#include "server/host/typelib/itqcl_extrato.h"

struct PeriodoSugestoes {
    uint16_t filial = 0;  // 0: every branch
    uint16_t conta = 0;
    uint16_t inicio = 0;
    uint16_t fim = 0;
};

// One suggestion with copies of its entries as they were read.
struct SugestaoConciliacao {
    size_t id = 0;  // names the suggestion to Rejeita
    std::vector<tagREGEXT_BANPS> extratos;
    std::vector<tagREG_TESOURARIA_CONCILIACAO> tesouraria;
    std::vector<std::string> descricoes;  // of the treasury entries, as the screen shows them
    int pontuacao = 0;
    std::vector<std::string> motivos;
};

enum class ResultadoAceite {
    Registrada,
    Alterada,        // an entry is gone, reconciled or changed since the suggestion was made
    Desequilibrada,  // the two sides do not balance (a fee not yet booked)
    Falhou           // a server call failed (its HRESULT is given)
};

// The treasury entry's description: DescricoesTesouraria::Descricao in the clients.
using DescreveTesouraria = std::function<std::string(const tagREG_TESOURARIA_CONCILIACAO&)>;

class SugestoesConciliacao {
  public:
    // Reads the period and works the suggestions out; the failing call's HRESULT otherwise.
    HRESULT Carrega(ITQCL_Extrato& extrato, const PeriodoSugestoes& periodo,
                    const DescreveTesouraria& descreve);

    // The suggestions, best first; no two share an entry.
    const std::vector<SugestaoConciliacao>& Sugestoes() const { return sugestoes_; }
    // The suggestion for an open statement entry (the same record and branch); null when none.
    const SugestaoConciliacao* Melhor(const tagREGEXT_BANPS& e) const;
    // The suggestion is not made again; its entries get their next best ones.
    void Rejeita(const SugestaoConciliacao& sugestao);

    // Records each suggestion as one manual reconciliation, after reading the period again. The
    // result of each, in order; *hr is the first failing call's HRESULT (S_OK when none). The
    // entries of a recorded suggestion leave the list.
    std::vector<ResultadoAceite> Aceita(ITQCL_Extrato& extrato,
                                        const std::vector<SugestaoConciliacao>& sugestoes,
                                        HRESULT* hr);

  private:
    void Escolhe();

    PeriodoSugestoes periodo_;
    std::vector<tagREGEXT_BANPS> extratos_;
    std::vector<tagREG_TESOURARIA_CONCILIACAO> tesouraria_;
    std::vector<std::string> descricoes_;
    std::vector<Sugestao> candidatas_;
    std::vector<bool> rejeitada_;
    std::vector<bool> extratoConciliado_;
    std::vector<bool> tesourariaConciliada_;
    std::vector<SugestaoConciliacao> sugestoes_;
    // Where each entry is, by its key: in the lists read, and in the suggestions.
    std::unordered_map<uint64_t, size_t> indiceExtrato_;
    std::unordered_map<uint64_t, size_t> indiceTesouraria_;
    std::unordered_map<uint64_t, size_t> sugestaoDoExtrato_;
};
