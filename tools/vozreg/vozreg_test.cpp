/*
 * Runs the vozreg binary end to end against temporary hives and checks its exit codes and printed
 * text. Each test gets its own HivesTemporarios through the fixture. The first test checks that a
 * CCNSBase session finds the company folders the tool wrote. The second covers value types, export
 * and deletion, and the third covers error codes and messages, including a malformed hive file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/session_base.h"
#include "foundation/test_support.h"

namespace {

using Saida = SaidaPrograma;

// Runs the built binary at VOZREG_PATH and captures its exit code and output.
Saida Executa(const std::vector<std::string>& args) {
    return ExecutaPrograma(VOZREG_PATH, args);
}

class Ferramenta : public ::testing::Test {
  protected:
    // Built anew for each test, so no registry state carries over between tests.
    HivesTemporarios hives;
};

TEST_F(Ferramenta, RegistraAEmpresaEASessaoEncontraSuaPasta) {
    const std::string chave = "HKLM\\SOFTWARE\\VO Zerovire\\Empresas\\Padaria Conceição";
    const std::string dados = hives.Pasta().Em("dados/padaria");
    ASSERT_EQ(Executa({"set", chave, "CL", dados}).codigo, 0);
    ASSERT_EQ(Executa({"set", chave, "CN", hives.Pasta().Em("contabil")}).codigo, 0);

    // The name is given in lowercase while the value was written as "CL", so value names must
    // match without regard to case.
    const Saida lido = Executa({"query", chave, "cl"});
    EXPECT_EQ(lido.codigo, 0);
    EXPECT_EQ(lido.texto, dados + "\n");

    const Saida lista = Executa({"query", "HKEY_LOCAL_MACHINE\\SOFTWARE\\VO Zerovire\\Empresas"});
    EXPECT_NE(lista.texto.find("Padaria Conceição"), std::string::npos);

    CCNSBase sessao;
    ASSERT_EQ(sessao.Inicializa("Padaria Conceição", 1, 1), S_OK);
    // The session reports the folders stored by set, with a trailing slash added.
    EXPECT_EQ(sessao.Diretorio(), dados + "/");
    EXPECT_EQ(sessao.DiretorioContabil(), hives.Pasta().Em("contabil") + "/");
}

TEST_F(Ferramenta, TiposExportacaoEExclusao) {
    const std::string chave = "HKCU\\SOFTWARE\\VO Zerovire\\Razuda";
    ASSERT_EQ(Executa({"set", chave, "Largura", "0x1a", "--tipo", "dword"}).codigo, 0);
    ASSERT_EQ(Executa({"set", chave, "Janela", "00,01,ff", "--tipo", "binary"}).codigo, 0);
    ASSERT_EQ(
        Executa({"set", chave + "\\Grade", "Colunas", "%HOME%/x", "--tipo", "expand_sz"}).codigo,
        0);
    EXPECT_EQ(Executa({"query", chave, "Largura"}).texto, "0x1a\n");
    // Query prints binary data in uppercase with no separators, while export, checked below,
    // writes it in lowercase with commas.
    EXPECT_EQ(Executa({"query", chave, "Janela"}).texto, "0001FF\n");

    const Saida exportado = Executa({"export", chave});
    EXPECT_EQ(exportado.codigo, 0);
    EXPECT_NE(exportado.texto.find("\"Largura\"=dword:0000001a"), std::string::npos);
    EXPECT_NE(exportado.texto.find("\"Janela\"=hex:00,01,ff"), std::string::npos);
    EXPECT_NE(exportado.texto.find("[HKEY_CURRENT_USER\\SOFTWARE\\VO Zerovire\\Razuda\\Grade]"),
              std::string::npos);

    EXPECT_EQ(Executa({"delete", chave, "Largura"}).codigo, 0);
    EXPECT_EQ(Executa({"query", chave, "Largura"}).codigo, 1);
    // Deleting the key also removes its Grade subkey, so querying the subkey then fails with 1.
    EXPECT_EQ(Executa({"delete", chave}).codigo, 0);
    EXPECT_EQ(Executa({"query", chave + "\\Grade"}).codigo, 1);
}

TEST_F(Ferramenta, ErrosClaros) {
    // With too few arguments the tool exits with 2. A root outside the three supported ones exits
    // with 1, and the message names the allowed roots.
    EXPECT_EQ(Executa({"query"}).codigo, 2);
    const Saida raiz = Executa({"query", "HKEY_USERS\\X"});
    EXPECT_EQ(raiz.codigo, 1);
    EXPECT_NE(raiz.texto.find("HKEY_LOCAL_MACHINE"), std::string::npos);
    EXPECT_EQ(Executa({"set", "HKLM\\A", "n", "abc", "--tipo", "dword"}).codigo, 1);
    EXPECT_EQ(Executa({"set", "HKLM\\A", "n", "abc", "--tipo", "qword"}).codigo, 1);

    GravaArquivo(hives.Maquina(),
                 "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A\n");
    const Saida ruim = Executa({"set", "HKLM\\A", "n", "v"});
    EXPECT_EQ(ruim.codigo, 1);
    EXPECT_NE(ruim.texto.find(hives.Maquina()), std::string::npos);
    EXPECT_NE(ruim.texto.find("linha 3"), std::string::npos);
}

}  // namespace
