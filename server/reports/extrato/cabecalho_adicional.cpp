/*
 * Builds the statement report's extra header line from the branch record and the account read from
 * the chart. It returns at the first failure to open either source or to read the branch.
 */
#include "server/reports/extrato/cabecalho_adicional.h"

#include <memory>

#include "foundation/suite/filial.h"
#include "server/reports/comum/servicos_relatorio.h"

HRESULT GetCabecalhoAdicional(const CCNSBase& sessao, uint16_t iFilial, uint16_t iConta,
                              std::string& texto) {
    std::unique_ptr<ITQCN_Filial> filiais;
    HRESULT hr = CriaEInicializa(filiais, [&](ITQCN_Filial& f) {
        return f.Inicializa(sessao.NomeEmpresa(), sessao.Usuario(), sessao.NumeroSessao());
    });
    REG_FILIAL filial{};
    if (SUCCEEDED(hr)) {
        hr = filiais->Le(iFilial, filial);
    }
    if (FAILED(hr)) {
        return hr;
    }
    std::unique_ptr<ITQCN_Plano> plano;
    if (hr = AbrePlano(sessao, plano); FAILED(hr)) {
        return hr;
    }
    ContaLida conta;
    // LeConta's result is not checked, so the header is built even when the account is not read.
    LeConta(*plano, iConta, conta);
    texto = "FILIAL: " + std::to_string(filial.iCodigo) + " " + TextoDoCampo(filial.cNome) +
            " CONTA: " + conta.codigo + " " + conta.nome;
    return S_OK;
}
