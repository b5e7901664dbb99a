// Record files under a full disk (a file size limit in a child process stands in for it) and
// files created by several processes at once.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <vector>

#include "foundation/test_support.h"
#include "server/storage/record_file.h"

namespace {

constexpr size_t kTamanho = 24;

// Runs `corpo` in a child process whose files may not grow beyond `limite` bytes, and returns the
// code it exits with.
template <class Corpo>
int EmFilhoComLimite(rlim_t limite, Corpo corpo) {
    const pid_t filho = ::fork();
    if (filho == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limite, limite};
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::_exit(corpo());
    }
    int status = 0;
    ::waitpid(filho, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LimitesArquivo : public ::testing::Test {
  protected:
    std::string Caminho(const std::string& nome) const { return hives.Pasta().Em(nome); }
    HivesTemporarios hives;
};

TEST_F(LimitesArquivo, GravacaoQueNaoCabeDeixaOArquivoComoEstava) {
    const std::string caminho = Caminho("CLE00001.001");
    {
        CArquivoDados a;
        ASSERT_EQ(a.Abre(caminho, 'G', kTamanho, true), 0);
        const std::vector<char> r(kTamanho, 'a');
        uint32_t n = 0;
        ASSERT_EQ(a.GravaRegistro(r.data(), &n, kTamanho), 0);
    }
    const auto antes = std::filesystem::file_size(caminho);
    ASSERT_EQ(antes, 2 * kTamanho);
    // Room for 10 more bytes only: the append writes part of its record and then fails, and so
    // does the zero record of a new file; both files keep their former length.
    const std::string novo = Caminho("CLC00001.001");
    struct Caso {
        const char* nome;
        const std::string& arquivo;
        char modo;
        uintmax_t tamanho;
    };
    for (const Caso& caso : {Caso{"registro acrescentado", caminho, 'G', antes},
                             Caso{"registro zero", novo, 'C', 0}}) {
        SCOPED_TRACE(caso.nome);
        const int codigo = EmFilhoComLimite(antes + 10, [&] {
            CArquivoDados a;
            if (a.Abre(caso.arquivo, caso.modo, kTamanho, false) != 0) {
                return 1;
            }
            const std::vector<char> r(antes + kTamanho, 'b');
            uint32_t n = 0;
            const int rc = caso.modo == 'C' ? a.GravaInicio(r.data(), r.size())
                                            : a.GravaRegistro(r.data(), &n, kTamanho);
            return rc == kErroDiscoCheio ? 0 : 2;
        });
        EXPECT_EQ(codigo, 0);
        EXPECT_EQ(std::filesystem::file_size(caso.arquivo), caso.tamanho);
    }
    // Later writes go on as if nothing had happened.
    CArquivoDados a;
    ASSERT_EQ(a.Abre(caminho, 'G', kTamanho, false), 0);
    const std::vector<char> r(kTamanho, 'c');
    uint32_t n = 0;
    ASSERT_EQ(a.GravaRegistro(r.data(), &n, kTamanho), 0);
    EXPECT_EQ(n, 2u);
    std::vector<char> lido(kTamanho);
    ASSERT_EQ(a.LeRegistro(1, lido.data()), 0);
    EXPECT_EQ(lido[0], 'a');
}

TEST_F(LimitesArquivo, CriacaoEmUmPassoNaoSubstituiArquivoExistente) {
    const std::string caminho = Caminho("CLNrCons.DAT");
    ASSERT_EQ(CriaComRegistroZero(caminho, 16), 0);
    EXPECT_EQ(LeArquivo(caminho), std::string(16, '\0'));
    GravaArquivo(caminho, std::string(32, 'x'));
    ASSERT_EQ(CriaComRegistroZero(caminho, 16), 0);
    EXPECT_EQ(LeArquivo(caminho), std::string(32, 'x'));
    // A file that cannot be written whole is not created at all.
    const std::string outro = Caminho("CLMARCAS.DAT");
    EXPECT_EQ(EmFilhoComLimite(8, [&] { return CriaComRegistroZero(outro, 16) == 0 ? 1 : 0; }), 0);
    EXPECT_FALSE(std::filesystem::exists(outro));
}

// Several processes create the same new file at once, each appending one record: every one
// succeeds and no record is lost (the name is never seen registered while the file is missing).
TEST_F(LimitesArquivo, ProcessosCriamOMesmoArquivoAoMesmoTempo) {
    constexpr int kRodadas = 10;
    constexpr int kProcessos = 4;
    int falhas = 0;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        const std::string caminho = Caminho("CLE" + std::to_string(10000 + rodada) + ".001");
        std::vector<pid_t> filhos;
        for (int p = 0; p < kProcessos; ++p) {
            const pid_t filho = ::fork();
            if (filho == 0) {
                CArquivoDados a;
                int rc = 0;
                for (int tentativa = 0; tentativa < 100; ++tentativa) {
                    rc = a.Abre(caminho, 'G', kTamanho, true);
                    if (rc != kErroCompartilhamento) {
                        break;
                    }
                }
                const std::vector<char> r(kTamanho, static_cast<char>('a' + p));
                uint32_t n = 0;
                if (rc == 0) {
                    rc = a.GravaRegistro(r.data(), &n, kTamanho);
                }
                ::_exit(rc == 0 ? 0 : 1);
            }
            filhos.push_back(filho);
        }
        for (pid_t filho : filhos) {
            int status = 0;
            ::waitpid(filho, &status, 0);
            falhas += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_EQ(std::filesystem::file_size(caminho), (kProcessos + 1) * kTamanho);
    }
    EXPECT_EQ(falhas, 0);
}

}  // namespace
