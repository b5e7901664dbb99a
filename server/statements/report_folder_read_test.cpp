/*
 * Tests LeArquivoRelatorios on a folder holding a 10-byte report, a module data file and a
 * subfolder, with a file outside the folder that no call may reach. One test checks reads by
 * piece, one the refused names, and one a folder given as a link.
 */
#include "server/statements/report_folder_read.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/test_support.h"
#include "server/host/typelib/itqcl_relatorio_arquivo.h"

namespace {

class LeituraRelatorios : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(pasta.Em("Relatorios/sub"));
        GravaArquivo(pasta.Em("segredo.txt"), "fora da pasta");
        GravaArquivo(Rel("CBN1.pdf"), "0123456789");
        GravaArquivo(Rel("CLBANCOS.DAT"), "leiautes");
    }
    std::string Rel(const std::string& nome = "") const { return pasta.Em("Relatorios/" + nome); }

    PastaTemporaria pasta;
};

TEST_F(LeituraRelatorios, LePedacosAteOFim) {
    std::string dados;
    int64_t total = 0;
    // The offsets and sizes read "0123" from offset 0 and only "89" from offset 8. Offset 20 is
    // past the end and gives an empty result with S_OK. The first read reports the total as 10.
    ASSERT_EQ(LeArquivoRelatorios(Rel(), "CBN1.pdf", 0, 4, &dados, &total), S_OK);
    EXPECT_EQ(dados, "0123");
    EXPECT_EQ(total, 10);
    ASSERT_EQ(LeArquivoRelatorios(Rel(), "CBN1.pdf", 8, 4, &dados, &total), S_OK);
    EXPECT_EQ(dados, "89");
    ASSERT_EQ(LeArquivoRelatorios(Rel(), "CBN1.pdf", 20, 4, &dados, &total), S_OK);
    EXPECT_EQ(dados, "");
}

// Only a plain file of the folder is read: no name that leaves it, no link, no module data file.
TEST_F(LeituraRelatorios, SoArquivosDaPasta) {
    // A link in the folder that points outside it, which O_NOFOLLOW makes the open fail on.
    ASSERT_EQ(::symlink(pasta.Em("segredo.txt").c_str(), Rel("elo.pdf").c_str()), 0);
    const struct {
        std::string nome;
        HRESULT esperado;
    } casos[] = {
        {"../segredo.txt", E_INVALIDARG},
        {"..", E_INVALIDARG},
        {pasta.Em("segredo.txt"), E_INVALIDARG},
        {"sub/CBN1.pdf", E_INVALIDARG},
        {"", E_INVALIDARG},
        {".CBN1.pdf", E_INVALIDARG},
        {"elo.pdf", E_ACCESSDENIED},
        {"sub", E_ACCESSDENIED},
        {"CLBANCOS.DAT", E_ACCESSDENIED},
        {"nenhum.pdf", kArquivoRelatorioAusente},
    };
    // The output is preset to "antes" so each refusal is seen to return before the output is
    // touched. An absolute path contains "/" and fails the name check, not the link check.
    for (const auto& c : casos) {
        std::string dados = "antes";
        int64_t total = -1;
        EXPECT_EQ(LeArquivoRelatorios(Rel(), c.nome, 0, 100, &dados, &total), c.esperado) << c.nome;
        EXPECT_EQ(dados, "antes") << c.nome;
    }
}

// The folder itself given as a link is refused at the folder's open.
TEST_F(LeituraRelatorios, PastaQueEElo) {
    ASSERT_EQ(::symlink(Rel().c_str(), pasta.Em("elo").c_str()), 0);
    std::string dados;
    int64_t total = 0;
    EXPECT_EQ(LeArquivoRelatorios(pasta.Em("elo"), "CBN1.pdf", 0, 4, &dados, &total),
              E_ACCESSDENIED);
}

}  // namespace
