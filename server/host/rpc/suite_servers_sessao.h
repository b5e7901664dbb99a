// The server side of the suite's user sessions, user server and journal complements on the wire,
// as suite_servers.h promises for every suite object: E_UNEXPECTED to every call but Inicializa
// until an Inicializa succeeds, E_INVALIDARG to a company name that is not UTF-8 or a record of
// another size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/suite/complementos_lancamentos.h"
#include "foundation/suite/sessao_usuario.h"
#include "foundation/suite/usuario.h"
#include "server/host/rpc/servers.h"

namespace rivedu {

// The server machine's companies registered for the module: the only ones a desktop lists, locks
// and reads complements of.
HRESULT EmpresasDoServidor(const std::string& modulo, std::vector<std::string>& empresas);

class ServidorSuiteSessoes final : public ServidorContado<wire::SuiteSessoes::Server> {
  public:
    ServidorSuiteSessoes(std::unique_ptr<IUserSessions> impl, ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> startSession(StartSessionContext contexto) override;
    kj::Promise<void> endSession(EndSessionContext contexto) override;
    kj::Promise<void> writeUsageLog(WriteUsageLogContext contexto) override;

  private:
    std::unique_ptr<IUserSessions> impl_;
    bool inicializado_ = false;
};

class ServidorSuiteUsuario final : public ServidorContado<wire::SuiteUsuario::Server> {
  public:
    ServidorSuiteUsuario(std::unique_ptr<ITQCN_Usuario> impl, ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> activeBranches(ActiveBranchesContext contexto) override;
    kj::Promise<void> readUser(ReadUserContext contexto) override;

  private:
    std::unique_ptr<ITQCN_Usuario> impl_;
    bool inicializado_ = false;
};

// Only for a company the server lists (EmpresasDoServidor): SUITE_E_EMPRESA for another.
class ServidorSuiteComplementos final : public ServidorContado<wire::SuiteComplementos::Server> {
  public:
    ServidorSuiteComplementos(std::unique_ptr<IEntryComplements> impl, ContadorObjetos& contador)
        : ServidorContado(contador), impl_(std::move(impl)) {}

  protected:
    kj::Promise<void> inicializa(InicializaContext contexto) override;
    kj::Promise<void> readComplement(ReadComplementContext contexto) override;

  private:
    std::unique_ptr<IEntryComplements> impl_;
    bool inicializado_ = false;
};

}  // namespace rivedu
