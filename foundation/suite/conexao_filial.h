// CConexaoFilial: the connection wrapper through which code reaches the branch server.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/suite/filial.h"

class CConexaoFilial {
  public:
    // Keeps the session; S_OK.
    int Inicializa(const std::string& empresa, uint16_t iUsuario, int32_t lNumeroSessao);
    // Creates and initialises the branch server; its HRESULT (negative on failure).
    int CriaServidor();
    // The server made by CriaServidor (created on first use); null when it cannot be made. The
    // connection keeps ownership.
    ITQCN_Filial* GetInterface();
    // 0 when the branch was read, nonzero otherwise (the record is then zeroed).
    int Le(uint16_t iFilial, REG_FILIAL& reg);
    // Releases the server.
    void Finaliza();

  private:
    std::string empresa_;
    uint16_t usuario_ = 0;
    int32_t sessao_ = 0;
    std::unique_ptr<ITQCN_Filial> servidor_;
};
