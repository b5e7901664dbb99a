// An office on loopback for tests: a server machine (its hive, the installation and the company's
// folders, rivedu as the service with the TCP endpoint) set up with vozrede, and this process as a
// desktop configured for it (with an installation of its own holding the same company, unless the
// fixture says otherwise) whose programs work over TLS.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/test_support.h"
#include "server/host/rpc/tcp_socket.h"
#include "suite/instalacao_temporaria.h"

inline constexpr const char* kEmpresa = "Empresa Demonstração";

// Whether the company's folder holds a statement file.
inline bool TemExtratos(const std::string& pasta) {
    std::error_code ec;
    for (const auto& arquivo : std::filesystem::recursive_directory_iterator(pasta, ec)) {
        if (arquivo.path().filename().string().starts_with("CLE")) {
            return true;
        }
    }
    return false;
}

class EscritorioEmRede : public ::testing::Test {
  protected:
    // Whether the desktop has an installation of its own with the same company.
    virtual bool DesktopInstalado() const { return true; }

    void SetUp() override {
        servidor_ = std::make_unique<HivesTemporarios>();
        const std::string socket = UsaSocketTemporario(servidor_->Pasta());
        ::setenv("VOZ_SYSTEMD_DIR", servidor_->Pasta().Em("systemd").c_str(), 1);
        Instala(*servidor_);
        ASSERT_EQ(ExecutaPrograma(RIVEDU_PATH, {"-Service"}).codigo, 0);
        const std::string pki = servidor_->Pasta().Em("pki");
        porta_ = PortaTcpLivre();
        for (const std::vector<std::string>& passo : {
                 std::vector<std::string>{"ac", "--pasta", pki},
                 {"servidor", "--pasta", pki, "--nome", "servidor1", "--endereco", "127.0.0.1",
                  "--porta", std::to_string(porta_), "--escuta", "127.0.0.1"},
                 {"desktop", "--pasta", pki, "--nome", "recepcao"},
             }) {
            const SaidaPrograma feito = ExecutaPrograma(VOZREDE_PATH, passo);
            ASSERT_EQ(feito.codigo, 0) << feito.texto;
        }
        IniciaServidor(socket);

        desktop_ = std::make_unique<HivesTemporarios>();
        ::setenv("VOZ_RIVEDU_SOCKET", desktop_->Pasta().Em("nenhum.sock").c_str(), 1);
        if (DesktopInstalado()) {
            Instala(*desktop_);
        }
        const SaidaPrograma configurado = ExecutaPrograma(
            VOZREDE_PATH,
            {"configura-desktop", "--servidor", "127.0.0.1", "--porta", std::to_string(porta_),
             "--ac", pki + "/ac.crt", "--certificado", pki + "/desktops/recepcao.crt", "--chave",
             pki + "/desktops/recepcao.key", "--destino", desktop_->Pasta().Em("rede")});
        ASSERT_EQ(configurado.codigo, 0) << configurado.texto;
    }
    void TearDown() override {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int estado = 0;
            ::waitpid(pid_, &estado, 0);
        }
        desktop_.reset();
        servidor_.reset();
        ::unsetenv("VOZ_RIVEDU_SOCKET");
        ::unsetenv("VOZ_SYSTEMD_DIR");
    }

    // The company's data, the same on both machines.
    virtual std::string Dados() const {
        return std::string(VOZ_SHARE_DIR) + "/exemplos/empresa-demo.json";
    }

    void Instala(const HivesTemporarios& hives) const {
        std::string erro;
        ASSERT_EQ(InstalaComEmpresa(hives.Pasta(), kEmpresa, Dados(), erro), S_OK) << erro;
        ASSERT_EQ(
            ExecutaPrograma(VOZSUITE_PATH, {"instalar", hives.Pasta().Em("instalacao")}).codigo, 0);
    }
    void IniciaServidor(const std::string& socket) {
        const std::string maquina = servidor_->Maquina();
        const std::string usuario = servidor_->Usuario();
        pid_ = IniciaRiveduComoServico(RIVEDU_PATH, {{"VOZ_REGISTRY_MACHINE", maquina},
                                                     {"VOZ_REGISTRY_USER", usuario},
                                                     {"VOZ_RIVEDU_SOCKET", socket}});
        for (int i = 0; i < 500; ++i) {
            if (const int fd =
                    rivedu::ConectaTcp("127.0.0.1", porta_, std::chrono::milliseconds(1000));
                fd >= 0) {
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "o servidor não atendeu na porta " << porta_;
    }
    SaidaPrograma Conciliacao(std::vector<std::string> args) {
        args.insert(args.begin() + 1, {"--empresa", kEmpresa});
        return ExecutaPrograma(CONCILIACAO_PATH, args);
    }
    // The statement of June 2010 the main job works on: branch 1, account 3.
    static std::vector<std::string> Junho() {
        return {"--filial", "1", "--conta", "3", "--inicio", "01/06/2010", "--fim", "30/06/2010"};
    }
    // `comando` with Junho()'s options.
    SaidaPrograma ConciliacaoDeJunho(const std::string& comando) {
        std::vector<std::string> args{comando};
        const std::vector<std::string> junho = Junho();
        args.insert(args.end(), junho.begin(), junho.end());
        return Conciliacao(args);
    }
    // conciliacao imports the sample statement of June into the company.
    void ImportaJunho() {
        const std::string arquivo = desktop_->Pasta().Em("extrato-exemplo.ofx");
        std::filesystem::copy_file(std::string(VOZ_SHARE_DIR) + "/exemplos/extrato-exemplo.ofx",
                                   arquivo);
        const SaidaPrograma importar =
            Conciliacao({"importar", "--leiaute", "OFX/OFC", "--arquivo", arquivo, "--inicio",
                         "01/06/2010", "--fim", "30/06/2010", "--filial", "1", "--conta", "3"});
        ASSERT_EQ(importar.codigo, 0) << importar.texto;
        EXPECT_NE(importar.texto.find("importadas: 12; recusadas: 0"), std::string::npos)
            << importar.texto;
    }
    // The desktop's main job up to the automatic reconciliation: imports June (ImportaJunho),
    // records the month's balances and reconciles it.
    void ImportaGravaSaldoEConcilia() {
        ASSERT_NO_FATAL_FAILURE(ImportaJunho());
        const SaidaPrograma saldo =
            Conciliacao({"saldo", "--filial", "1", "--conta", "3", "--mes", "06/2010", "--anterior",
                         "4.800,00", "--atual", "5.937,50"});
        ASSERT_EQ(saldo.codigo, 0) << saldo.texto;
        const SaidaPrograma automatica = ConciliacaoDeJunho("conciliar");
        ASSERT_EQ(automatica.codigo, 0) << automatica.texto;
        EXPECT_NE(automatica.texto.find("11 lançamento(s) conciliado(s) agora; 1 em aberto de 12"),
                  std::string::npos)
            << automatica.texto;
    }

    std::unique_ptr<HivesTemporarios> servidor_;
    std::unique_ptr<HivesTemporarios> desktop_;
    uint16_t porta_ = 0;
    pid_t pid_ = -1;
};
