// The client side of the suite's user sessions, user server, journal complements and company list
// on the wire, as suite_proxies.h promises for every suite proxy: a desktop opens sessions in,
// logs its usage to, reads its users, journal complements and report models from, lists the
// companies of and takes the import locks of its office server's suite.
#pragma once

#include <memory>
#include <string>

#include "foundation/suite/complementos_lancamentos.h"
#include "foundation/suite/empresas_modulo.h"
#include "foundation/suite/sessao_usuario.h"
#include "foundation/suite/trava_empresa.h"
#include "foundation/suite/usuario.h"
#include "server/host/rpc/suite_proxies.h"
#include "server/host/typelib/modelos_instalacao.h"

namespace rivedu {

class ProxySuiteSessoes final : public IUserSessions {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa) override;
    HRESULT StartSession(uint16_t iUsuario, int32_t* lNumeroSessao) override;
    HRESULT EndSession(int32_t lNumeroSessao) override;
    HRESULT WriteUsageLog(REG_USO_SESSAO reg, int32_t lPosicao, int32_t* lPosicaoNova) override;

  private:
    ObjetoSuiteRemoto<wire::SuiteSessoes::Client> objeto_;
};

class ProxySuiteUsuario final : public ITQCN_Usuario {
  public:
    HRESULT Inicializa(REG_INICIALIZA_USUARIO reg) override;
    HRESULT ActiveBranches(uint16_t iUsuario, TABELA_FILIAIS& tabela) override;
    // A name that is not UTF-8 gives E_INVALIDARG.
    HRESULT ReadUser(uint16_t iUsuario, REG_USUARIO& usuario) override;

  private:
    ObjetoSuiteRemoto<wire::SuiteUsuario::Client> objeto_;
};

class ProxySuiteComplementos final : public IEntryComplements {
  public:
    HRESULT Inicializa(const std::string& bsEmpresa) override;
    HRESULT ReadComplement(uint16_t iMesAno, uint32_t lComplemento, std::string& texto) override;

  private:
    ObjetoSuiteRemoto<wire::SuiteComplementos::Client> objeto_;
};

// The server machine's companies; a name that is not UTF-8 gives E_INVALIDARG and no company.
class ProxyEmpresasModulo final : public IModuleCompanies {
  public:
    HRESULT ListCompanies(const std::string& modulo, std::vector<std::string>& empresas) override;
};

// The report models of the server's installation; a name that is not UTF-8 gives E_INVALIDARG
// and no model.
class ProxyModelosRelatorio final : public IReportModels {
  public:
    HRESULT ListModels(std::vector<std::string>& nomes) override;
    HRESULT ReadModel(const std::string& nome, std::string& bytes) override;
};

// The server's import lock of a company. Every lock of the process is taken, held and let go on
// one thread of its own, with that thread's connection, so that a lock may be used and destroyed
// on any thread (an import waits for its lock on another thread than the one that imports).
class ProxyTravaImportacao final : public ICompanyImportLock {
  public:
    ProxyTravaImportacao() = default;
    ~ProxyTravaImportacao() override;
    ProxyTravaImportacao(const ProxyTravaImportacao&) = delete;
    ProxyTravaImportacao& operator=(const ProxyTravaImportacao&) = delete;

    HRESULT TryLock(const std::string& empresa, std::string& quem) override;

  private:
    // Used on the locks' thread only.
    std::shared_ptr<ConexaoCliente> conexao_;
    std::unique_ptr<wire::TravaImportacao::Client> tomada_;
};

// Registers the proxies above in the factory (RegistraServicosSuiteRemotos).
void RegistraSessaoRemota(FabricaServicos& fabrica);

}  // namespace rivedu
