// How a customer or supplier report settles its items, account by account: links already made by
// the bank reconciliation; a debit paired with a credit of the same key and amount; the open items
// of one key that sum to zero; on request, the items up to each point where the account's balance
// comes to zero. Then the listing order and which items are listed.
//
// An item's signed amount is its value for a debit ('D') and minus its value for a credit ('C').
// Every sum is checked: DISP_E_OVERFLOW when one leaves CURRENCY's range.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/hresult.h"
#include "server/reports/clientes/contas_clientes.h"
#include "server/reports/clientes/itens_clientes.h"

struct RegrasConcClientes {
    uint16_t inicio = 0;           // the first day of the period
    bool periodoAnterior = false;  // items dated before the period take part and are listed
    bool exigeDocumento = false;   // only items with a key are paired
    bool liquidaPorSaldo = false;
    bool ordemDocumento = false;  // order by document number instead of date
    int32_t situacao = 0;         // list 0 every item, 1 the reconciled, 2 the open ones

    bool Anterior(const ItemCliente& item) const;
    bool Listado(const ItemCliente& item) const;
};

// Marks reconciled the items the links name: `vinculos` is BuscaConcCN's text, a number line and
// then one "month-year-position" line per linked entry. Gives that first number.
int32_t MarcaVinculados(std::string_view vinculos, std::vector<ItemCliente>& itens);

// Pairing and then settlement by document, in the order of account, key, amount, side (debits
// first), then document number or date. A pair or a settled run that joins items of the period
// with earlier ones adds the period's part to the account's `conciliadoAnterior`.
HRESULT LiquidaPorDocumento(std::vector<ItemCliente>& itens, ContasClientes& contas,
                            const RegrasConcClientes& regras);

// Puts the items in listing order (account list order, then document number or date, then date
// and position) and closes the items dated before the period: each becomes reconciled and enters
// its account's previous balance — unless it is listed on a line of its own and no item of the
// period settled it, so that it counts once.
HRESULT OrdenaParaListagem(std::vector<ItemCliente>& itens, ContasClientes& contas,
                           const RegrasConcClientes& regras);

// Settlement by balance over the listed items in listing order: from the balance each account's
// lines start at, every run of items after which the balance is zero becomes reconciled, and the
// account is marked as settled.
HRESULT LiquidaPorSaldo(std::vector<ItemCliente>& itens, ContasClientes& contas,
                        const RegrasConcClientes& regras);

// The item's signed amount.
HRESULT ValorComSinal(const ItemCliente& item, CURRENCY* valor);
