#include "server/host/rpc/activation.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/program_launcher.h"
#include "foundation/registry.h"
#include "foundation/server_instance.h"
#include "server/host/rpc/endpoint.h"
#include "server/host/rpc/proxies.h"
#include "server/host/rpc/remote_server.h"
#include "server/host/rpc/suite_proxies.h"

extern char** environ;

namespace rivedu {

namespace {

// The connection this thread's objects share while it lives.
std::weak_ptr<ConexaoCliente>& ConexaoAtualDaThread() {
    thread_local std::weak_ptr<ConexaoCliente> atual;
    return atual;
}

std::shared_ptr<ConexaoCliente> ConexaoDaThread() {
    auto conexao = ConexaoAtualDaThread().lock();
    if (conexao && conexao->Ativa()) {
        return conexao;
    }
    // A desktop reaches its office's server; other machines the service when it runs and lets
    // this user in, otherwise the user's own server.
    if (const auto remoto = ServidorRemotoRegistrado()) {
        if (ConexaoCliente::ConectaTls(remoto->maquina, remoto->porta, &conexao) == S_OK) {
            ConexaoAtualDaThread() = conexao;
            return conexao;
        }
        return nullptr;
    }
    for (const std::string& socket : SocketsDoCliente()) {
        if (ConexaoCliente::Conecta(socket, &conexao) == S_OK) {
            ConexaoAtualDaThread() = conexao;
            return conexao;
        }
    }
    return nullptr;
}

// A server program started for a creation; its exit status once it has ended.
struct ProgramaIniciado {
    std::atomic<int> saida{-1};
};

// Starts the class's LocalServer32 in a session of its own, its output discarded.
HRESULT IniciaServidor(const CLSID& clsid, std::shared_ptr<ProgramaIniciado>* iniciado) {
    const std::string comando = LeTextoRegistro(
        HKEY_CLASSES_ROOT, "CLSID\\" + TextoGuid(clsid) + "\\LocalServer32", "", "");
    const auto palavras = SeparaLinhaComando(comando);
    if (palavras.empty()) {
        return REGDB_E_CLASSNOTREG;
    }
    std::vector<char*> argv;
    for (const auto& p : palavras) {
        argv.push_back(const_cast<char*>(p.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t atributos;
    posix_spawnattr_init(&atributos);
    posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int erro = posix_spawn(&pid, argv[0], &acoes, &atributos, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    posix_spawnattr_destroy(&atributos);
    if (erro != 0) {
        return CO_E_SERVER_EXEC_FAILURE;
    }
    auto estado = std::make_shared<ProgramaIniciado>();
    std::thread([pid, estado] {
        int status = 0;
        ::waitpid(pid, &status, 0);
        estado->saida = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }).detach();
    *iniciado = estado;
    return S_OK;
}

// How many servers one creation may start: each one that gives way to another server (ending with
// 0) while that other one is closing makes the creation start the next.
constexpr int kMaximoInicios = 10;

// The connection to the server just started, once it answers; none when it ended first or did not
// answer within two seconds (the creation's next attempt looks again).
std::shared_ptr<ConexaoCliente> EsperaServidor(const ProgramaIniciado& iniciado) {
    for (int i = 0; i < 200 && iniciado.saida < 0; ++i) {
        if (auto conexao = ConexaoDaThread()) {
            return conexao;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ConexaoDaThread();
}

template <class Interface, class Proxy, class Pedido>
HRESULT Ativa(const CLSID& clsid, Pedido pede, std::unique_ptr<Interface>* objeto) {
    std::shared_ptr<ProgramaIniciado> iniciado;
    int inicios = 0;
    const auto tentativa = [&](bool) -> HRESULT {
        auto conexao = ConexaoDaThread();
        if (!conexao && ServidorRemotoRegistrado()) {
            // The server is another machine's: nothing to start here, only to try again.
            return RPC_S_SERVER_UNAVAILABLE_HR;
        }
        if (!conexao) {
            if (iniciado && iniciado->saida > 0) {
                return CO_E_SERVER_EXEC_FAILURE;
            }
            if ((!iniciado || iniciado->saida == 0) && inicios < kMaximoInicios) {
                if (HRESULT hr = IniciaServidor(clsid, &iniciado); FAILED(hr)) {
                    return hr;
                }
                ++inicios;
            }
            conexao = EsperaServidor(*iniciado);
            if (!conexao) {
                return iniciado->saida > 0 ? CO_E_SERVER_EXEC_FAILURE : RPC_S_SERVER_UNAVAILABLE_HR;
            }
        }
        std::unique_ptr<Interface> criado;
        HRESULT hr = conexao->Chama([&](kj::WaitScope& espera) -> HRESULT {
            auto fabrica = conexao->Fabrica();
            auto resposta = pede(fabrica).wait(espera);
            if (SUCCEEDED(resposta.getHr())) {
                criado = std::make_unique<Proxy>(conexao, resposta.getObjeto());
            }
            return resposta.getHr();
        });
        // A server that went away, is closing or holds too many connections is unavailable, not
        // broken: the next attempt connects anew.
        if (hr == RPC_E_DISCONNECTED || hr == RPC_S_SERVER_UNAVAILABLE_HR) {
            ConexaoAtualDaThread().reset();
            hr = RPC_S_SERVER_UNAVAILABLE_HR;
        }
        if (SUCCEEDED(hr)) {
            *objeto = std::move(criado);
        }
        return hr;
    };
    return InstanciaServidor(clsid, tentativa, kInstanciaRegistraEvento | kInstanciaAguarda);
}

}  // namespace

std::shared_ptr<ConexaoCliente> ConexaoDoServidor() {
    return ConexaoDaThread();
}

std::optional<CLSID> ClasseDoProgId(std::string_view progId) {
    const std::string registrado =
        LeTextoRegistro(HKEY_CLASSES_ROOT, std::string(progId) + "\\CLSID", "", "");
    if (auto clsid = GuidDeTexto(registrado)) {
        return clsid;
    }
    for (const auto& classe : kClassesServidor) {
        if (MesmoNome(classe.progId, progId) || MesmoNome(classe.progIdIndependente, progId)) {
            return classe.clsid;
        }
    }
    return std::nullopt;
}

HRESULT CriaInstancia(const CLSID& clsid, std::unique_ptr<ITQCL_Conciliacao>* objeto) {
    if (clsid != CLSID_TQCL_Conciliacao) {
        return E_NOINTERFACE;
    }
    return Ativa<ITQCL_Conciliacao, ProxyConciliacao>(
        clsid, [](wire::Fabrica::Client& f) { return f.criaConciliacaoRequest().send(); }, objeto);
}

HRESULT CriaInstancia(const CLSID& clsid, std::unique_ptr<ITQCL_PropriedadesCBN>* objeto) {
    if (clsid != CLSID_TQCL_PropriedadesCBN) {
        return E_NOINTERFACE;
    }
    return Ativa<ITQCL_PropriedadesCBN, ProxyPropriedadesCBN>(
        clsid, [](wire::Fabrica::Client& f) { return f.criaPropriedadesCBNRequest().send(); },
        objeto);
}

HRESULT CriaInstancia(const CLSID& clsid, std::unique_ptr<ITQCL_Extrato>* objeto) {
    if (clsid != CLSID_TQCL_Extrato) {
        return E_NOINTERFACE;
    }
    return Ativa<ITQCL_Extrato, ProxyExtrato>(
        clsid, [](wire::Fabrica::Client& f) { return f.criaExtratoRequest().send(); }, objeto);
}

HRESULT CriaInstancia(const CLSID& clsid, std::unique_ptr<ITQCL_ImportacaoCBN>* objeto) {
    if (clsid != CLSID_TQCL_ImportacaoCBN) {
        return E_NOINTERFACE;
    }
    return Ativa<ITQCL_ImportacaoCBN, ProxyImportacaoCBN>(
        clsid, [](wire::Fabrica::Client& f) { return f.criaImportacaoCBNRequest().send(); },
        objeto);
}

HRESULT CriaInstancia(const CLSID& clsid, std::unique_ptr<ITQCL_Mestre>* objeto) {
    if (clsid != CLSID_TQCL_Mestre) {
        return E_NOINTERFACE;
    }
    return Ativa<ITQCL_Mestre, ProxyMestre>(
        clsid, [](wire::Fabrica::Client& f) { return f.criaMestreRequest().send(); }, objeto);
}

}  // namespace rivedu
