// The bank reconciliation report (code CBN) of one branch, bank account and period. It runs the
// accounting reconciliation from the company's look-back date to the end of the period, lists the
// statement entries and the journal entries of the period with their state ("S" matched, "N" not,
// "A" matched with an entry of an earlier period) and, on request, closes each section with the
// total of what stayed unmatched and the report with the reconciliation of the statement balance
// with the accounting balance, down to "Diferença não localizada".
#pragma once

#include <cstdint>

#include "server/reconciliation/conciliacao_base.h"
#include "server/reports/builder/monta_relatorio.h"
#include "server/reports/comum/pedido_relatorio.h"

struct PedidoRelatorioConciliacao : PedidoRelatorio {
    int32_t bImprimirTotalizacao = 0;
    uint8_t cSituacao = 0;  // 0 every entry, 1 matched only, 2 unmatched only
    int32_t bPeriodoAnterior = 0;
    int32_t bEntradasTotal = 0;
};

// The report through `relatorio`, on the session and reconciliation lists of `base`. A negative
// HRESULT (the suite's, the reconciliation's, the builder's, or DISP_E_OVERFLOW for a total out
// of range), or the number of statement and journal entries the reconciliation found (0: nothing
// to print; the report is written all the same).
HRESULT GeraRelatorioConciliacao(CConciliacaoBase& base, CMontaRelatorio& relatorio,
                                 const PedidoRelatorioConciliacao& pedido);
