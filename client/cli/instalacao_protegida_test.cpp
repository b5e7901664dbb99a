// An installation made by the main job (scripts/tarefa-principal.sh) as other local users and
// resource limits meet it: nothing of it opens to another user, nobody outside the module can
// hold its locks, a lock held too long is given up with who holds it, and a file size limit
// neither kills the server nor leaves a statement that takes no more entries.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kEmpresa = "Empresa Demonstração";

bool PodeUsarOutroUsuario() {
    return ::geteuid() == 0 && ::access("/usr/sbin/runuser", X_OK) == 0;
}

// What the user `nobody` gets running the command.
SaidaPrograma ComoNobody(std::vector<std::string> comando) {
    comando.insert(comando.begin(), {"-u", "nobody", "--"});
    return ExecutaPrograma("/usr/sbin/runuser", comando);
}

class TarefaPrincipal : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder above the installation is open to everybody, as a home folder often is.
        fs::permissions(pasta_.Caminho(), fs::perms(0755));
        const std::string programas = pasta_.Em("bin");
        fs::create_directories(programas);
        for (const char* programa : {CONCILIACAO_PATH, RIVEDU_PATH, VOZSUITE_PATH, VOZREG_PATH}) {
            fs::create_symlink(programa, programas + "/" + fs::path(programa).filename().string());
        }
        mascara_ = ::umask(022);
        const SaidaPrograma tarefa =
            ExecutaPrograma("env", {"-u", "VOZ_REGISTRY_MACHINE", "-u", "VOZ_REGISTRY_USER", "-u",
                                    "VOZ_RIVEDU_SOCKET", "bash", TAREFA_PRINCIPAL, programas,
                                    std::string(VOZ_SHARE_DIR) + "/exemplos", Demo()});
        ASSERT_EQ(tarefa.codigo, 0) << tarefa.texto;
        Define("VOZ_REGISTRY_MACHINE", Demo("registro/machine.reg"));
        Define("VOZ_REGISTRY_USER", Demo("registro/user.reg"));
        Define("VOZ_RIVEDU_SOCKET", Demo("run/rivedu.sock"));
    }
    void TearDown() override {
        ::umask(mascara_);
        for (const auto& [nome, valor] : anteriores_) {
            if (valor.has_value()) {
                ::setenv(nome.c_str(), valor->c_str(), 1);
            } else {
                ::unsetenv(nome.c_str());
            }
        }
    }

    std::string Demo(const std::string& nome = "") const {
        return pasta_.Em("demo") + (nome.empty() ? "" : "/" + nome);
    }
    SaidaPrograma Conciliacao(std::vector<std::string> args, std::vector<std::string> antes = {}) {
        args.insert(args.begin() + 1, {"--empresa", kEmpresa});
        args.insert(args.begin(), CONCILIACAO_PATH);
        antes.insert(antes.end(), args.begin(), args.end());
        const std::string programa = antes.front();
        antes.erase(antes.begin());
        return ExecutaPrograma(programa, antes);
    }
    // The statement files of the Caixa account (account 4 of branch 2) in the company's folder.
    std::vector<std::string> ArquivosDoExtrato() const {
        return {Demo("empresas/demo/cl/CLE00004.002"), Demo("empresas/demo/cl/CLC00004.002")};
    }
    SaidaPrograma ImportaCsv(const std::string& arquivo, std::vector<std::string> antes = {}) {
        return Conciliacao(
            {"importar", "--leiaute", "Texto separado por ; (CSV)", "--arquivo", arquivo,
             "--filial", "2", "--conta", "4", "--inicio", "01/07/2010", "--fim", "31/07/2010"},
            std::move(antes));
    }
    // A ";"-separated statement of July with `linhas` entries of its own.
    std::string ExtratoDeJulho(const std::string& nome, int linhas) const {
        std::string texto = LeArquivo(std::string(VOZ_SHARE_DIR) + "/exemplos/extrato-exemplo.csv");
        std::string cabecalho = texto.substr(0, texto.find('\n') + 1);
        for (int i = 0; i < linhas; ++i) {
            cabecalho += "0" + std::to_string(1 + i % 9) + "/07/2010;" + std::to_string(700 + i) +
                         ";D;1" + std::to_string(i) + ",00;TARIFA " + nome + std::to_string(i) +
                         "\n";
        }
        const std::string caminho = pasta_.Em(nome + ".csv");
        GravaArquivo(caminho, cabecalho);
        return caminho;
    }

  private:
    void Define(const std::string& nome, const std::string& valor) {
        const char* atual = std::getenv(nome.c_str());
        anteriores_.emplace_back(nome, atual ? std::optional<std::string>(atual) : std::nullopt);
        ::setenv(nome.c_str(), valor.c_str(), 1);
    }

    PastaTemporaria pasta_;
    mode_t mascara_ = 022;
    std::vector<std::pair<std::string, std::optional<std::string>>> anteriores_;
};

