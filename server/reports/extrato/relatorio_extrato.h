// The statement report (code EXT): the live statement entries of one branch, bank account and
// period, one line each, in amount order (then date); when the model holds the running-balance
// column (107), in date order with the account's balance after each entry, starting from the
// statement balance at the start of the period. It changes nothing.
#pragma once

#include "server/reconciliation/conciliacao_base.h"
#include "server/reports/builder/monta_relatorio.h"
#include "server/reports/comum/pedido_relatorio.h"

// A negative HRESULT (kConciliaSemExtrato when the account has no statement for the branch, the
// builder's, the suite's or the statement store's), or the number of entries listed (0: nothing
// to print; the report is written all the same).
HRESULT GeraRelatorioExtrato(CConciliacaoBase& base, CMontaRelatorio& relatorio,
                             const PedidoRelatorio& pedido);
