// Proxies of the treasury's entries and of the items behind them, as suite_proxies.h says of every
// suite proxy. Record, number and text outputs are emptied before the call, as the services over a
// suite database empty them. A null record or text output gets E_POINTER; a null list travels as
// such (the server's object answers it). A record or list of the wrong size or a text that is not
// UTF-8 in an answer gets E_INVALIDARG. BuscaRegistrosLancamentos goes in calls of at most
// kMaiorLista entries; a query's pointers travel in one call, at most kMaiorListaPonteiros of them.
#pragma once

#include "foundation/suite/itens_tesouraria.h"
#include "foundation/suite/tesouraria.h"
#include "server/host/rpc/suite_proxies.h"

namespace rivedu {

class ProxySuiteTesouraria final : public ITreasury {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT BuscaComplementoLancamento(int32_t lPosicaoReg, uint16_t iMesAno,
                                       tagREG_TESOURARIA_CONCILIACAO* reg,
                                       std::string* bsComplemento) override;
    HRESULT BuscaQuantidadeLancamentos(REG_FILTRO_TESOURARIA filtro, const std::string& bsBancos,
                                       int32_t lReservado, int32_t* lQuantidade) override;
    HRESULT BuscaApenasPonteirosLancamentos(int32_t lQuantidade,
                                            REG_PONTEIRO_TESOURARIA* ponteiros) override;
    HRESULT BuscaRegistrosLancamentos(int32_t lQuantidade, const REG_PONTEIRO_TESOURARIA* ponteiros,
                                      tagREG_TESOURARIA_CONCILIACAO* registros) override;
    HRESULT GravaConciliacao(uint16_t iMesAno, int32_t lPosicaoReg, int32_t lMarca, int32_t lNumero,
                             int32_t lOrigem, char cLado, uint16_t iDataDisponibilidade) override;

  private:
    ObjetoSuiteRemoto<wire::SuiteTesouraria::Client> objeto_;
};

class ProxySuiteItensTesouraria final : public ITreasuryItems {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa, uint16_t iUsuario,
                       int32_t lNumeroSessao) override;
    HRESULT ReadItem(int32_t lChave, uint16_t iMesAno, REG_ITEM_TESOURARIA* item,
                     std::string* bsComplemento) override;
    HRESULT CountItems(uint16_t iMesAno, int32_t lPosicaoReg, uint16_t* n) override;
    HRESULT ReadItems(uint16_t n, REG_ITEM_TESOURARIA* itens) override;

  private:
    ObjetoSuiteRemoto<wire::SuiteItensTesouraria::Client> objeto_;
};

}  // namespace rivedu
