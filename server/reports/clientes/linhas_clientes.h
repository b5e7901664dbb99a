// The lines of a customer or supplier report, account by account in the order of the account list:
// each account with listed items gets a header ("Conta: " code and name), its previous balance and
// what its period settled of earlier items when not zero, its items with the running balance, and
// a totals line; an account with a previous balance but no listed item gets its header and
// balances only. Before every header but the first: a new page or a blank line, and a double rule,
// as the settings ask.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/hresult.h"
#include "foundation/suite/plano.h"
#include "foundation/suite/saldo_contabil.h"
#include "server/reports/clientes/cadastros_clientes.h"
#include "server/reports/clientes/complementos_diario.h"
#include "server/reports/clientes/contas_clientes.h"
#include "server/reports/clientes/itens_clientes.h"
#include "server/reports/clientes/liquidacao_clientes.h"
#include "server/reports/comum/linhas_texto.h"
#include "server/reports/comum/servicos_relatorio.h"

// What the lines are made of, besides the items and the accounts.
struct FontesLinhasClientes {
    const REG_CONFIGURACAO_CONCILIACAO& configuracao;
    const RegrasConcClientes& regras;
    const std::vector<std::string>& historicos;
    const std::vector<FilialRelatorio>& filiais;
    ITQCN_Plano& plano;
    ComplementosDoDiario& complementos;
    bool anoQuatroDigitos;
    // Per first classification digit: whether its accounts' amounts are shown negated (the
    // supplier report's credit-nature accounts).
    std::vector<bool> negadas;
};

class LinhasClientes {
  public:
    LinhasClientes(CMontaRelatorio& relatorio, FontesLinhasClientes fontes);

    // Writes every line. The builder's HRESULT, a complement file's failure, or DISP_E_OVERFLOW.
    HRESULT Escreve(const std::vector<ItemCliente>& itens, const ContasClientes& contas);
    // The number of lines written.
    int32_t Quantidade() const { return quantidade_; }

  private:
    HRESULT Linha(std::initializer_list<std::pair<int32_t, std::string>> valores);
    HRESULT AntesDoCabecalho();
    HRESULT Abertura(const ContaCliente& conta, bool comItens);
    HRESULT SoSaldos(const ContaCliente& conta);
    HRESULT Totais(CURRENCY debitos, CURRENCY creditos, CURRENCY saldo);
    HRESULT Item(const ItemCliente& item);
    HRESULT Descricao(const ItemCliente& item, std::string& descricao);
    const ContaLida& Conta(uint16_t iConta);
    // The amount as the account's lines use it.
    HRESULT ParaConta(const ContaCliente& conta, CURRENCY valor, CURRENCY* saida) const;
    std::string Data(uint16_t data) const;

    CMontaRelatorio& relatorio_;
    FontesLinhasClientes fontes_;
    LinhasDeTexto linhas_;
    int32_t quantidade_ = 0;
    std::map<uint16_t, ContaLida> nomes_;
    const ContaCliente* atual_ = nullptr;
    CURRENCY saldo_{};
    CURRENCY debitos_{};
    CURRENCY creditos_{};
};
