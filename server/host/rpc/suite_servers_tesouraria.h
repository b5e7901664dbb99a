// The server side of the treasury's entries and of the items behind them, as suite_servers.h says
// of every suite service. A list argument must hold exactly the count its call names (no more than
// one call carries: kMaiorListaPonteiros pointers, kMaiorLista records), and a null list travels
// as its bit in `nulos`; otherwise the call gets E_INVALIDARG.
#pragma once

#include <memory>

#include "foundation/suite/itens_tesouraria.h"
#include "foundation/suite/tesouraria.h"
#include "server/host/rpc/servers.h"

namespace rivedu {

class ServidorSuiteTesouraria final : public ServidorContado<wire::SuiteTesouraria::Server> {
  public:
    ServidorSuiteTesouraria(std::unique_ptr<ITreasury> impl, ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> buscaComplementoLancamento(
        BuscaComplementoLancamentoContext contexto) override;
    kj::Promise<void> buscaQuantidadeLancamentos(
        BuscaQuantidadeLancamentosContext contexto) override;
    kj::Promise<void> buscaApenasPonteirosLancamentos(
        BuscaApenasPonteirosLancamentosContext contexto) override;
    kj::Promise<void> buscaRegistrosLancamentos(BuscaRegistrosLancamentosContext contexto) override;
    kj::Promise<void> gravaConciliacao(GravaConciliacaoContext contexto) override;

  private:
    std::unique_ptr<ITreasury> impl_;
    bool inicializado_ = false;
};

class ServidorSuiteItensTesouraria final
    : public ServidorContado<wire::SuiteItensTesouraria::Server> {
  public:
    ServidorSuiteItensTesouraria(std::unique_ptr<ITreasuryItems> impl, ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> readItem(ReadItemContext contexto) override;
    kj::Promise<void> countItems(CountItemsContext contexto) override;
    kj::Promise<void> readItems(ReadItemsContext contexto) override;

  private:
    std::unique_ptr<ITreasuryItems> impl_;
    bool inicializado_ = false;
};

}  // namespace rivedu
