// The treasury entries the treasury pending-items report (CBT) reads beyond the reconciliation
// query: those of a bank account in a date window (for its treasury balance), and its cheques
// written in the period that become available only after it.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/currency.h"
#include "foundation/suite/tesouraria.h"

// The account's entries (every branch, no forecasts) in the window of the date `seletor` names;
// S_OK or kSaldoTesourariaQuantidade, kSaldoTesourariaPonteiros, kSaldoTesourariaRegistros.
HRESULT LancamentosDaConta(ITreasury& tesouraria, uint16_t iConta, uint16_t desde, uint16_t ate,
                           char seletor, std::vector<tagREG_TESOURARIA_CONCILIACAO>* saida);

// The sum of the account's cheques written (posting date) from `iDataIni` to `iDataFin` by
// branch `iFilial` (0: any), still open on the money-out side and available only after
// `iDataFin`. `trocaDatas`: the company's treasury keeps the two dates exchanged.
HRESULT ChequesAPrazo(ITreasury& tesouraria, uint16_t iConta, uint16_t iFilial, uint16_t iDataIni,
                      uint16_t iDataFin, bool trocaDatas, CURRENCY* soma);
