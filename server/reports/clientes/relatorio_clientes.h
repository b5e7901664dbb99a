// The customer and supplier reconciliation report (codes COC and COF): the journal entries of the
// customer (or supplier) accounts of the company, each debit set against the credit of the same
// document and amount, listed per account with the running balance and whether each item is
// reconciled. The same call serves as a data source (list mode): then no report is written and
// the listed entries come back as text.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/hresult.h"

class CContextoClientes;

struct PedidoConcClientes {
    std::string bArquivoTmp;            // the name of the report's files
    std::string bRazaoSocial;           // the company name the header shows
    uint16_t iDataInferiorPeriodo = 0;  // the first month read
    uint16_t iDataSuperiorPeriodo = 0;  // the period's end when the settings give no period
    uint16_t cTipo = 'C';               // low byte 'C' customers, else suppliers
    int32_t bConciliarPeriodoAnterior = 0;
    int32_t lSituacao = 0;  // 0 every item, 1 the reconciled, 2 the open ones
    int32_t bOrdemAlfabetica = 0;
    int32_t bOrdenarNumDocto = 0;
};

// `bRelatorio` names the report model (report mode) or is empty (list mode, which returns in it
// the next reconciliation number and one "month-year-position" line per listed item). The number
// of report lines written (0 in list mode, and 0 with nothing written when no reported account
// has an entry); or a failure: E_POINTER without `bRelatorio`, the context's failure when it was
// not initialised, the builder's, the suite's or the statement store's HRESULT, a complement
// file's failure, DISP_E_OVERFLOW for a sum out of range, E_OUTOFMEMORY.
HRESULT GeraRelatorioConcClientes(const CContextoClientes& contexto,
                                  const PedidoConcClientes& pedido, std::string* bRelatorio);