TEST_F(TarefaPrincipal, NadaDaInstalacaoSeAbreAOutrosUsuarios) {
    // Everything the programs made: the copies of the sample statements are the caller's own.
    int vistos = 0;
    for (const auto& e : fs::recursive_directory_iterator(Demo())) {
        const std::string nome = e.path().filename().string();
        if (e.is_symlink() || nome.rfind("extrato-exemplo", 0) == 0) {
            continue;
        }
        ++vistos;
        const auto modo = static_cast<unsigned>(e.symlink_status().permissions());
        EXPECT_EQ(modo & 07, 0u) << e.path() << " " << std::oct << modo;
        EXPECT_EQ(modo & 0600, 0600u) << e.path() << " " << std::oct << modo;
    }
    EXPECT_GT(vistos, 30);
    std::cout << "arquivos e pastas conferidos: " << vistos << "\n";
    const auto raiz = static_cast<unsigned>(fs::status(Demo()).permissions());
    EXPECT_EQ(raiz & 07, 0u) << std::oct << raiz;
    if (!PodeUsarOutroUsuario()) {
        GTEST_SKIP() << "sem root ou runuser: o acesso de outro usuário não é tentado";
    }
    for (const std::string& arquivo :
         {Demo("Cadastros/suite.db"), Demo("registro/machine.reg"), Demo("registro/user.reg")}) {
        EXPECT_NE(ComoNobody({"cat", arquivo}).codigo, 0) << arquivo;
    }
    EXPECT_NE(ComoNobody({"ls", Demo("empresas/demo/cl")}).codigo, 0);
    EXPECT_NE(ComoNobody({"ls", Demo("Relatorios")}).codigo, 0);
}

TEST_F(TarefaPrincipal, OutroUsuarioNaoSeguraAsTravas) {
    if (!PodeUsarOutroUsuario()) {
        GTEST_SKIP() << "sem root ou runuser";
    }
    std::vector<std::string> travas{Demo("registro/machine.reg.lock")};
    for (const auto& e : fs::directory_iterator(Demo("Cadastros"))) {
        if (e.path().extension() == ".lock") {
            travas.push_back(e.path().string());
        }
    }
    ASSERT_EQ(travas.size(), 2u);
    for (const std::string& trava : travas) {
        const SaidaPrograma tentativa = ComoNobody({"flock", "-n", "-x", trava, "true"});
        EXPECT_NE(tentativa.codigo, 0) << trava << ": " << tentativa.texto;
    }
}

TEST_F(TarefaPrincipal, TravaPresaDemaisEDesistidaDizendoQuemATem) {
    const std::string trava = Demo("registro/machine.reg.lock");
    const pid_t dono = fork();
    if (dono == 0) {
        ::execlp("flock", "flock", "-x", trava.c_str(), "sleep", "90", nullptr);
        _exit(127);
    }
    const int fd = ::open(trava.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    while (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        std::this_thread::sleep_for(10ms);
    }
    ::close(fd);
    // `timeout` stands for the person who would otherwise wait for ever.
    const SaidaPrograma extrato = Conciliacao({"extrato", "--filial", "2", "--conta", "4",
                                               "--inicio", "01/06/2010", "--fim", "30/06/2010"},
                                              {"timeout", "30"});
    ::kill(dono, SIGKILL);
    waitpid(dono, nullptr, 0);
    EXPECT_NE(extrato.codigo, 124) << "conciliacao esperou a trava sem limite";
    EXPECT_EQ(extrato.codigo, 1) << extrato.texto;
    EXPECT_NE(extrato.texto.find("travado por processo"), std::string::npos) << extrato.texto;
    EXPECT_NE(extrato.texto.find("flock"), std::string::npos) << extrato.texto;
}

TEST_F(TarefaPrincipal, LimiteDeTamanhoDeArquivoNaoDerrubaOServidorNemTravaOExtrato) {
    // The server is started on demand by a client with a file size limit (its own writes go
    // on), as after "ulimit -S -f" in the shell that runs it; the statement is near the limit.
    const SaidaPrograma grande = ImportaCsv(ExtratoDeJulho("grande", 900));
    ASSERT_EQ(grande.codigo, 0) << grande.texto;
    uintmax_t maior = 0;
    for (const std::string& arquivo : ArquivosDoExtrato()) {
        maior = std::max(maior, fs::file_size(arquivo));
    }
    ASSERT_GT(maior, 64u * 1024);
    const SaidaPrograma limitada =
        ImportaCsv(ExtratoDeJulho("limite", 8),
                   {"prlimit", "--fsize=" + std::to_string(maior + 30) + ":unlimited"});
    EXPECT_EQ(limitada.codigo, 0) << limitada.texto;
    EXPECT_NE(limitada.texto.find("importadas: 8; recusadas: 0"), std::string::npos)
        << limitada.texto;

    // A statement file that ends in a partial record (a server cut off in an older version) is
    // repaired to its whole records and takes new entries.
    const std::vector<std::string> arquivos = ArquivosDoExtrato();
    for (const std::string& arquivo : arquivos) {
        std::ofstream(arquivo, std::ios::binary | std::ios::app) << std::string(17, 'x');
    }
    const SaidaPrograma seguinte = ImportaCsv(ExtratoDeJulho("reparo", 3));
    EXPECT_EQ(seguinte.codigo, 0) << seguinte.texto;
    EXPECT_NE(seguinte.texto.find("importadas: 3; recusadas: 0"), std::string::npos)
        << seguinte.texto;
    const SaidaPrograma extrato = Conciliacao({"extrato", "--filial", "2", "--conta", "4",
                                               "--inicio", "01/07/2010", "--fim", "31/07/2010"});
    EXPECT_EQ(extrato.codigo, 0) << extrato.texto;
    for (const char* historico : {"TARIFA limite7", "TARIFA reparo2"}) {
        EXPECT_NE(extrato.texto.find(historico), std::string::npos) << extrato.texto;
    }
}

}  // namespace
