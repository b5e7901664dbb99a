// The matcher behind the reconciliation suggestions. It takes the open entries of both sides of
// one bank account, in a neutral form, and proposes likely partners the automatic reconciliation
// leaves alone: one treasury entry for a statement entry (the same amount on another day, or the
// amount less a fee), two or three treasury entries whose sum is a statement entry (a deposit of
// several cheques), and one treasury entry paid by the bank in two or three entries. Each
// proposal has a score from 0 to 100 and its reasons in words.
//
// Candidates come only from indexes of the treasury side (by amount, by day and amount, by
// document number, by rare word of the history) and of the statement side (by day and amount,
// for the reverse groups), never from a walk over all pairs. A proposal loses points when another
// one shares an entry with it and scores almost as much: a person must then look.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One entry of either side as the matcher sees it.
struct LancamentoComparavel {
    int64_t valor = 0;      // ten-thousandths of the real, positive
    uint16_t data = 0;      // date number
    bool entrada = false;   // money into the account: a credit on the statement
    int32_t documento = 0;  // 0 = none
    std::string historico;  // UTF-8: the bank's history, or the treasury's description
};

struct Sugestao {
    std::vector<uint32_t> extratos;    // indices in the statement list, ascending
    std::vector<uint32_t> tesouraria;  // indices in the treasury list, ascending
    int pontuacao = 0;                 // 0 to 100
    std::vector<std::string> motivos;  // "mesmo valor", "3 dias depois", ...
};

// Proposals scoring below this are not made.
inline constexpr int kPontuacaoMinima = 30;

// Every proposal for the two lists, best first (ties: the lower statement index first).
std::vector<Sugestao> CandidatasConciliacao(const std::vector<LancamentoComparavel>& extratos,
                                            const std::vector<LancamentoComparavel>& tesouraria);

// Picks, best first, the proposals whose entries no better proposal took, among those
// `disponivel` lets through (by index in `candidatas`). The indices picked, best first.
std::vector<size_t> EscolheSugestoes(const std::vector<Sugestao>& candidatas, size_t extratos,
                                     size_t tesouraria,
                                     const std::function<bool(size_t)>& disponivel);
