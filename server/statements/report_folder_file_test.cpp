/*
 * Tests GravaArquivoRelatorios and ConfereNomeEnviado in a temporary installation that has a
 * "Relatorios" folder and, beside it, a "fora" folder that an escaping name or a followed link
 * would reach. Each test writes or refuses names, then checks the contents and the full listing of
 * the reports folder. That listing is what shows a refused write or a failed rename left no
 * temporary file behind. The cases cover replacement with its rights, each naming rule, module
 * data files, symbolic links to files and to the folder itself, and hard links.
 */
#include "server/statements/report_folder_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/test_support.h"

namespace {

class PastaRelatorios : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(pasta.Em("Relatorios"));
        std::filesystem::create_directories(pasta.Em("fora"));
    }
    // With no name this gives the folder path ending in "/", which GravaArquivoRelatorios strips
    // before opening the folder.
    std::string Rel(const std::string& nome = "") const { return pasta.Em("Relatorios/" + nome); }
    // Every name in the reports folder, so that a test sees no temporary file left behind.
    std::vector<std::string> Nomes() const {
        std::vector<std::string> nomes;
        for (const auto& e : std::filesystem::directory_iterator(Rel())) {
            nomes.push_back(e.path().filename().string());
        }
        std::sort(nomes.begin(), nomes.end());
        return nomes;
    }

    PastaTemporaria pasta;
};

TEST_F(PastaRelatorios, CriaESubstituiArquivoSimples) {
    ASSERT_EQ(GravaArquivoRelatorios(Rel(), "modelo.txt", "primeira"), S_OK);
    // The replacement copies the old file's mode masked with 0770, so 0600 set here must survive
    // the second write instead of the folder's access.
    ASSERT_EQ(::chmod(Rel("modelo.txt").c_str(), 0600), 0);
    ASSERT_EQ(GravaArquivoRelatorios(Rel(), "modelo.txt", "segunda"), S_OK);
    EXPECT_EQ(LeArquivo(Rel("modelo.txt")), "segunda");
    struct stat st {};
    ASSERT_EQ(::stat(Rel("modelo.txt").c_str(), &st), 0);
    // Only the permission bits are compared; the file-type bits are masked away.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // Empty content still creates the file: GravaTudo writes nothing and the rename goes ahead.
    ASSERT_EQ(GravaArquivoRelatorios(Rel(), "vazio.txt", ""), S_OK);
    EXPECT_EQ(LeArquivo(Rel("vazio.txt")), "");
    // No ".modelo.txt.<pid>.<n>" temporary file may remain after either write.
    EXPECT_EQ(Nomes(), (std::vector<std::string>{"modelo.txt", "vazio.txt"}));
}

TEST_F(PastaRelatorios, NomesRecusados) {
    // Exactly kTamanhoMaximoNomeEnviado bytes, which is accepted further down, while one byte more
    // gives kNomeArquivoLongo.
    const std::string limite(kTamanhoMaximoNomeEnviado, 'a');
    const struct {
        std::string nome;
        HRESULT esperado;
    } casos[] = {
        {"", E_INVALIDARG},
        {".", E_INVALIDARG},
        {"..", E_INVALIDARG},
        {".oculto", E_INVALIDARG},
        {"../fora/x.txt", E_INVALIDARG},
        {"sub/x.txt", E_INVALIDARG},
        {"a\\b.txt", E_INVALIDARG},
        {"C:x.txt", E_INVALIDARG},
        {"a..b", E_INVALIDARG},
        {"tab\tx.txt", E_INVALIDARG},
        {"linha\nx.txt", E_INVALIDARG},
        {std::string("nulo\0x.txt", 10), E_INVALIDARG},
        {"del\x7fx.txt", E_INVALIDARG},
        {"esc\x1bx.txt", E_INVALIDARG},
        {limite + "b", kNomeArquivoLongo},
        {std::string(1000, 'x'), kNomeArquivoLongo},
        {"CLEXTLAY.DAT", E_ACCESSDENIED},
        {"clextlfx.dat", E_ACCESSDENIED},
        {"ClQualquer.Dat", E_ACCESSDENIED},
        {"CLE00012.DAT", E_ACCESSDENIED},
        {"tqctlarq.dat", E_ACCESSDENIED},
    };
    // Both functions must give the same code, and GravaArquivoRelatorios must fail on the name
    // before it creates anything. A 1000-character name of plain letters passes NomeSimples and
    // fails only on length. The name with the zero byte is built with an explicit length of 10 so
    // the zero stays inside it and hits the control-character check.
    for (const auto& caso : casos) {
        EXPECT_EQ(ConfereNomeEnviado(caso.nome), caso.esperado) << caso.nome;
        EXPECT_EQ(GravaArquivoRelatorios(Rel(), caso.nome, "x"), caso.esperado) << caso.nome;
    }
    EXPECT_TRUE(Nomes().empty());
    EXPECT_FALSE(std::filesystem::exists(pasta.Em("fora/x.txt")));
    EXPECT_EQ(GravaArquivoRelatorios(Rel(), limite, "x"), S_OK);
    // Accepted because "CLEXTLAY.TXT" does not end in ".DAT", "relatorio CL.DAT" does not start
    // with "CL", "a.b.c" has dots but no "..", and the accented bytes are above 0x7F.
    for (const char* aceito : {"CLEXTLAY.TXT", "relatorio CL.DAT", "conciliação.rpt", "a.b.c"}) {
        EXPECT_EQ(GravaArquivoRelatorios(Rel(), aceito, "x"), S_OK) << aceito;
    }
}

