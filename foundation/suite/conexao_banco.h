// CConexaoBanco: the connection wrapper for the bank-account data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/suite/banco.h"

class CConexaoBanco {
  public:
    // The HRESULT of creating and initialising the service (negative on failure).
    int Inicializa(const std::string& empresa, uint16_t iUsuario, int32_t lNumeroSessao,
                   char cModo = 'C');
    // Bank code, agency and account number: 0 when found, nonzero otherwise.
    int Le(uint32_t lConta, _REG_BANCO_ps& reg);
    // The fields selected by `campos` (15: all, branches included); negative on failure.
    int LeEx(uint32_t lConta, uint32_t campos, _REG_BANCO_ps& reg);
    void Finaliza();

  private:
    std::unique_ptr<IBankAccounts> bancos_;
};
