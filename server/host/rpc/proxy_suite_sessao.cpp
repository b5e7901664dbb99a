/*
 * Implements the session, user and complement proxies over objects created by the server's Suite,
 * plus proxies that call the Suite itself per request, and the registration of these with a
 * service factory. Proxies that hold an object first run Inicializa, which sends the creation
 * request filled by a lambda, then make blocking requests through objeto_.Chama.
 * ProxyEmpresasModulo and ProxyModelosRelatorio hold no object: ChamaSuite takes the thread's
 * connection, fetches the Suite and runs the request in one step. Outputs are cleared or preset
 * before each request, so a failed call leaves them in a known state.
 */
#include "server/host/rpc/suite_proxies_molde.h"
#include "server/host/rpc/suite_proxies_sessao.h"

namespace rivedu {

HRESULT ProxySuiteSessoes::Inicializa(const std::string& bsEmpresa) {
    return InicializaRemoto(
        objeto_, [](wire::Suite::Client& s) { return s.criaSessoesRequest().send(); },
        [&](auto& pedido) { pedido.setBsEmpresa(bsEmpresa); });
}

HRESULT ProxySuiteSessoes::StartSession(uint16_t iUsuario, int32_t* lNumeroSessao) {
    *lNumeroSessao = 0;
    return objeto_.Chama([&](wire::SuiteSessoes::Client& o, kj::WaitScope& espera) -> HRESULT {
        auto pedido = o.startSessionRequest();
        pedido.setIUsuario(iUsuario);
        auto resposta = pedido.send().wait(espera);
        *lNumeroSessao = resposta.getLNumeroSessao();
        return resposta.getHr();
    });
}

HRESULT ProxySuiteSessoes::EndSession(int32_t lNumeroSessao) {
    return objeto_.Chama([&](wire::SuiteSessoes::Client& o, kj::WaitScope& espera) -> HRESULT {
        auto pedido = o.endSessionRequest();
        pedido.setLNumeroSessao(lNumeroSessao);
        return pedido.send().wait(espera).getHr();
    });
}

HRESULT ProxySuiteSessoes::WriteUsageLog(REG_USO_SESSAO reg, int32_t lPosicao,
                                         int32_t* lPosicaoNova) {
    *lPosicaoNova = lPosicao;
    return objeto_.Chama([&](wire::SuiteSessoes::Client& o, kj::WaitScope& espera) -> HRESULT {
        auto pedido = o.writeUsageLogRequest();
        // The record goes as its raw bytes via BytesDe, as does the one in
        // ProxySuiteUsuario::Inicializa.
        pedido.setReg(BytesDe(reg));
        pedido.setLPosicao(lPosicao);
        auto resposta = pedido.send().wait(espera);
        *lPosicaoNova = resposta.getLPosicaoNova();
        return resposta.getHr();
    });
}

HRESULT ProxySuiteUsuario::Inicializa(REG_INICIALIZA_USUARIO reg) {
    return InicializaRemoto(
        objeto_, [](wire::Suite::Client& s) { return s.criaUsuarioRequest().send(); },
        [&](auto& pedido) { pedido.setReg(BytesDe(reg)); });
}

HRESULT ProxySuiteUsuario::ActiveBranches(uint16_t iUsuario, TABELA_FILIAIS& tabela) {
    // Every entry starts at 0 before RecebeRegistro fills the table from the answer.
    tabela.fill(0);
    return objeto_.Chama([&](wire::SuiteUsuario::Client& o, kj::WaitScope& espera) -> HRESULT {
        auto pedido = o.activeBranchesRequest();
        pedido.setIUsuario(iUsuario);
        auto resposta = pedido.send().wait(espera);
        return RecebeRegistro(resposta.getTabela(), resposta.getHr(), tabela);
    });
}

HRESULT ProxySuiteUsuario::ReadUser(uint16_t iUsuario, REG_USUARIO& usuario) {
    usuario = REG_USUARIO{};
    return objeto_.Chama([&](wire::SuiteUsuario::Client& o, kj::WaitScope& espera) -> HRESULT {
        auto pedido = o.readUserRequest();
        pedido.setIUsuario(iUsuario);
        auto resposta = pedido.send().wait(espera);
        // A name that LeTexto rejects ends the call with E_INVALIDARG before the supervisor flag
        // and accesses are read, so those keep their reset values.
        if (!LeTexto(resposta.getSNome(), &usuario.sNome)) {
            return E_INVALIDARG;
        }
        usuario.bSupervisor = resposta.getBSupervisor();
        for (uint16_t acesso : resposta.getAcessos()) {
            usuario.acessos.push_back(acesso);
        }
        return resposta.getHr();
    });
}

HRESULT ProxySuiteComplementos::Inicializa(const std::string& bsEmpresa) {
    return InicializaRemoto(
        objeto_, [](wire::Suite::Client& s) { return s.criaComplementosRequest().send(); },
        [&](auto& pedido) { pedido.setBsEmpresa(bsEmpresa); });
}

HRESULT ProxySuiteComplementos::ReadComplement(uint16_t iMesAno, uint32_t lComplemento,
                                               std::string& texto) {
    texto.clear();
    return objeto_.Chama([&](wire::SuiteComplementos::Client& o, kj::WaitScope& espera) -> HRESULT {
        auto pedido = o.readComplementRequest();
        pedido.setIMesAno(iMesAno);
        pedido.setLComplemento(lComplemento);
        auto resposta = pedido.send().wait(espera);
        texto = TextoDeBytes(resposta.getTexto());
        return resposta.getHr();
    });
}

namespace {

// Runs `chamada(suite, espera)` on the server's Suite through the thread's connection; the
// server-unavailable code when it cannot be reached or the connection breaks.
template <class Chamada>
HRESULT ChamaSuite(const Chamada& chamada) {
    const std::shared_ptr<ConexaoCliente> conexao = ConexaoDoServidor();
    if (!conexao) {
        return RPC_S_SERVER_UNAVAILABLE_HR;
    }
    const HRESULT hr = conexao->Chama([&](kj::WaitScope& espera) -> HRESULT {
        // The Suite capability is used straight from the unawaited suiteRequest promise, so
        // fetching it and the caller's request are sent as pipelined calls without waiting in
        // between.
        return chamada(conexao->Fabrica().suiteRequest().send().getSuite(), espera);
    });
    // A connection that drops during the call is reported as unavailable too, so callers see one
    // code for both cases.
    return hr == RPC_E_DISCONNECTED ? RPC_S_SERVER_UNAVAILABLE_HR : hr;
}

// Copies a list of names answered by the server; one that is not UTF-8 gives E_INVALIDARG and
// no name.
HRESULT RecebeNomes(capnp::List<capnp::Text>::Reader lista, HRESULT hr,
                    std::vector<std::string>& nomes) {
    for (capnp::Text::Reader nome : lista) {
        // The slot is added before LeTexto fills it, so a rejected name must clear the whole
        // vector rather than leave a half-read entry.
        if (!LeTexto(nome, &nomes.emplace_back())) {
            nomes.clear();
            return E_INVALIDARG;
        }
    }
    return hr;
}

}  // namespace

HRESULT ProxyEmpresasModulo::ListCompanies(const std::string& modulo,
                                           std::vector<std::string>& empresas) {
    // Cleared before the call so that, with no reachable server, the caller gets
    // RPC_S_SERVER_UNAVAILABLE_HR and an empty list.
    empresas.clear();
    return ChamaSuite([&](wire::Suite::Client suite, kj::WaitScope& espera) -> HRESULT {
        auto pedido = suite.empresasDoModuloRequest();
        pedido.setModulo(modulo);
        auto resposta = pedido.send().wait(espera);
        return RecebeNomes(resposta.getEmpresas(), resposta.getHr(), empresas);
    });
}

HRESULT ProxyModelosRelatorio::ListModels(std::vector<std::string>& nomes) {
    nomes.clear();
    return ChamaSuite([&](wire::Suite::Client suite, kj::WaitScope& espera) -> HRESULT {
        auto resposta = suite.listaModelosRequest().send().wait(espera);
        return RecebeNomes(resposta.getNomes(), resposta.getHr(), nomes);
    });
}

HRESULT ProxyModelosRelatorio::ReadModel(const std::string& nome, std::string& bytes) {
    // Emptied first; the model's data arrives as one byte string that replaces bytes whole.
    bytes.clear();
    return ChamaSuite([&](wire::Suite::Client suite, kj::WaitScope& espera) -> HRESULT {
        auto pedido = suite.leModeloRequest();
        pedido.setNome(nome);
        auto resposta = pedido.send().wait(espera);
        bytes = TextoDeBytes(resposta.getDados());
        return resposta.getHr();
    });
}

// Registers six interface-to-proxy mappings; RegistraServicosSuiteRemotos calls it once a remote
// server is registered.
void RegistraSessaoRemota(FabricaServicos& fabrica) {
    fabrica.Registra<IUserSessions, ProxySuiteSessoes>();
    fabrica.Registra<ITQCN_Usuario, ProxySuiteUsuario>();
    fabrica.Registra<IModuleCompanies, ProxyEmpresasModulo>();
    fabrica.Registra<IEntryComplements, ProxySuiteComplementos>();
    fabrica.Registra<IReportModels, ProxyModelosRelatorio>();
    fabrica.Registra<ICompanyImportLock, ProxyTravaImportacao>();
}

}  // namespace rivedu
