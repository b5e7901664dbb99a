// CConexaoPlano: the connection wrapper for the chart of accounts. An account's code is its
// cCodigo, its name cNome and its third text cCodigoReduzido.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/suite/plano_df.h"

class CConexaoPlano {
  public:
    // Creates and initialises the chart; the HRESULT (negative on failure).
    int Inicializa(const std::string& empresa, uint16_t iUsuario, int32_t lNumeroSessao,
                   char cModo = 'C', char cOpcao1 = '0', char cOpcao2 = '0');
    // 0 when the account was read, nonzero otherwise (the record is then zeroed).
    int Le(uint32_t lConta, REG_CONTA_PLANO& reg);
    // True when an account has that code; gives its number and record.
    bool Existe(const std::string& codigo, uint32_t* lConta, REG_CONTA_PLANO& reg);
    // The chart; null before a successful Inicializa. The connection keeps ownership.
    ITQDF_Plano* GetInterface() { return plano_.get(); }
    void Finaliza();

  private:
    std::unique_ptr<ITQDF_Plano> plano_;
};
