// The server side of the suite's data services on the wire: the server machine's own services
// (made through its service factory, over its suite database) served to desktops that keep none.
// Each object answers E_UNEXPECTED to every call but Inicializa until an Inicializa succeeds,
// and E_INVALIDARG to a company name that is not UTF-8; it counts in the process's lifetime as
// the business objects do.
#pragma once

#include <memory>

#include "foundation/suite/banco.h"
#include "foundation/suite/filial.h"
#include "foundation/suite/plano_df.h"
#include "server/host/rpc/servers.h"

namespace rivedu {

class ServidorSuite final : public wire::Suite::Server {
  public:
    explicit ServidorSuite(ContadorObjetos& contador) : contador_(contador) {}

  protected:
    kj::Promise<void> criaFilial(CriaFilialContext contexto) override;
    kj::Promise<void> criaPlano(CriaPlanoContext contexto) override;
    kj::Promise<void> criaBancos(CriaBancosContext contexto) override;
    // In server_suite_cadastro.cpp and server_suite_tesouraria.cpp.
    kj::Promise<void> criaParametros(CriaParametrosContext contexto) override;
    kj::Promise<void> criaHistorico(CriaHistoricoContext contexto) override;
    kj::Promise<void> criaPermissaoHistorico(CriaPermissaoHistoricoContext contexto) override;
    kj::Promise<void> criaTesouraria(CriaTesourariaContext contexto) override;
    kj::Promise<void> criaItensTesouraria(CriaItensTesourariaContext contexto) override;
    // The user's sessions, the user server and the journal complements (suite_servers_sessao.h),
    // the company list, the companies' import locks and the installation's report models.
    kj::Promise<void> criaSessoes(CriaSessoesContext contexto) override;
    kj::Promise<void> criaUsuario(CriaUsuarioContext contexto) override;
    kj::Promise<void> empresasDoModulo(EmpresasDoModuloContext contexto) override;
    kj::Promise<void> travaImportacao(TravaImportacaoContext contexto) override;
    kj::Promise<void> criaComplementos(CriaComplementosContext contexto) override;
    kj::Promise<void> listaModelos(ListaModelosContext contexto) override;
    kj::Promise<void> leModelo(LeModeloContext contexto) override;

  private:
    ContadorObjetos& contador_;
};

class ServidorSuiteFilial final : public ServidorContado<wire::SuiteFilial::Server> {
  public:
    ServidorSuiteFilial(std::unique_ptr<ITQCN_Filial> impl, ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> readParameters(ReadParametersContext contexto) override;
    kj::Promise<void> countBranches(CountBranchesContext contexto) override;
    kj::Promise<void> le(LeContext contexto) override;
    kj::Promise<void> companyPeriod(CompanyPeriodContext contexto) override;

  private:
    std::unique_ptr<ITQCN_Filial> impl_;
    bool inicializado_ = false;
};

class ServidorSuitePlano final : public ServidorContado<wire::SuitePlano::Server> {
  public:
    ServidorSuitePlano(std::unique_ptr<ITQDF_Plano> impl, ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> le(LeContext contexto) override;
    kj::Promise<void> existe(ExisteContext contexto) override;
    kj::Promise<void> listAccounts(ListAccountsContext contexto) override;

  private:
    std::unique_ptr<ITQDF_Plano> impl_;
    bool inicializado_ = false;
};

class ServidorSuiteBancos final : public ServidorContado<wire::SuiteBancos::Server> {
  public:
    ServidorSuiteBancos(std::unique_ptr<IBankAccounts> impl, ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> le(LeContext contexto) override;

  private:
    std::unique_ptr<IBankAccounts> impl_;
    bool inicializado_ = false;
};

}  // namespace rivedu
