// The treasury balance of a bank account at the start of a period and at its end: the account's
// opening treasury balance (bank-account server) moved by the treasury's money in and money out of
// the account, every branch, by availability date, from the date of that balance on.
#pragma once

#include <cstdint>
#include <string>

#include "server/host/typelib/report_errors.h"
#include "server/statements/extrato_base.h"

// Through the treasury connection of `loja` (which must have one). `sNomeEmpresa`: the company
// name as shown, which names the company whose treasury exchanges posting and availability
// dates. Money entering the account before `iDataIni` counts in both balances, from `iDataIni`
// to `iDataFin` in the final one only; money leaving it likewise, subtracted. S_OK, a
// kSaldoTesouraria* code of report_errors.h, or DISP_E_OVERFLOW for a balance out of range.
HRESULT GetSaldoConta(CExtratoBase& loja, uint16_t iConta, uint16_t iDataIni, uint16_t iDataFin,
                      CURRENCY* vSaldoInicial, CURRENCY* vSaldoFinal,
                      const std::string& sNomeEmpresa);
