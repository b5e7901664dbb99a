#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/session_base.h"
#include "foundation/test_support.h"

namespace {

struct Saida {
    int codigo = -1;
    std::string texto;  // standard output and standard error
};

std::string Aspas(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return r + "'";
}

Saida Executa(const std::vector<std::string>& args) {
    std::string comando = VOZREG_PATH;
    for (const auto& a : args) {
        comando += " " + Aspas(a);
    }
    comando += " 2>&1";
    Saida s;
    FILE* p = ::popen(comando.c_str(), "r");
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) {
        s.texto.append(buf, n);
    }
    const int estado = ::pclose(p);
    s.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return s;
}

class Ferramenta : public ::testing::Test {
  protected:
    HivesTemporarios hives;
};

TEST_F(Ferramenta, RegistraAEmpresaEASessaoEncontraSuaPasta) {
    const std::string chave = "HKLM\\SOFTWARE\\VO Zerovire\\Empresas\\Padaria Conceição";
    const std::string dados = hives.Pasta().Em("dados/padaria");
    ASSERT_EQ(Executa({"set", chave, "CL", dados}).codigo, 0);
    ASSERT_EQ(Executa({"set", chave, "CN", hives.Pasta().Em("contabil")}).codigo, 0);

    const Saida lido = Executa({"query", chave, "cl"});
    EXPECT_EQ(lido.codigo, 0);
    EXPECT_EQ(lido.texto, dados + "\n");

    const Saida lista = Executa({"query", "HKEY_LOCAL_MACHINE\\SOFTWARE\\VO Zerovire\\Empresas"});
    EXPECT_NE(lista.texto.find("Padaria Conceição"), std::string::npos);

    CCNSBase sessao;
    ASSERT_EQ(sessao.Inicializa("Padaria Conceição", 1, 1), S_OK);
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
    EXPECT_EQ(Executa({"query", chave, "Janela"}).texto, "0001FF\n");

    const Saida exportado = Executa({"export", chave});
    EXPECT_EQ(exportado.codigo, 0);
    EXPECT_NE(exportado.texto.find("\"Largura\"=dword:0000001a"), std::string::npos);
    EXPECT_NE(exportado.texto.find("\"Janela\"=hex:00,01,ff"), std::string::npos);
    EXPECT_NE(exportado.texto.find("[HKEY_CURRENT_USER\\SOFTWARE\\VO Zerovire\\Razuda\\Grade]"),
              std::string::npos);

    EXPECT_EQ(Executa({"delete", chave, "Largura"}).codigo, 0);
    EXPECT_EQ(Executa({"query", chave, "Largura"}).codigo, 1);
    EXPECT_EQ(Executa({"delete", chave}).codigo, 0);
    EXPECT_EQ(Executa({"query", chave + "\\Grade"}).codigo, 1);
}

TEST_F(Ferramenta, ErrosClaros) {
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
