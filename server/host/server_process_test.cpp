// The serving process with a slow business object: calls of different clients run in parallel, a
// client that vanishes in the middle of a call leaves the others served, a stop lets the running
// call finish, and the connection limits hold.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/registry.h"
#include "foundation/suite/servicos_falsos.h"
#include "foundation/test_support.h"
#include "server/host/rpc/activation.h"
#include "server/host/rpc/proxies.h"
#include "server/host/rpc/unix_stream.h"
#include "server/host/server_process.h"
#include "server/statements/tqcl_extrato.h"
#include "suite/instalacao_temporaria.h"

namespace {

using namespace std::chrono_literals;

// Le takes a second; when it starts it leaves the file "<socket>.le", for tests to know.
class ExtratoLento : public TQCL_Extrato {
  public:
    HRESULT Le(int32_t, tagREGEXT_BANPS*) override {
        std::ofstream(std::string(std::getenv("VOZ_RIVEDU_SOCKET")) + ".le");
        std::this_thread::sleep_for(1s);
        return S_OK;
    }
};

// A forked server process with ExtratoLento, on a socket of a temporary folder.
class ServidorLento : public ::testing::Test {
  protected:
    void SetUp() override {
        socket_ = UsaSocketTemporario(hives.Pasta());
        CRegistro empresa;
        ASSERT_EQ(empresa.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\EMP"),
                  ERROR_SUCCESS);
        ASSERT_EQ(empresa.GravaTexto("CL", hives.Pasta().Caminho()), ERROR_SUCCESS);
        servidor_ = fork();
        if (servidor_ == 0) {
            PreparaProcessoServidor();
            static rivedu::CatalogoImplementacoes catalogo;
            catalogo.extrato = [] { return std::make_unique<ExtratoLento>(); };
            _exit(ExecutaServidor(catalogo, Opcoes()));
        }
        for (int i = 0; i < 500 && !std::filesystem::exists(socket_); ++i) {
            std::this_thread::sleep_for(10ms);
        }
    }
    void TearDown() override {
        if (servidor_ > 0) {
            ::kill(servidor_, SIGTERM);
            waitpid(servidor_, nullptr, 0);
        }
        ::unsetenv("VOZ_RIVEDU_SOCKET");
    }
    virtual OpcoesServidor Opcoes() {
        OpcoesServidor opcoes;
        opcoes.esperaInicialSegundos = 10;
        return opcoes;
    }
    // Runs in the server's process before it serves.
    virtual void PreparaProcessoServidor() {}

    // A bare connection to the server's socket (-1 when it cannot connect).
    int ConexaoCrua() const { return rivedu::ConectaUnix(socket_); }

    HivesTemporarios hives;
    ServicosFalsos servicos{1, 2};
    std::string socket_;
    pid_t servidor_ = -1;
};

// Whether the server closed the connection within the bound (it sends nothing unasked).
bool FechadaPeloServidor(int fd, std::chrono::milliseconds limite) {
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    return ::poll(&p, 1, static_cast<int>(limite.count())) == 1 && ::read(fd, &c, 1) == 0;
}

// Whether Le started on the server within ten seconds (the marker ExtratoLento leaves).
bool LeComecou(const std::string& socket) {
    for (int i = 0; i < 1000 && !std::filesystem::exists(socket + ".le"); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    return std::filesystem::exists(socket + ".le");
}

// Creates a statement object and asks it something quick: the first failure, or S_OK.
HRESULT ChamadaRapida() {
    std::unique_ptr<ITQCL_Extrato> objeto;
    HRESULT hr = rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto);
    uint16_t n = 9;
    if (SUCCEEDED(hr)) {
        hr = objeto->Inicializa("EMP", 1, 1);
    }
    if (SUCCEEDED(hr)) {
        hr = objeto->BuscaQuantidadeFiliais(&n);
    }
    return hr;
}

TEST_F(ServidorLento, ChamadasDeClientesDiferentesCorremEmParalelo) {
    std::atomic<bool> lentoTerminou{false};
    std::thread lento([&] {
        std::unique_ptr<ITQCL_Extrato> objeto;
        ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto), S_OK);
        ASSERT_EQ(objeto->Inicializa("EMP", 1, 1), S_OK);
        tagREGEXT_BANPS e{};
        EXPECT_EQ(objeto->Le(1, &e), S_OK);
        lentoTerminou = true;
    });
    const bool comecou = LeComecou(socket_);
    EXPECT_TRUE(comecou) << "a chamada lenta não começou";
    if (comecou) {
        EXPECT_EQ(ChamadaRapida(), S_OK);
        EXPECT_FALSE(lentoTerminou) << "a chamada rápida esperou a lenta";
    }
    lento.join();
}

