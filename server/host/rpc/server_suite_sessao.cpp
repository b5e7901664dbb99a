/*
 * Adds the session, user and complement services to the ServidorSuite factory, plus a lookup of
 * companies by module. EmpresasDoServidor creates an IModuleCompanies service and asks it for the
 * companies of a module. empresasDoModulo exposes that lookup over RPC, and the complements
 * service uses it to check the company before initializing. Sessions and users follow the usual
 * rule: methods other than inicializa answer E_UNEXPECTED until an inicializa succeeds.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/suite/empresas_modulo.h"
#include "server/host/rpc/suite_servers_molde.h"
#include "server/host/rpc/suite_servers.h"
#include "server/host/rpc/suite_servers_sessao.h"

namespace rivedu {

kj::Promise<void> ServidorSuite::criaSessoes(CriaSessoesContext contexto) {
    return CriaServicoSuite<ServidorSuiteSessoes, IUserSessions>(contexto, contador_);
}

kj::Promise<void> ServidorSuite::criaUsuario(CriaUsuarioContext contexto) {
    return CriaServicoSuite<ServidorSuiteUsuario, ITQCN_Usuario>(contexto, contador_);
}

HRESULT EmpresasDoServidor(const std::string& modulo, std::vector<std::string>& empresas) {
    // Cleared first, so when service creation fails the caller gets an empty list instead of stale
    // entries.
    empresas.clear();
    std::unique_ptr<IModuleCompanies> lista;
    HRESULT hr = CriaServico(lista);
    if (SUCCEEDED(hr)) {
        hr = lista->ListCompanies(modulo, empresas);
    }
    return hr;
}

kj::Promise<void> ServidorSuite::criaComplementos(CriaComplementosContext contexto) {
    return CriaServicoSuite<ServidorSuiteComplementos, IEntryComplements>(contexto, contador_);
}

kj::Promise<void> ServidorSuite::empresasDoModulo(EmpresasDoModuloContext contexto) {
    std::string modulo;
    if (!LeTexto(contexto.getParams().getModulo(), &modulo)) {
        return Responde(contexto, E_INVALIDARG);
    }
    std::vector<std::string> empresas;
    const HRESULT hr = EmpresasDoServidor(modulo, empresas);
    auto r = contexto.getResults();
    r.setHr(hr);
    // Companies are returned even on failure; the list is empty if the service could not be
    // created.
    DevolveNomes(std::move(empresas), [&](unsigned n) { return r.initEmpresas(n); });
    return kj::READY_NOW;
}

kj::Promise<void> ServidorSuiteSessoes::inicializa(InicializaContext contexto) {
    return Inicializa(contexto, inicializado_,
                      [&](const std::string& empresa, auto) { return impl_->Inicializa(empresa); });
}

kj::Promise<void> ServidorSuiteSessoes::startSession(StartSessionContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    int32_t sessao = 0;
    // sessao starts at zero and is sent back whatever hr is.
    const HRESULT hr = impl_->StartSession(contexto.getParams().getIUsuario(), &sessao);
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setLNumeroSessao(sessao);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorSuiteSessoes::endSession(EndSessionContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    return Responde(contexto, impl_->EndSession(contexto.getParams().getLNumeroSessao()));
}

kj::Promise<void> ServidorSuiteSessoes::writeUsageLog(WriteUsageLogContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    REG_USO_SESSAO reg{};
    if (!LeRegistro(p.getReg(), &reg)) {
        return Responde(contexto, E_INVALIDARG);
    }
    int32_t nova = 0;
    // lPosicao goes in, and the position impl_ reports comes back as lPosicaoNova, which stays 0
    // unless impl_ sets it.
    const HRESULT hr = impl_->WriteUsageLog(reg, p.getLPosicao(), &nova);
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setLPosicaoNova(nova);
    return kj::READY_NOW;
}

kj::Promise<void> ServidorSuiteUsuario::inicializa(InicializaContext contexto) {
    // Unlike the other services, this one does not use the Inicializa helper. It decodes a whole
    // record and keeps inicializado_ sticky itself, so a later failed call does not clear it.
    REG_INICIALIZA_USUARIO reg{};
    if (!LeRegistro(contexto.getParams().getReg(), &reg)) {
        return Responde(contexto, E_INVALIDARG);
    }
    const HRESULT hr = impl_->Inicializa(reg);
    inicializado_ = inicializado_ || SUCCEEDED(hr);
    return Responde(contexto, hr);
}

kj::Promise<void> ServidorSuiteUsuario::activeBranches(ActiveBranchesContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    TABELA_FILIAIS tabela{};
    const HRESULT hr = impl_->ActiveBranches(contexto.getParams().getIUsuario(), tabela);
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setTabela(BytesDe(tabela));
    return kj::READY_NOW;
}

kj::Promise<void> ServidorSuiteUsuario::readUser(ReadUserContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    REG_USUARIO usuario;
    const HRESULT hr = impl_->ReadUser(contexto.getParams().getIUsuario(), usuario);
    auto r = contexto.getResults();
    r.setHr(hr);
    // Only sNome, bSupervisor and the acessos list are sent back.
    r.setSNome(usuario.sNome);
    r.setBSupervisor(usuario.bSupervisor);
    // The access list is sized from usuario.acessos, and the entries are copied one by one.
    auto acessos = r.initAcessos(static_cast<unsigned>(usuario.acessos.size()));
    for (unsigned i = 0; i < acessos.size(); ++i) {
        acessos.set(i, usuario.acessos[i]);
    }
    return kj::READY_NOW;
}

kj::Promise<void> ServidorSuiteComplementos::inicializa(InicializaContext contexto) {
    return Inicializa(contexto, inicializado_, [&](const std::string& empresa, auto) {
        std::vector<std::string> empresas;
        // The company must be listed for the "CL" module. If the lookup itself fails, its HRESULT
        // is returned as is and impl_ is not initialized.
        if (const HRESULT hr = EmpresasDoServidor("CL", empresas); FAILED(hr)) {
            return hr;
        }
        // This is an exact string match, and a company missing from the list yields
        // SUITE_E_EMPRESA. For example, a list of {"A","B"} rejects "C" without calling impl_.
        if (std::find(empresas.begin(), empresas.end(), empresa) == empresas.end()) {
            return SUITE_E_EMPRESA;
        }
        return impl_->Inicializa(empresa);
    });
}

kj::Promise<void> ServidorSuiteComplementos::readComplement(ReadComplementContext contexto) {
    if (!inicializado_) {
        return Responde(contexto, E_UNEXPECTED);
    }
    auto p = contexto.getParams();
    std::string texto;
    // The month-year and the complement number go straight to impl_, and the text comes back as
    // bytes.
    const HRESULT hr = impl_->ReadComplement(p.getIMesAno(), p.getLComplemento(), texto);
    auto r = contexto.getResults();
    r.setHr(hr);
    r.setTexto(BytesDeTexto(texto));
    return kj::READY_NOW;
}

}  // namespace rivedu
