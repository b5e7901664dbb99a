/*
 * Lists the company's bank accounts: it reads the account numbers from the chart of accounts, then
 * each account's bank record, and keeps its bank code, agency, account number and branches.
 */
#include "client/sessao/contas_suite.h"

#include "foundation/suite/conexao_banco.h"
#include "foundation/suite/conexao_plano.h"

HRESULT ContasDaSuite::ListaContas(std::vector<ContaBancaria>* contas) {
    // Cleared first, so any early failure returns an empty list.
    contas->clear();
    CConexaoPlano plano;
    if (int hr = plano.Inicializa(empresa_, usuario_, sessao_, 'C', '0', '0'); hr < 0) {
        return hr;
    }
    std::vector<int32_t> numeros;
    if (HRESULT hr = plano.GetInterface()->ListAccounts(2, "A", numeros); FAILED(hr)) {
        return hr;
    }
    CConexaoBanco bancos;
    if (int hr = bancos.Inicializa(empresa_, usuario_, sessao_, 'C'); hr < 0) {
        return hr;
    }
    for (int32_t numero : numeros) {
        _REG_BANCO_ps banco;
        if (bancos.LeEx(static_cast<uint32_t>(numero), 15, banco) < 0) {
            // An account whose bank record cannot be read is skipped, not reported as an error.
            continue;
        }
        contas->push_back({static_cast<uint32_t>(numero), banco.cCodigoBanco, banco.cAgencia,
                           banco.cNumeroConta, banco.filiais});
    }
    bancos.Finaliza();
    return S_OK;
}
