// CConexaoHistorico: the connection wrapper for the standard histories.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/suite/historico.h"

class CConexaoHistorico {
  public:
    // The HRESULT of creating and initialising the history server (negative on failure).
    int Inicializa(const std::string& empresa, uint16_t iUsuario, int32_t lNumeroSessao);
    // 0 when the history was read, nonzero otherwise (the record is then zeroed).
    int Le(uint16_t iHistorico, REG_HISTORICO& reg);
    void Finaliza();

  private:
    std::unique_ptr<ITQCN_Historico> historicos_;
};
