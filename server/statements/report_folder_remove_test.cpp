/*
 * Tests RemoveArquivoRelatorios. Going by the expected results, "CBNA7Z1.pdf" and "CBNA7Z1.xlsx"
 * count as temporary report names, while "CBN_junho.pdf", "CBN.modelo" and the module data files
 * do not. A directory and a link that both carry temporary-looking names are refused as well.
 * After the cases run, the test checks that every refused file, the link and its outside target
 * are unchanged.
 */
#include "server/statements/report_folder_remove.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/test_support.h"
#include "server/host/typelib/itqcl_relatorio_arquivo.h"

namespace {

// Only a plain file of the folder under a temporary report name is removed; every other name, and
// a link of a temporary name, stays with what it points to.
TEST(RemocaoRelatorios, SoArquivosTemporariosDaPasta) {
    PastaTemporaria pasta;
    const std::string rel = pasta.Em("Relatorios/");
    // A directory under a temporary-looking name, refused because it is not a plain file.
    std::filesystem::create_directories(rel + "CBNSUB1.pdf");
    GravaArquivo(pasta.Em("segredo.pdf"), "fora da pasta");
    for (const char* nome : {"CBNA7Z1.pdf", "CBNA7Z1.xlsx", "CBN_junho.pdf", "CLE0001.DAT",
                             "CBN.modelo", "CLBANCOS.DAT"}) {
        GravaArquivo(rel + nome, "conteudo");
    }
    // A link under a temporary-looking name that points outside. It is refused, and both the link
    // and its target stay.
    ASSERT_EQ(::symlink(pasta.Em("segredo.pdf").c_str(), (rel + "EXTB2C3.pdf").c_str()), 0);
    const struct {
        std::string nome;
        HRESULT esperado;
    } casos[] = {
        {"CBNA7Z1.pdf", S_OK},
        {"CBNA7Z1.xlsx", S_OK},
        {"CBNA7Z1.pdf", kArquivoRelatorioAusente},
        {"CBN_junho.pdf", E_ACCESSDENIED},
        {"CLE0001.DAT", E_ACCESSDENIED},
        {"CLBANCOS.DAT", E_ACCESSDENIED},
        {"CBN.modelo", E_ACCESSDENIED},
        {"EXTB2C3.pdf", E_ACCESSDENIED},
        {"CBNSUB1.pdf", E_ACCESSDENIED},
        {"../segredo.pdf", E_INVALIDARG},
        {"../x", E_INVALIDARG},
        {pasta.Em("segredo.pdf"), E_INVALIDARG},
        {"", E_INVALIDARG},
    };
    // The cases run in order, so the second "CBNA7Z1.pdf" finds the file already removed and gets
    // kArquivoRelatorioAusente.
    for (const auto& c : casos) {
        EXPECT_EQ(RemoveArquivoRelatorios(rel, c.nome), c.esperado) << c.nome;
    }
    for (const char* nome : {"CBN_junho.pdf", "CLE0001.DAT", "CLBANCOS.DAT", "CBN.modelo"}) {
        EXPECT_EQ(LeArquivo(rel + nome), "conteudo") << nome;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(rel + "EXTB2C3.pdf"));
    EXPECT_EQ(LeArquivo(pasta.Em("segredo.pdf")), "fora da pasta");
    EXPECT_TRUE(std::filesystem::is_directory(rel + "CBNSUB1.pdf"));
}

// The folder itself given as a link is refused at its open, and the file behind it stays.
TEST(RemocaoRelatorios, PastaQueEElo) {
    PastaTemporaria pasta;
    std::filesystem::create_directories(pasta.Em("Relatorios"));
    GravaArquivo(pasta.Em("Relatorios/CBNA7Z1.pdf"), "conteudo");
    ASSERT_EQ(::symlink(pasta.Em("Relatorios").c_str(), pasta.Em("elo").c_str()), 0);
    EXPECT_EQ(RemoveArquivoRelatorios(pasta.Em("elo"), "CBNA7Z1.pdf"), E_ACCESSDENIED);
    EXPECT_TRUE(std::filesystem::exists(pasta.Em("Relatorios/CBNA7Z1.pdf")));
}

}  // namespace
