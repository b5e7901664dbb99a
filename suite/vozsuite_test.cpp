// vozsuite as a person runs it: install, register a company, load the example; the server's
// session base then finds the company's folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "foundation/session_base.h"
#include "foundation/test_support.h"

namespace {

using Saida = SaidaPrograma;

// Runs the built vozsuite binary with these arguments, returning its exit code and output text.
Saida Executa(const std::vector<std::string>& args) {
    return ExecutaPrograma(VOZSUITE_PATH, args);
}

const std::string kExemplo = std::string(VOZ_SHARE_DIR) + "/exemplos/empresa-demo.json";

TEST(Vozsuite, InstalaCadastraECarregaComoUmUsuario) {
    HivesTemporarios hives;
    // The installation root sits inside the temporary hives' folder, so the test works in a folder
    // of its own.
    const std::string raiz = hives.Pasta().Em("voz");
    const std::string empresa = "Empresa Demonstração";

    // Before any install, carregar fails with 1 and its message points the user at vozsuite
    // instalar.
    const Saida carregarAntes = Executa({"carregar", empresa, kExemplo});
    EXPECT_EQ(carregarAntes.codigo, 1);
    EXPECT_NE(carregarAntes.texto.find("vozsuite instalar"), std::string::npos);

    ASSERT_EQ(Executa({"instalar", raiz}).codigo, 0);
    // After installing but before registering, the company is reported as not registered.
    const Saida semEmpresa = Executa({"carregar", empresa, kExemplo});
    EXPECT_EQ(semEmpresa.codigo, 1);
    EXPECT_NE(semEmpresa.texto.find("não cadastrada"), std::string::npos) << semEmpresa.texto;

    // No --financeiro is given, so the DF lookup below must resolve to the data folder.
    const Saida cadastro = Executa({"empresa", empresa, "--dados", raiz + "/empresas/demo/cl",
                                    "--contabil", raiz + "/empresas/demo/cn"});
    ASSERT_EQ(cadastro.codigo, 0) << cadastro.texto;
    const Saida carga = Executa({"carregar", empresa, kExemplo});
    ASSERT_EQ(carga.codigo, 0) << carga.texto;

    std::string pasta;
    ASSERT_EQ(CaminhoCadastros(pasta), 0);
    EXPECT_TRUE(std::filesystem::exists(pasta + "suite.db"));
    ASSERT_EQ(CaminhoMensagens(pasta), 0);
    // The installed message file must match the shared one byte for byte.
    EXPECT_EQ(LeArquivo(pasta + "TQCLMens.txt"),
              LeArquivo(std::string(VOZ_SHARE_DIR) + "/mensagens/TQCLMens.txt"));
    for (const char* valor : {"Relatorios", "Ajuda", "Imagens"}) {
        EXPECT_TRUE(std::filesystem::is_directory(CaminhoInstalacao(valor))) << valor;
    }
    // The desktop client's guide, its first page and one page per window.
    EXPECT_TRUE(std::filesystem::exists(CaminhoInstalacao("Ajuda") + "CL/index.html"));
    EXPECT_TRUE(std::filesystem::exists(CaminhoInstalacao("Ajuda") + "CL/importacao.html"));
    // The ready import layouts come with every installation.
    EXPECT_TRUE(std::filesystem::exists(CaminhoInstalacao("Relatorios") + "CLEXTLAY.DAT"));
    EXPECT_TRUE(std::filesystem::exists(CaminhoInstalacao("Relatorios") + "CLEXTLFX.DAT"));
    // And the default report models.
    for (const char* modelo :
         {"CBN.modelo", "EXT.modelo", "CBT.modelo", "COC.modelo", "COF.modelo"}) {
        EXPECT_TRUE(std::filesystem::exists(CaminhoInstalacao("Relatorios") + modelo)) << modelo;
    }
    EXPECT_TRUE(std::filesystem::exists(hives.Usuario()));

    // The server's session base must resolve the company to the folders given at registration,
    // each with a trailing slash.
    CCNSBase sessao;
    ASSERT_EQ(sessao.Inicializa(empresa, 1, 1), S_OK);
    EXPECT_EQ(sessao.Diretorio(), raiz + "/empresas/demo/cl/");
    EXPECT_EQ(sessao.DiretorioContabil(), raiz + "/empresas/demo/cn/");
    EXPECT_TRUE(std::filesystem::is_directory(sessao.Diretorio()));
    // The load wrote the accounting journal into the accounting folder.
    EXPECT_TRUE(std::filesystem::exists(sessao.DiretorioContabil() + "CNLC0610.DAT"));
    ASSERT_TRUE(CaminhoEmpresa("DF", empresa, pasta));
    EXPECT_EQ(pasta, raiz + "/empresas/demo/cl/");

    // A file whose empresa is a number fails with 1, and the message names the file and the field.
    GravaArquivo(hives.Pasta().Em("ruim.json"), "{\"empresa\": 1}");
    const Saida ruim = Executa({"carregar", empresa, hives.Pasta().Em("ruim.json")});
    EXPECT_EQ(ruim.codigo, 1);
    EXPECT_NE(ruim.texto.find("ruim.json: empresa: esperado um objeto"), std::string::npos)
        << ruim.texto;
    // A company without --dados, or no arguments at all, is misuse and exits with 2.
    EXPECT_EQ(Executa({"empresa", empresa}).codigo, 2);
    EXPECT_EQ(Executa({}).codigo, 2);
}

}  // namespace
