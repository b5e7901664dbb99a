// The serving process with a slow business object: calls of different clients run in parallel,
// and a client that vanishes in the middle of a call leaves the others served.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/registry.h"
#include "foundation/suite/servicos_falsos.h"
#include "foundation/test_support.h"
#include "server/host/rpc/activation.h"
#include "server/host/rpc/proxies.h"
#include "server/host/server_process.h"
#include "server/statements/tqcl_extrato.h"

namespace {

using namespace std::chrono_literals;

// Le takes a second.
class ExtratoLento : public TQCL_Extrato {
  public:
    HRESULT Le(int32_t, tagREGEXT_BANPS*) override {
        std::this_thread::sleep_for(1s);
        return S_OK;
    }
};

class ServidorLento : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(hives.Pasta().Em("run"));
        std::filesystem::permissions(hives.Pasta().Em("run"), std::filesystem::perms::owner_all);
        socket_ = hives.Pasta().Em("run/rivedu.sock");
        CRegistro empresa;
        ASSERT_EQ(empresa.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\EMP"),
                  ERROR_SUCCESS);
        ASSERT_EQ(empresa.GravaTexto("CL", hives.Pasta().Caminho()), ERROR_SUCCESS);
        ::setenv("VOZ_RIVEDU_SOCKET", socket_.c_str(), 1);
        servidor_ = fork();
        if (servidor_ == 0) {
            static rivedu::CatalogoImplementacoes catalogo;
            catalogo.extrato = [] { return std::make_unique<ExtratoLento>(); };
            OpcoesServidor opcoes;
            opcoes.esperaInicialSegundos = 10;
            _exit(ExecutaServidor(catalogo, opcoes));
        }
        for (int i = 0; i < 500 && !std::filesystem::exists(socket_); ++i) {
            std::this_thread::sleep_for(10ms);
        }
    }
    void TearDown() override {
        ::kill(servidor_, SIGTERM);
        waitpid(servidor_, nullptr, 0);
        ::unsetenv("VOZ_RIVEDU_SOCKET");
    }

    HivesTemporarios hives;
    ServicosFalsos servicos{1, 2};
    std::string socket_;
    pid_t servidor_ = -1;
};

TEST_F(ServidorLento, ChamadasDeClientesDiferentesCorremEmParalelo) {
    std::atomic<bool> chamando{false};
    std::atomic<bool> lentoTerminou{false};
    std::thread lento([&] {
        std::unique_ptr<ITQCL_Extrato> objeto;
        ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto), S_OK);
        ASSERT_EQ(objeto->Inicializa("EMP", 1, 1), S_OK);
        chamando = true;
        tagREGEXT_BANPS e{};
        EXPECT_EQ(objeto->Le(1, &e), S_OK);
        lentoTerminou = true;
    });
    while (!chamando) {
        std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(100ms);
    {
        std::unique_ptr<ITQCL_Extrato> objeto;
        ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto), S_OK);
        ASSERT_EQ(objeto->Inicializa("EMP", 1, 1), S_OK);
        uint16_t n = 9;
        EXPECT_EQ(objeto->BuscaQuantidadeFiliais(&n), S_OK);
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
    std::this_thread::sleep_for(400ms);
    ::kill(cliente, SIGKILL);
    waitpid(cliente, nullptr, 0);
    uint16_t n = 9;
    EXPECT_EQ(objeto->BuscaQuantidadeFiliais(&n), S_OK);
    EXPECT_EQ(n, 0);
}

}  // namespace
