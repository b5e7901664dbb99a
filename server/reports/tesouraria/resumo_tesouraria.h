// The period summary of the treasury pending-items report (CBT): the statement from its balance
// at the start of the period to the bank balance at its end, the treasury from its balance at the
// start to its balance at the end, each with what came in and went out, reconciled or not, and
// how far the bank balance stands from the treasury's. The simplified summary leaves out the
// cheque rows, the balances less the treasury's money out not reconciled and the difference of
// the two balances.
#pragma once

#include <cstdint>

#include "server/reports/tesouraria/linhas_tesouraria.h"
#include "server/reports/tesouraria/somas_tesouraria.h"

struct SaldosResumoTesouraria {
    CURRENCY extratoInicial{};     // statement balance at the start of the period
    CURRENCY tesourariaInicial{};  // treasury balance at the start of the period
    CURRENCY tesourariaFinal{};    // treasury balance at the end of the period
    CURRENCY chequesAPrazo{};      // cheques of the period available only after it
};

// DISP_E_OVERFLOW when a row leaves CURRENCY's range, or the builder's failure.
HRESULT ImprimeResumoTesouraria(CMontaRelatorio& relatorio, LinhasTesouraria& linhas,
                                const SomasTesouraria& somas, const SaldosResumoTesouraria& saldos,
                                uint16_t iDataFin, bool simplificado);
