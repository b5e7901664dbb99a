// The description of a treasury entry as the reconciliation screen shows it: the first line of
// its history complement, or, when that is blank, the text of its standard history. The treasury
// and history servers are created on first use and kept; a server that cannot be reached gives
// blank descriptions rather than an error, as the screen does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/suite/conexao_historico.h"
#include "foundation/suite/tesouraria.h"

class DescricoesTesouraria {
  public:
    DescricoesTesouraria(std::string empresa, uint16_t usuario, int32_t sessao);
    ~DescricoesTesouraria();
    DescricoesTesouraria(const DescricoesTesouraria&) = delete;
    DescricoesTesouraria& operator=(const DescricoesTesouraria&) = delete;

    // UTF-8, without blanks around it.
    std::string Descricao(const tagREG_TESOURARIA_CONCILIACAO& t);

  private:
    std::string empresa_;
    uint16_t usuario_;
    int32_t sessao_;
    std::unique_ptr<ITreasury> tesouraria_;
    bool tesourariaFalhou_ = false;
    CConexaoHistorico historicos_;
    int historicosProntos_ = -1;  // -1 not tried, 0 failed, 1 ready
};
