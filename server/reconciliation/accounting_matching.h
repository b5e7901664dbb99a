// The matching of the accounting reconciliation over its two lists, in memory: the statement
// entries of an account and the journal entries posted to it, each list in its reconciliation
// order. One-to-one first (equal amount and direction, with a date test for credits and a document
// test for debits whose history is selected), then by groups (debits of one document, and when
// asked credits of one day, whose totals cancel). Entries dated before the period start take part
// only in the second one-to-one pass and only when previous-period matching is asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/hresult.h"
#include "server/host/typelib/records_accounting.h"

struct OpcoesConciliacaoContabil {
    uint16_t iInicioPeriodo = 0;       // entries dated before it belong to the previous period
    bool bVerificarPositivos = false;  // credits match only on the same date
    bool bPeriodoAnterior = false;     // previous-period entries may match in the second pass
    bool bEntradasTotal = false;       // credits also match by daily totals
};

// Accounting order: entries whose document comes from the complement first, then by amount, then
// by date; entries equal in all three keep their order.
void OrdenaLancamentos(std::vector<_SORT_LANCAMENTOS>& lancamentos);
// Statement order: by amount, then by date; equal entries keep their order.
void OrdenaExtratos(std::vector<_SORT_EXTRATO>& extratos);

// The one-to-one passes over both lists (each in its order): each open accounting entry, in list
// order, takes the first open statement entry it pairs with. Adds to *diferenca the amounts of
// previous-period accounting entries matched with entries of the period (credits up, debits down);
// DISP_E_OVERFLOW (and *diferenca unchanged) when that sum leaves the range of a CURRENCY.
HRESULT ConciliaUmParaUm(std::vector<_SORT_LANCAMENTOS>& lancamentos,
                         std::vector<_SORT_EXTRATO>& extratos,
                         const OpcoesConciliacaoContabil& opcoes, CURRENCY* diferenca);
// The group phase: open debits of one document, and with bEntradasTotal open credits of one day,
// are matched together when their accounting and statement totals are equal (a group whose sum
// overflows is matched by nothing).
void ConciliaGrupos(std::vector<_SORT_LANCAMENTOS>& lancamentos,
                    std::vector<_SORT_EXTRATO>& extratos, const OpcoesConciliacaoContabil& opcoes);
// Both, when neither list is empty; the one-to-one passes' result.
HRESULT ConciliaListas(std::vector<_SORT_LANCAMENTOS>& lancamentos,
                       std::vector<_SORT_EXTRATO>& extratos,
                       const OpcoesConciliacaoContabil& opcoes, CURRENCY* diferenca);
