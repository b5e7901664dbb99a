// The company's bank accounts as the suite registers them (the chart of accounts' bank accounts
// and their bank data), for the Febraban 240 import.
#pragma once

#include <string>

#include "client/importacao/contas_bancarias.h"

class ContasDaSuite final : public IContasBancarias {
  public:
    ContasDaSuite(std::string empresa, uint16_t usuario, int32_t sessao)
        : empresa_(std::move(empresa)), usuario_(usuario), sessao_(sessao) {}
    HRESULT ListaContas(std::vector<ContaBancaria>* contas) override;

  private:
    std::string empresa_;
    uint16_t usuario_;
    int32_t sessao_;
};
