// The unit file "-Service" writes, read back from a temporary systemd folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "foundation/registry.h"
#include "foundation/test_support.h"
#include "server/host/registration.h"
#include "server/host/service_unit.h"

namespace {

// Runs each test on temporary hives, with VOZ_SYSTEMD_DIR pointing the unit file into the
// temporary "systemd" folder. It reads the unit back as rivedu.service.
class UnidadeServico : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VOZ_SYSTEMD_DIR", hives.Pasta().Em("systemd").c_str(), 1);
        Grava("", "Relatorios", hives.Pasta().Em("instalacao/Relatorios"));
        // The final "/" here checks normalization: the unit must name ".../instalacao/Cadastros"
        // without it.
        Grava("", "Cadastros", hives.Pasta().Em("instalacao/Cadastros/"));
        // Mensagens is registered but is not a folder the service writes, so no ReadWritePaths
        // line may name it.
        Grava("", "Mensagens", hives.Pasta().Em("instalacao/Mensagens"));
    }
    void TearDown() override { ::unsetenv("VOZ_SYSTEMD_DIR"); }
    // With an empty chave, the value goes straight under SOFTWARE\VO Zerovire.
    void Grava(const std::string& chave, const std::string& nome, const std::string& valor) {
        CRegistro reg;
        ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\" + chave), ERROR_SUCCESS);
        ASSERT_EQ(reg.GravaTexto(nome, valor), ERROR_SUCCESS);
    }
    // The lines of the unit that start with the directive's name and "=".
    std::vector<std::string> Linhas(const std::string& diretiva) const {
        // Returns every matching line in file order, so comparing with a one-element vector also
        // proves the directive appears once.
        std::istringstream unidade(LeArquivo(hives.Pasta().Em("systemd/rivedu.service")));
        std::vector<std::string> linhas;
        for (std::string linha; std::getline(unidade, linha);) {
            if (linha.starts_with(diretiva + "=")) {
                linhas.push_back(linha.substr(diretiva.size() + 1));
            }
        }
        return linhas;
    }

    HivesTemporarios hives;
};

TEST_F(UnidadeServico, UsuarioProprioEProtecoes) {
    std::string erro;
    ASSERT_EQ(RegistraServidor("/opt/vozerovire/bin/rivedu", true, &erro), ERROR_SUCCESS) << erro;
    const struct {
        const char* diretiva;
        const char* valor;
    } esperadas[] = {
        {"ExecStart", "/opt/vozerovire/bin/rivedu"},
        {"User", "vozerovire"},
        {"Group", "vozerovire"},
        {"UMask", "0007"},
        {"RuntimeDirectory", "vozerovire"},
        {"RuntimeDirectoryMode", "0750"},
        {"NoNewPrivileges", "yes"},
        {"ProtectSystem", "strict"},
        {"PrivateTmp", "yes"},
        {"RestrictAddressFamilies", "AF_UNIX"},
    };
    // RestrictAddressFamilies is AF_UNIX alone because this test registers no network port.
    for (const auto& e : esperadas) {
        EXPECT_EQ(Linhas(e.diretiva), std::vector<std::string>{e.valor}) << e.diretiva;
    }
    // Expected unquoted, which holds only while the temporary hive path has no blank, quote or
    // backslash.
    EXPECT_EQ(Linhas("Environment"),
              std::vector<std::string>{"VOZ_REGISTRY_MACHINE=" + hives.Maquina()});
}

TEST_F(UnidadeServico, ComPortaDeRedeOServicoUsaTcp) {
    CRegistro rede;
    ASSERT_EQ(rede.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Rede"), ERROR_SUCCESS);
    // A non-zero port under Rede makes the unit allow IPv4 and IPv6 sockets as well.
    ASSERT_EQ(rede.GravaNumero("Porta", 6310), ERROR_SUCCESS);
    std::string erro;
    ASSERT_EQ(RegistraServidor("/opt/vozerovire/bin/rivedu", true, &erro), ERROR_SUCCESS) << erro;
    EXPECT_EQ(Linhas("RestrictAddressFamilies"),
              std::vector<std::string>{"AF_UNIX AF_INET AF_INET6"});
}

// Trace of the expected list. The hive folder is the temporary root, then Relatorios and
// Cadastros. EMP1's CL loses its "/". EMP1's CN is not read. EMP1's DF is quoted with "%%" and
// escaped quotes. EMP2's CL duplicates EMP1's and is dropped. The relative DF and the tab and
// newline paths of EMP3 and EMP4 are dropped.
TEST_F(UnidadeServico, GravaSoNasPastasDaInstalacaoEDasEmpresas) {
    Grava("Empresas\\EMP1", "CL", hives.Pasta().Em("dados/emp1/"));
    Grava("Empresas\\EMP1", "CN", hives.Pasta().Em("contabil/emp1"));
    Grava("Empresas\\EMP1", "DF", "/srv/financeiro 100%/\"comum\"");
    Grava("Empresas\\EMP2", "CL", hives.Pasta().Em("dados/emp1"));
    Grava("Empresas\\EMP2", "DF", "relativa/df");
    Grava("Empresas\\EMP3", "CL", "/srv/com\ttabulação");
    Grava("Empresas\\EMP4", "CL", "/srv/com\nquebra");
    std::string erro;
    // A program path with a blank must come out quoted in ExecStart.
    ASSERT_EQ(RegistraServidor("/opt/voz erovire/rivedu", true, &erro), ERROR_SUCCESS) << erro;
    const std::string raiz = hives.Pasta().Caminho();
    EXPECT_EQ(Linhas("ReadWritePaths"), (std::vector<std::string>{
                                            "-" + raiz,
                                            "-" + raiz + "/instalacao/Relatorios",
                                            "-" + raiz + "/instalacao/Cadastros",
                                            "-" + raiz + "/dados/emp1",
                                            "\"-/srv/financeiro 100%%/\\\"comum\\\"\"",
                                        }));
    EXPECT_EQ(Linhas("ExecStart"), std::vector<std::string>{"\"/opt/voz erovire/rivedu\""});
}

TEST_F(UnidadeServico, ProgramaQueNaoCabeNumaUnidadeNaoERegistradoComoServico) {
    // One path is relative, the other holds a newline. Each must be refused with its path in the
    // message, and no unit file may be left behind.
    for (const char* programa : {"rivedu", "/opt/com\nquebra/rivedu"}) {
        std::string erro;
        EXPECT_NE(RegistraServidor(programa, true, &erro), ERROR_SUCCESS) << programa;
        EXPECT_NE(erro.find(programa), std::string::npos) << erro;
        EXPECT_FALSE(std::filesystem::exists(hives.Pasta().Em("systemd/rivedu.service")));
    }
}

}  // namespace