TEST_F(PastaRelatorios, ArquivoDoModuloFicaComoEstava) {
    // The lower-case name is refused too, since ArquivoDoModulo upper-cases the name before
    // comparing it.
    GravaArquivo(Rel("CLEXTLAY.DAT"), "leiautes");
    EXPECT_EQ(GravaArquivoRelatorios(Rel(), "CLEXTLAY.DAT", "x"), E_ACCESSDENIED);
    EXPECT_EQ(GravaArquivoRelatorios(Rel(), "clextlay.dat", "x"), E_ACCESSDENIED);
    EXPECT_EQ(LeArquivo(Rel("CLEXTLAY.DAT")), "leiautes");
    EXPECT_EQ(Nomes(), std::vector<std::string>{"CLEXTLAY.DAT"});
}

// fstatat without following links sees a link to a file, a dangling link, a link to a folder and a
// real subfolder, none of them a plain file. Each is refused before any temporary file exists, so
// the dangling link's target is never created.
TEST_F(PastaRelatorios, LigacaoSimbolicaNaoESeguida) {
    GravaArquivo(pasta.Em("fora/alvo.txt"), "original");
    ASSERT_EQ(::symlink(pasta.Em("fora/alvo.txt").c_str(), Rel("modelo.txt").c_str()), 0);
    ASSERT_EQ(::symlink(pasta.Em("fora/nada.txt").c_str(), Rel("pendente.txt").c_str()), 0);
    ASSERT_EQ(::symlink(pasta.Em("fora").c_str(), Rel("pasta").c_str()), 0);
    std::filesystem::create_directory(Rel("sub"));
    for (const char* nome : {"modelo.txt", "pendente.txt", "pasta", "sub"}) {
        EXPECT_EQ(GravaArquivoRelatorios(Rel(), nome, "trocado"), E_ACCESSDENIED) << nome;
    }
    EXPECT_EQ(LeArquivo(pasta.Em("fora/alvo.txt")), "original");
    EXPECT_FALSE(std::filesystem::exists(pasta.Em("fora/nada.txt")));
    EXPECT_TRUE(std::filesystem::is_symlink(Rel("modelo.txt")));
    EXPECT_EQ(Nomes(), (std::vector<std::string>{"modelo.txt", "pasta", "pendente.txt", "sub"}));
}

// With the trailing "/" removed, O_NOFOLLOW sees the link itself in both spellings. A missing
// folder fails at the same open.
TEST_F(PastaRelatorios, PastaQueEhLigacaoERecusada) {
    ASSERT_EQ(::symlink(pasta.Em("fora").c_str(), pasta.Em("ligada").c_str()), 0);
    for (const std::string& caminho : {pasta.Em("ligada"), pasta.Em("ligada/")}) {
        EXPECT_EQ(GravaArquivoRelatorios(caminho, "modelo.txt", "x"), E_ACCESSDENIED) << caminho;
    }
    EXPECT_FALSE(std::filesystem::exists(pasta.Em("fora/modelo.txt")));
    EXPECT_EQ(GravaArquivoRelatorios(pasta.Em("nao-existe"), "modelo.txt", "x"), E_ACCESSDENIED);
}

// renameat replaces only the name in the reports folder, so the other name of the hard link keeps
// the old contents.
TEST_F(PastaRelatorios, LigacaoFisicaESubstituidaSemTocarNoOutroArquivo) {
    GravaArquivo(pasta.Em("fora/alvo.txt"), "original");
    ASSERT_EQ(::link(pasta.Em("fora/alvo.txt").c_str(), Rel("modelo.txt").c_str()), 0);
    ASSERT_EQ(GravaArquivoRelatorios(Rel(), "modelo.txt", "novo"), S_OK);
    EXPECT_EQ(LeArquivo(Rel("modelo.txt")), "novo");
    EXPECT_EQ(LeArquivo(pasta.Em("fora/alvo.txt")), "original");
}

}  // namespace