TEST_F(ServidorLento, ClienteQueSomeNoMeioDaChamadaNaoDerrubaOsOutros) {
    std::unique_ptr<ITQCL_Extrato> objeto;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto), S_OK);
    ASSERT_EQ(objeto->Inicializa("EMP", 1, 1), S_OK);
    const pid_t cliente = fork();
    if (cliente == 0) {
        // A fresh thread: the event loop inherited from the parent is not this process's own.
        std::thread([] {
            std::unique_ptr<ITQCL_Extrato> outro;
            if (rivedu::CriaInstancia(CLSID_TQCL_Extrato, &outro) == S_OK &&
                outro->Inicializa("EMP", 1, 1) == S_OK) {
                tagREGEXT_BANPS e{};
                outro->Le(1, &e);
            }
        }).join();
        _exit(0);
    }
    const bool comecou = LeComecou(socket_);
    ::kill(cliente, SIGKILL);
    waitpid(cliente, nullptr, 0);
    ASSERT_TRUE(comecou) << "a chamada do cliente que some não começou";
    // This Le starts after the vanished client's one: when it returns, the server has finished the
    // call whose client is gone.
    tagREGEXT_BANPS e{};
    EXPECT_EQ(objeto->Le(1, &e), S_OK);
    uint16_t n = 9;
    EXPECT_EQ(objeto->BuscaQuantidadeFiliais(&n), S_OK);
    EXPECT_EQ(n, 0);
}

}  // namespace

namespace {

TEST_F(ServidorLento, SigtermDeixaAChamadaEmCursoTerminarEEncerra) {
    std::unique_ptr<ITQCL_Extrato> objeto;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto), S_OK);
    ASSERT_EQ(objeto->Inicializa("EMP", 1, 1), S_OK);
    std::thread parada([this] {
        for (int i = 0; i < 1000 && !std::filesystem::exists(socket_ + ".le"); ++i) {
            std::this_thread::sleep_for(10ms);
        }
        ::kill(servidor_, SIGTERM);
    });
    tagREGEXT_BANPS e{};
    EXPECT_EQ(objeto->Le(1, &e), S_OK);
    parada.join();
    int estado = -1;
    ASSERT_EQ(waitpid(servidor_, &estado, 0), servidor_);
    servidor_ = -1;
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    EXPECT_FALSE(std::filesystem::exists(socket_));
    EXPECT_EQ(objeto->Le(1, &e), RPC_E_DISCONNECTED);
}

// Two connections a user at most, and one second without an object closes a connection.
class ServidorComLimites : public ServidorLento {
  protected:
    OpcoesServidor Opcoes() override {
        OpcoesServidor opcoes = ServidorLento::Opcoes();
        opcoes.conexoesPorUsuario = 2;
        opcoes.conexaoOciosaSegundos = 1;
        return opcoes;
    }
};

TEST_F(ServidorComLimites, ConexoesOciosasSaoFechadas) {
    const int primeira = ConexaoCrua();
    const int segunda = ConexaoCrua();
    ASSERT_GE(primeira, 0);
    ASSERT_GE(segunda, 0);
    EXPECT_TRUE(FechadaPeloServidor(primeira, 10s));
    EXPECT_TRUE(FechadaPeloServidor(segunda, 10s));
    for (int fd : {primeira, segunda}) {
        ::close(fd);
    }
    // A connection that holds an object stays, however long it waits between calls.
    std::unique_ptr<ITQCL_Extrato> objeto;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto), S_OK);
    ASSERT_EQ(objeto->Inicializa("EMP", 1, 1), S_OK);
    std::this_thread::sleep_for(2500ms);
    uint16_t n = 9;
    EXPECT_EQ(objeto->BuscaQuantidadeFiliais(&n), S_OK);
}

