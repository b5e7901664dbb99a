/*
 * Tests path joining and the registry-backed folder lookups against temporary hives, so each test
 * starts with an empty registry. Values are written with GravaValor before reading. The tests then
 * check the final "/", the failure code for a missing value, and company lookups, both directly
 * and through the session's Inicializa.
 */
#include "foundation/paths.h"

#include <gtest/gtest.h>

#include "foundation/registry.h"
#include "foundation/session_base.h"
#include "foundation/test_support.h"

namespace {

// Creates the key in the machine hive if needed and sets one text value. ASSERT only ends this
// helper, not the calling test.
void GravaValor(const std::string& chave, const std::string& nome, const std::string& valor) {
    CRegistro reg;
    ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, chave), ERROR_SUCCESS);
    ASSERT_EQ(reg.GravaTexto(nome, valor), ERROR_SUCCESS);
}

TEST(Caminhos, JuntaCaminho) {
    struct Caso {
        const char* pasta;
        const char* nome;
        const char* resultado;
    };
    for (const Caso& c :
         {Caso{"/a/", "/b", "/a/b"}, Caso{"/a", "b", "/a/b"}, Caso{"/a/", "b", "/a/b"},
          Caso{"/a", "/b", "/a/b"}, Caso{"", "b", "b"}, Caso{"/a", "", "/a"}, Caso{"", "", ""}}) {
        EXPECT_EQ(JuntaCaminho(c.pasta, c.nome), c.resultado) << c.pasta << " + " << c.nome;
    }
}

// Before any value is written, lookups fail with kErroRegistro and CaminhoInstalacao gives "". A
// value read back gains its final "/" only when it lacks one. Ajuda stays unset, so it still
// fails.
TEST(Caminhos, PastasDaInstalacao) {
    HivesTemporarios hives;
    std::string pasta = "inalterada";
    EXPECT_EQ(CaminhoMensagens(pasta), kErroRegistro);
    EXPECT_EQ(CaminhoInstalacao("Mensagens"), "");

    GravaValor("SOFTWARE\\VO Zerovire", "Mensagens", "/opt/voz/mensagens");
    GravaValor("SOFTWARE\\VO Zerovire", "Relatorios", "/opt/voz/relatorios/");
    EXPECT_EQ(CaminhoMensagens(pasta), 0);
    EXPECT_EQ(pasta, "/opt/voz/mensagens/");
    EXPECT_EQ(CaminhoRelatorios(pasta), 0);
    EXPECT_EQ(pasta, "/opt/voz/relatorios/");
    EXPECT_EQ(CaminhoAjuda(pasta), kErroRegistro);
    EXPECT_EQ(CaminhoInstalacao("Relatorios"), "/opt/voz/relatorios/");
}

TEST(Caminhos, PastaDaEmpresaComOuSemBarraFinal) {
    HivesTemporarios hives;
    GravaValor("SOFTWARE\\VO Zerovire\\Empresas\\EMP1", "CL", "/dados/emp1");
    GravaValor("SOFTWARE\\VO Zerovire\\Empresas\\EMP2", "CL", "/dados/emp2/");
    std::string pasta;
    ASSERT_TRUE(CaminhoEmpresa("CL", "EMP1", pasta));
    EXPECT_EQ(pasta, "/dados/emp1/");
    ASSERT_TRUE(CaminhoEmpresa("CL", "EMP2", pasta));
    EXPECT_EQ(pasta, "/dados/emp2/");
    // A missing value under an existing company and a missing company key both give false.
    EXPECT_FALSE(CaminhoEmpresa("CN", "EMP1", pasta));
    EXPECT_FALSE(CaminhoEmpresa("CL", "EMP3", pasta));
}

// Inicializa reads the company's "CL" and "CN" folders, keeps the user and session numbers, and
// reports module "CL". A company with no key still succeeds, with empty folders and its name kept.
TEST(CCNSBase, InicializaEncontraAsPastasDaEmpresa) {
    HivesTemporarios hives;
    GravaValor("SOFTWARE\\VO Zerovire\\Empresas\\Padaria Conceição", "CL", "/dados/padaria");
    GravaValor("SOFTWARE\\VO Zerovire\\Empresas\\Padaria Conceição", "CN", "/dados/contabil");
    CCNSBase sessao;
    EXPECT_EQ(sessao.Inicializa("Padaria Conceição", 7, 1234), S_OK);
    EXPECT_EQ(sessao.Diretorio(), "/dados/padaria/");
    EXPECT_EQ(sessao.DiretorioContabil(), "/dados/contabil/");
    EXPECT_EQ(sessao.Modulo(), "CL");
    EXPECT_EQ(sessao.Usuario(), 7);
    EXPECT_EQ(sessao.NumeroSessao(), 1234);
    EXPECT_EQ(sessao.Finaliza(), S_OK);

    EXPECT_EQ(sessao.Inicializa("Sem Cadastro", 1, 1), S_OK);
    EXPECT_EQ(sessao.Diretorio(), "");
    EXPECT_EQ(sessao.DiretorioContabil(), "");
    EXPECT_EQ(sessao.NomeEmpresa(), "Sem Cadastro");
}

}  // namespace
