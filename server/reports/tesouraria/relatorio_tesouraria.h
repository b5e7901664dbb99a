// The treasury and bank pending-items report (code CBT) of one branch, bank account and period:
// the statement entries and the treasury entries of the account with their reconciliation state,
// as the treasury reconciliation query gives them, and, on request, a summary of the period that
// sets the bank balance beside the treasury balance. Statement credits come first by date, then
// the other entries by document; treasury money in first by posting date, then money out by
// document number. It changes nothing.
#pragma once

#include <cstdint>

#include "foundation/session_base.h"
#include "server/host/typelib/report_errors.h"
#include "server/reports/builder/monta_relatorio.h"
#include "server/reports/comum/pedido_relatorio.h"

struct PedidoRelatorioTesouraria : PedidoRelatorio {
    int32_t bImprimirTotalizacao = 0;  // print the period summary
    uint8_t cSituacao = 0;             // 0 every entry, 1 reconciled only, 2 not reconciled only
    int32_t bPosteriorDataFinal = 0;   // reconciliations dated after the period count as done
    int32_t bSomenteResumo = 0;        // leave out the statement and treasury sections
    int32_t bResumoSimplificado = 0;   // leave out the summary's cheque and difference rows
    int32_t bExtratoPosterior = 0;  // reconciliations with statement entries after the period count
};

// The report through `relatorio` for the company session `sessao`. 1 when written; otherwise a
// negative HRESULT and nothing is written: kTesouraria* and kSaldoTesouraria* of report_errors.h,
// the builder's Inicializa, the suite's, the statement store's, or DISP_E_OVERFLOW for a sum out
// of range.
HRESULT GeraRelatorioConcTesouraria(const CCNSBase& sessao, CMontaRelatorio& relatorio,
                                    const PedidoRelatorioTesouraria& pedido);
