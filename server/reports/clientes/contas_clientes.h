// The accounts a customer or supplier report covers: those of the settings' groups (an analytic
// or synthetic account named there counts as itself), or every account when no group is named;
// each account once, in the order the chart gives them (alphabetically within each group on
// request), with its previous balance starting at the sum of its opening balances in the branches
// the user may see.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/currency.h"
#include "foundation/hresult.h"
#include "foundation/suite/plano.h"
#include "foundation/suite/saldo_contabil.h"

class CContextoClientes;

struct ContaCliente {
    uint16_t iConta = 0;
    std::string codigo;  // UTF-8: the reduced code, or the account's code when it has none
    std::string nome;    // UTF-8
    char digito = 0;     // the first character of the classification
    CURRENCY saldoAnterior{};
    CURRENCY conciliadoAnterior{};  // what the period's items settled of earlier items
    bool saldoLiquidado = false;    // the balance came to zero in the settlement by balance
};

struct ContasClientes {
    std::vector<ContaCliente> lista;
    // Per account number: its place in `lista` plus 1; 0 for an account not reported.
    std::vector<uint16_t> ordem = std::vector<uint16_t>(65536, 0);

    ContaCliente* Conta(uint16_t iConta) {
        return ordem[iConta] == 0 ? nullptr : &lista[ordem[iConta] - 1u];
    }
};

// Selects the accounts through the chart. The chart's HRESULT when a query fails.
HRESULT SelecionaContas(ITQCN_Plano& plano, const REG_CONFIGURACAO_CONCILIACAO& configuracao,
                        bool alfabetica, ContasClientes& contas);

// Adds the opening balances of the user's visible branches to the previous balances: the
// opening-balance server's HRESULT when it cannot be created or opened, DISP_E_OVERFLOW when a
// sum leaves CURRENCY's range.
HRESULT SomaSaldosIniciais(const CContextoClientes& contexto, ContasClientes& contas);
