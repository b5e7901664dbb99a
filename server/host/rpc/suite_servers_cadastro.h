// The server side of the company's parameters, its standard histories and the histories each user
// may not see, as suite_servers.h says of every suite service.
#pragma once

#include <memory>

#include "foundation/suite/historico.h"
#include "foundation/suite/parametros_empresa.h"
#include "foundation/suite/permissao_historico.h"
#include "server/host/rpc/servers.h"

namespace rivedu {

// Serves the company's parameters around an ICompanyParameters it owns, and hands the object
// counter to its ServidorContado base.
class ServidorSuiteParametros final : public ServidorContado<wire::SuiteParametros::Server> {
  public:
    // Takes ownership of the service CriaServicoSuite made through the factory.
    ServidorSuiteParametros(std::unique_ptr<ICompanyParameters> impl, ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> periodStart(PeriodStartContext contexto) override;
    kj::Promise<void> periodEnd(PeriodEndContext contexto) override;
    kj::Promise<void> refresh(RefreshContext contexto) override;
    kj::Promise<void> readCompany(ReadCompanyContext contexto) override;
    kj::Promise<void> fourDigitYear(FourDigitYearContext contexto) override;
    kj::Promise<void> permission(PermissionContext contexto) override;

  private:
    // Every call after inicializa is answered through this service, which lives as long as this
    // server object.
    std::unique_ptr<ICompanyParameters> impl_;
    // The shared Inicializa helper in suite_servers_molde.h sets this flag at the first successful
    // inicializa and never clears it; AtendeInicializado answers E_UNEXPECTED while it is false.
    bool inicializado_ = false;
};

// Serves standard histories around an owned ITQCN_Historico, built the same way as
// ServidorSuiteParametros.
class ServidorSuiteHistorico final : public ServidorContado<wire::SuiteHistorico::Server> {
  public:
    ServidorSuiteHistorico(std::unique_ptr<ITQCN_Historico> impl, ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> le(LeContext contexto) override;
    kj::Promise<void> getQuantidadeHistoricos(GetQuantidadeHistoricosContext contexto) override;
    kj::Promise<void> selectHistory(SelectHistoryContext contexto) override;
    kj::Promise<void> abreEspecial(AbreEspecialContext contexto) override;
    kj::Promise<void> leEspecial(LeEspecialContext contexto) override;
    kj::Promise<void> getNome(GetNomeContext contexto) override;
    kj::Promise<void> fechaEspecial(FechaEspecialContext contexto) override;

  private:
    // Owned service; it holds whatever the history calls leave open between calls, for the life of
    // this object.
    std::unique_ptr<ITQCN_Historico> impl_;
    bool inicializado_ = false;
};

// Serves the histories each user may not see, around an owned IHistoryPermissions.
class ServidorSuitePermissaoHistorico final
    : public ServidorContado<wire::SuitePermissaoHistorico::Server> {
  public:
    ServidorSuitePermissaoHistorico(std::unique_ptr<IHistoryPermissions> impl,
                                    ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    // E_INVALIDARG for more codes than one call carries (kMaiorLista).
    kj::Promise<void> restrictedHistories(RestrictedHistoriesContext contexto) override;

  private:
    std::unique_ptr<IHistoryPermissions> impl_;
    // Starts false, so restrictedHistories gets E_UNEXPECTED until an inicializa succeeds.
    bool inicializado_ = false;
};

}  // namespace rivedu
