// A real rivedu flooded by one user: messages started and never finished hold neither memory
// beyond the budget nor their connections, and a user at the connection limit gets in at once
// in place of their oldest connection that holds no object.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/test_support.h"
#include "server/host/rpc/activation.h"
#include "server/host/rpc/limites.h"
#include "server/host/rpc/message_guard.h"
#include "server/host/rpc/proxies.h"
#include "server/host/rpc/unix_stream.h"
#include "server/statements/tqcl_extrato.h"
#include "suite/instalacao_temporaria.h"

namespace {

using namespace std::chrono_literals;

// Whether the server closed the connection within the bound (what it says before, such as the
// RPC layer's farewell, is read and let go).
bool FechadaPeloServidor(int fd, std::chrono::milliseconds limite) {
    const auto fim = std::chrono::steady_clock::now() + limite;
    for (;;) {
        const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(
            fim - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::max<int64_t>(falta.count(), 0))) != 1) {
            return false;
        }
        char bytes[4096];
        if (::recv(fd, bytes, sizeof bytes, MSG_DONTWAIT) <= 0) {
            return true;
        }
    }
}

// The server's peak resident memory (VmHWM), in bytes.
uint64_t PicoDeMemoria(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string linha; std::getline(status, linha);) {
        if (linha.rfind("VmHWM:", 0) == 0) {
            return std::stoull(linha.substr(6)) * 1024;
        }
    }
    return 0;
}

// Sends as much of the bytes as the server takes, stopping when it closes the connection.
void Envia(int fd, const char* bytes, size_t tamanho) {
    while (tamanho > 0) {
        const ssize_t n = ::send(fd, bytes, tamanho, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        bytes += n;
        tamanho -= static_cast<size_t>(n);
    }
}

class RiveduInundado : public ::testing::Test {
  protected:
    void SetUp() override {
        socket_ = UsaSocketTemporario(hives.Pasta());
        std::string erro;
        ASSERT_EQ(InstalaComEmpresa(hives.Pasta(), "EMP1", VOZ_EMPRESA_TESTES, erro), S_OK) << erro;
        ASSERT_EQ(ExecutaPrograma(RIVEDU_PATH, {"-RegServer"}).codigo, 0);
        servidor_ = fork();
        if (servidor_ == 0) {
            ::execl(RIVEDU_PATH, RIVEDU_PATH, nullptr);
            _exit(127);
        }
        for (int i = 0; i < 500 && !std::filesystem::exists(socket_); ++i) {
            std::this_thread::sleep_for(10ms);
        }
    }
    void TearDown() override {
        for (int fd : conexoes_) {
            ::close(fd);
        }
        ::kill(servidor_, SIGTERM);
        waitpid(servidor_, nullptr, 0);
        ::unsetenv("VOZ_RIVEDU_SOCKET");
    }
    // A bare connection that blocks on writes.
    int Conexao() {
        // The server's queue of connections not yet accepted may be full for a moment.
        int fd = rivedu::ConectaUnix(socket_);
        for (int i = 0; fd < 0 && i < 500; ++i) {
            std::this_thread::sleep_for(10ms);
            fd = rivedu::ConectaUnix(socket_);
        }
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            conexoes_.push_back(fd);
        }
        return fd;
    }

    HivesTemporarios hives;
    std::string socket_;
    pid_t servidor_ = -1;
    std::vector<int> conexoes_;
};

TEST_F(RiveduInundado, MensagensQueNaoTerminamNaoPrendemMemoriaNemConexao) {
    // Four messages just under the largest one, each sent but for its last 8 bytes.
    const uint64_t palavras = rivedu::kLimiteMensagemPalavras - 1024;
    std::vector<char> mensagem(8 + palavras * 8 - 8, '\0');
    const uint32_t cabecalho[2] = {0, static_cast<uint32_t>(palavras)};
    std::memcpy(mensagem.data(), cabecalho, sizeof cabecalho);
    std::vector<int> fds;
    for (int i = 0; i < 4; ++i) {
        fds.push_back(Conexao());
        ASSERT_GE(fds.back(), 0);
    }
    std::vector<std::thread> envios;
    for (int fd : fds) {
        envios.emplace_back([&mensagem, fd] { Envia(fd, mensagem.data(), mensagem.size()); });
    }
    for (auto& envio : envios) {
        envio.join();
    }
    const uint64_t pico = PicoDeMemoria(servidor_);
    std::cout << "mensagens de " << mensagem.size() / (1024 * 1024)
              << " MiB; pico de memória do servidor: " << pico / (1024 * 1024) << " MiB\n";
    EXPECT_LT(pico, rivedu::kMemoriaMensagensIncompletas + 128ull * 1024 * 1024);
    for (int fd : fds) {
        EXPECT_TRUE(FechadaPeloServidor(fd, 20s)) << "conexão com mensagem incompleta mantida";
    }

    // The server goes on serving.
    std::unique_ptr<ITQCL_Extrato> objeto;
    ASSERT_EQ(rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto), S_OK);
    EXPECT_EQ(objeto->Inicializa("EMP1", 1, 1), S_OK);
}

TEST_F(RiveduInundado, UsuarioNoLimiteEntraNoLugarDaSuaConexaoMaisAntigaSemObjeto) {
    // As many silent connections as one user may hold.
    for (int i = 0; i < 128; ++i) {
        ASSERT_GE(Conexao(), 0);
    }
    std::this_thread::sleep_for(500ms);
    HRESULT criacao = E_FAIL;
    HRESULT inicializacao = E_FAIL;
    std::atomic<bool> solta{false};
    std::thread cliente([&] {
        std::unique_ptr<ITQCL_Extrato> objeto;
        criacao = rivedu::CriaInstancia(CLSID_TQCL_Extrato, &objeto);
        if (SUCCEEDED(criacao)) {
            inicializacao = objeto->Inicializa("EMP1", 1, 1);
        }
        // The object keeps the plain server alive until the checks are done.
        while (!solta) {
            std::this_thread::sleep_for(10ms);
        }
    });
    EXPECT_TRUE(FechadaPeloServidor(conexoes_.front(), 10s))
        << "a conexão mais antiga sem objeto não deu lugar à nova";
    // Only the oldest went.
    EXPECT_FALSE(FechadaPeloServidor(conexoes_[1], 0ms));
    solta = true;
    cliente.join();
    EXPECT_EQ(criacao, S_OK);
    EXPECT_EQ(inicializacao, S_OK);
}

}  // namespace