// A statement object on a connection of its own (activation shares one connection a thread);
// null when the server does not make one.
std::unique_ptr<ITQCL_Extrato> ObjetoEmConexaoPropria(const std::string& socket) {
    std::shared_ptr<rivedu::ConexaoCliente> conexao;
    if (rivedu::ConexaoCliente::Conecta(socket, &conexao) != S_OK) {
        return nullptr;
    }
    std::unique_ptr<ITQCL_Extrato> objeto;
    conexao->Chama([&](kj::WaitScope& espera) -> HRESULT {
        auto resposta = conexao->Fabrica().criaExtratoRequest().send().wait(espera);
        if (SUCCEEDED(resposta.getHr())) {
            objeto = std::make_unique<rivedu::ProxyExtrato>(conexao, resposta.getObjeto());
        }
        return resposta.getHr();
    });
    return objeto;
}

// Two connections at most, for one user or in all; connections left idle for the usual time.
struct Limite {
    const char* nome;
    int porUsuario;
    int total;
};

void PrintTo(const Limite& limite, std::ostream* saida) {
    *saida << limite.nome;
}

class ServidorNoLimite : public ServidorLento, public ::testing::WithParamInterface<Limite> {
  protected:
    OpcoesServidor Opcoes() override {
        OpcoesServidor opcoes = ServidorLento::Opcoes();
        opcoes.conexoesPorUsuario = GetParam().porUsuario;
        opcoes.conexoesTotal = GetParam().total;
        return opcoes;
    }
};

// Two connections that each hold an object fill the limit: a third one is closed long before the
// idle time could close it, and the first two go on serving.
TEST_P(ServidorNoLimite, TerceiraConexaoEhRecusadaEAsOutrasContinuam) {
    ASSERT_GT(Opcoes().conexaoOciosaSegundos, 5);
    const auto primeiro = ObjetoEmConexaoPropria(socket_);
    const auto segundo = ObjetoEmConexaoPropria(socket_);
    ASSERT_TRUE(primeiro && segundo);
    const int terceira = ConexaoCrua();
    ASSERT_GE(terceira, 0);
    EXPECT_TRUE(FechadaPeloServidor(terceira, 5s));
    ::close(terceira);
    for (ITQCL_Extrato* objeto : {primeiro.get(), segundo.get()}) {
        uint16_t n = 9;
        EXPECT_EQ(objeto->Inicializa("EMP", 1, 1), S_OK);
        EXPECT_EQ(objeto->BuscaQuantidadeFiliais(&n), S_OK);
    }
}

INSTANTIATE_TEST_SUITE_P(Limites, ServidorNoLimite,
                         ::testing::Values(Limite{"PorUsuario", 2, 512}, Limite{"Total", 128, 2}),
                         [](const ::testing::TestParamInfo<Limite>& caso) {
                             return std::string(caso.param.nome);
                         });

// Few descriptors: accepting fails for want of them while clients wait.
class ServidorSemDescritores : public ServidorLento {
  protected:
    void PreparaProcessoServidor() override {
        const auto abertos = std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator{});
        const auto maximo = static_cast<rlim_t>(abertos + 16);
        rlimit limite{maximo, maximo};
        ::setrlimit(RLIMIT_NOFILE, &limite);
    }
};

// Processor time the process has used, in clock ticks.
long TempoDeProcessador(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string campo;
    long total = 0;
    for (int i = 1; i <= 15 && stat >> campo; ++i) {
        if (i == 14 || i == 15) {
            total += std::stol(campo);
        }
    }
    return total;
}

TEST_F(ServidorSemDescritores, SemDescritoresEsperaEmVezDeGirarEVoltaAAtender) {
    std::vector<int> conexoes;
    for (int i = 0; i < 32; ++i) {
        if (const int fd = ConexaoCrua(); fd >= 0) {
            conexoes.push_back(fd);
        }
    }
    std::this_thread::sleep_for(200ms);
    const long antes = TempoDeProcessador(servidor_);
    std::this_thread::sleep_for(1s);
    const long gasto = TempoDeProcessador(servidor_) - antes;
    EXPECT_LT(gasto, sysconf(_SC_CLK_TCK) / 2) << "o servidor girou sem descritores";
    for (int fd : conexoes) {
        ::close(fd);
    }
    std::unique_ptr<ITQCL_Extrato> objeto;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto), S_OK);
    uint16_t n = 9;
    EXPECT_EQ(objeto->Inicializa("EMP", 1, 1), S_OK);
    EXPECT_EQ(objeto->BuscaQuantidadeFiliais(&n), S_OK);
}

}  // namespace
