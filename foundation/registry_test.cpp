/*
 * Tests the hive text format and the registry built on it. The FormatoHive cases write and parse
 * hive text directly with EscreveHive and LeHive. The Registro fixture holds HivesTemporarios,
 * whose Maquina() and Usuario() paths the tests read or overwrite to check what CRegistro left in
 * the files. The cases cover case-insensitive names, separate files per root, expandable strings,
 * line breaks in data and names, a broken hive left untouched, and two processes writing at once.
 */
#include "foundation/registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/hive_format.h"
#include "foundation/test_support.h"

namespace {

TEST(FormatoHive, IdaEVoltaDeTodosOsTipos) {
    ConteudoHive c;
    // The key name holds quotes and spaces, and the lookup after parsing uses different case, so
    // this checks both escaping and case-insensitive lookup.
    ChaveRegistro& k =
        c.CriaChave("HKEY_LOCAL_MACHINE\\SOFTWARE\\VO Zerovire\\Empresas\\Emp \"1\"");
    k.valores.push_back({"CL", TipoValor::Texto, "/dados/emp1/ conceição \\ \"aspas\"", 0});
    k.valores.push_back({"", TipoValor::Texto, "padrão", 0});
    k.valores.push_back({"Contador", TipoValor::Numero32, "", 0xDEADBEEF});
    k.valores.push_back({"Caminho", TipoValor::TextoExpansivel, "%HOME%/relatórios", 0});
    std::string bytes;
    for (int i = 0; i < 100; ++i) {
        // i * 7 passes 255 for the larger i and wraps in the char cast, so the bytes include zero
        // and high values.
        bytes += static_cast<char>(i * 7);
    }
    k.valores.push_back({"Bin", TipoValor::Binario, bytes, 0});

    const std::string texto = EscreveHive(c);
    EXPECT_EQ(texto.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
    ErroFormatoHive erro;
    auto lido = LeHive(texto, &erro);
    ASSERT_TRUE(lido) << erro.linha << ": " << erro.motivo;
    const ChaveRegistro* volta =
        lido->Chave("hkey_local_machine\\software\\vo zerovire\\EMPRESAS\\emp \"1\"");
    ASSERT_TRUE(volta);
    ASSERT_EQ(volta->valores.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(volta->valores[i].nome, k.valores[i].nome);
        EXPECT_EQ(volta->valores[i].tipo, k.valores[i].tipo);
        EXPECT_EQ(volta->valores[i].dados, k.valores[i].dados);
        EXPECT_EQ(volta->valores[i].numero, k.valores[i].numero);
    }
    // The parent key was never created by hand, so parsing alone must make it exist.
    EXPECT_TRUE(lido->Chave("HKEY_LOCAL_MACHINE\\SOFTWARE"));
    // Writing the parsed content again must give the same text, so a read followed by a write
    // leaves a hive unchanged.
    EXPECT_EQ(EscreveHive(*lido), texto);
}

TEST(FormatoHive, ErrosApontamALinha) {
    struct Caso {
        const char* texto;
        int linha;
    };
    for (const Caso& c :
         {Caso{"REGEDIT4\n", 1}, Caso{"Windows Registry Editor Version 5.00\n\n\"a\"=\"b\"\n", 3},
          Caso{"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\X]\n"
               "\"a\"=dword:12\n",
               3},
          Caso{"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\X\n", 2},
          Caso{"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\X]\n"
               "\"a\"=hex:01,zz\n",
               3},
          Caso{"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\X]\n"
               "\"a=\"b\"\n",
               3}}) {
        ErroFormatoHive erro;
        EXPECT_FALSE(LeHive(c.texto, &erro)) << c.texto;
        EXPECT_EQ(erro.linha, c.linha) << c.texto;
        EXPECT_FALSE(erro.motivo.empty());
    }
    // Empty text, and text with only a comment and blank lines, both parse as valid hives.
    EXPECT_TRUE(LeHive("", nullptr));
    EXPECT_TRUE(LeHive("; só um comentário\n\n", nullptr));
}

// CRLF line ends and a hex list continued by a trailing backslash onto an indented line must join
// into one four-byte value.
TEST(FormatoHive, ContinuacaoDeListaHex) {
    const char* texto =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n"
        "\"b\"=hex:01,02,\\\r\n  03,04\r\n\"c\"=\"x\"\r\n";
    ErroFormatoHive erro;
    auto lido = LeHive(texto, &erro);
    ASSERT_TRUE(lido) << erro.motivo;
    // Asking for "B" finds the value stored as "b".
    EXPECT_EQ(lido->Chave("HKEY_CURRENT_USER\\A")->Valor("B")->dados, std::string("\1\2\3\4"));
    EXPECT_EQ(lido->Chave("HKEY_CURRENT_USER\\A")->Valor("c")->dados, "x");
}

class Registro : public ::testing::Test {
  protected:
    // HivesTemporarios supplies the hive file paths the tests inspect through Maquina() and
    // Usuario().
    HivesTemporarios hives;
};

TEST_F(Registro, HiveAusenteLeComoVazio) {
    CRegistro reg;
    // With no hive file yet, opening expects ERROR_FILE_NOT_FOUND and the one-call read returns
    // its default, with no other error.
    EXPECT_EQ(reg.Abre(HKEY_LOCAL_MACHINE, "SOFTWARE"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(LeTextoRegistro(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", "Y", "padrão"), "padrão");
}

TEST_F(Registro, ValoresIdaEVoltaSemDiferencaDeCaixa) {
    CRegistro reg;
    ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\EMP1"), ERROR_SUCCESS);
    ASSERT_EQ(reg.GravaTexto("CL", "/dados/emp1"), ERROR_SUCCESS);
    ASSERT_EQ(reg.GravaNumero("Versao", 26), ERROR_SUCCESS);
    ASSERT_EQ(reg.GravaBinario("Janela", std::string("\0\1\2", 3)), ERROR_SUCCESS);
    // The same name in other case replaces the CL data instead of adding a fourth value.
    ASSERT_EQ(reg.GravaTexto("cl", "/dados/emp1-novo"), ERROR_SUCCESS);

    CRegistro leitura;
    // A second object, opened with a lower-case subkey, reads what reg wrote, because every call
    // goes to the file.
    ASSERT_EQ(leitura.AbreVozerovire(HKEY_LOCAL_MACHINE, "empresas\\emp1"), ERROR_SUCCESS);
    std::string texto;
    EXPECT_EQ(leitura.LeTexto("Cl", texto), ERROR_SUCCESS);
    EXPECT_EQ(texto, "/dados/emp1-novo");
    uint32_t n = 0;
    EXPECT_EQ(leitura.LeNumero("VERSAO", n), ERROR_SUCCESS);
    EXPECT_EQ(n, 26u);
    std::string bytes;
    EXPECT_EQ(leitura.LeBinario("janela", bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, std::string("\0\1\2", 3));
    // CL holds a string, so reading it as a number fails with ERROR_INVALID_DATA instead of
    // converting it.
    EXPECT_EQ(leitura.LeNumero("CL", n), ERROR_INVALID_DATA);
    EXPECT_EQ(leitura.LeTextoPadrao("Inexistente", "def"), "def");
    // leitura was opened for reading only.
    EXPECT_EQ(leitura.GravaTexto("X", "y"), ERROR_ACCESS_DENIED);

    std::vector<ValorRegistro> valores;
    ASSERT_EQ(leitura.Valores(valores), ERROR_SUCCESS);
    ASSERT_EQ(valores.size(), 3u);
    EXPECT_EQ(valores[0].nome, "CL");  // keeps the case it was created with

    CRegistro empresas;
    ASSERT_EQ(empresas.AbreVozerovire(HKEY_LOCAL_MACHINE, "Empresas"), ERROR_SUCCESS);
    std::vector<std::string> nomes;
    ASSERT_EQ(empresas.Subchaves(nomes), ERROR_SUCCESS);
    // Only the direct child is listed, in the case it was created with.
    EXPECT_EQ(nomes, std::vector<std::string>{"EMP1"});

    CRegistro escrita;
    ASSERT_EQ(escrita.Abre(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas\\EMP1", true),
              ERROR_SUCCESS);
    EXPECT_EQ(escrita.ExcluiValor("versao"), ERROR_SUCCESS);
    EXPECT_EQ(escrita.ExcluiValor("versao"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ExcluiChaveRegistro(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire\\Empresas"),
              ERROR_SUCCESS);
    // leitura is still marked open, but its key is gone from the file, so the read fails.
    EXPECT_EQ(leitura.LeTexto("CL", texto), ERROR_FILE_NOT_FOUND);
    // Deleting Empresas removes only that key and what is below it; the parent stays and can still
    // be opened.
    EXPECT_EQ(reg.Abre(HKEY_LOCAL_MACHINE, "SOFTWARE\\VO Zerovire"), ERROR_SUCCESS);
}

TEST_F(Registro, RaizesEmArquivosProprios) {
    CRegistro maquina;
    ASSERT_EQ(maquina.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\T"), ERROR_SUCCESS);
    ASSERT_EQ(maquina.GravaTexto("v", "máquina"), ERROR_SUCCESS);
    CRegistro usuario;
    ASSERT_EQ(usuario.Cria(HKEY_CURRENT_USER, "SOFTWARE\\T"), ERROR_SUCCESS);
    ASSERT_EQ(usuario.GravaTexto("v", "usuário"), ERROR_SUCCESS);
    CRegistro classes;
    ASSERT_EQ(classes.Cria(HKEY_CLASSES_ROOT, "Rivedu.Extrato"), ERROR_SUCCESS);
    // An empty name writes the key's default value.
    ASSERT_EQ(classes.GravaTexto("", "Extrato"), ERROR_SUCCESS);

    EXPECT_EQ(LeTextoRegistro(HKEY_LOCAL_MACHINE, "SOFTWARE\\T", "v"), "máquina");
    EXPECT_EQ(LeTextoRegistro(HKEY_CURRENT_USER, "SOFTWARE\\T", "v"), "usuário");
    // The classes root reads back through the machine root, under SOFTWARE\Classes.
    EXPECT_EQ(LeTextoRegistro(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\Rivedu.Extrato", ""),
              "Extrato");
    // The user hive file must hold the key under its own root name.
    EXPECT_NE(LeArquivo(hives.Usuario()).find("[HKEY_CURRENT_USER\\SOFTWARE\\T]"),
              std::string::npos);
}

TEST_F(Registro, TextoExpansivel) {
    ::setenv("VOZ_TESTE_PASTA", "/srv/voz", 1);
    CRegistro reg;
    ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\T"), ERROR_SUCCESS);
    ASSERT_EQ(reg.GravaTexto("p", "%VOZ_TESTE_PASTA%/rel", true), ERROR_SUCCESS);
    std::string v;
    ASSERT_EQ(reg.LeTexto("p", v, true), ERROR_SUCCESS);
    EXPECT_EQ(v, "/srv/voz/rel");
    ASSERT_EQ(reg.LeTexto("p", v, false), ERROR_SUCCESS);
    EXPECT_EQ(v, "%VOZ_TESTE_PASTA%/rel");
    // No pair of percent signs here names a set variable, so every % stays.
    EXPECT_EQ(ExpandeVariaveis("100% %NAO_EXISTE_VOZ% 50%"), "100% %NAO_EXISTE_VOZ% 50%");
}

// A line break in a text is kept (written as hex(1)); in a key or value name it is refused. The
// hive stays readable either way.
TEST_F(Registro, QuebrasDeLinha) {
    CRegistro reg;
    ASSERT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\X"), ERROR_SUCCESS);
    // All four writes use the same name v, so exactly one value remains afterwards.
    for (const char* texto : {"a\nb", "linha\r\n", "\n", "sem quebra"}) {
        ASSERT_EQ(reg.GravaTexto("v", texto), ERROR_SUCCESS) << texto;
        EXPECT_EQ(LeTextoRegistro(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", "v", "<ausente>"), texto);
    }
    for (const char* nome : {"a\nb", "b\r"}) {
        // Both the value write and the key creation with the same name are refused with
        // ERROR_INVALID_DATA.
        EXPECT_EQ(reg.GravaTexto(nome, "x"), ERROR_INVALID_DATA) << nome;
        CRegistro outra;
        EXPECT_EQ(outra.Cria(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\") + nome),
                  ERROR_INVALID_DATA);
    }
    std::vector<ValorRegistro> valores;
    ASSERT_EQ(reg.Valores(valores), ERROR_SUCCESS);
    ASSERT_EQ(valores.size(), 1u);
    // After texts with line breaks were written, the value still reads back as a plain string
    // type.
    EXPECT_EQ(valores[0].tipo, TipoValor::Texto);
    ASSERT_EQ(reg.GravaTexto("v", "a\nb"), ERROR_SUCCESS);
    // The file must hold the text in its hex(1) form, not as a quoted string.
    EXPECT_NE(LeArquivo(hives.Maquina()).find("\"v\"=hex(1):61,00,0a,00,62,00,00,00"),
              std::string::npos);
}

TEST_F(Registro, HiveInvalidoNaoEhSobrescrito) {
    const std::string ruim =
        "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n"
        "\"x\"=nada\n";
    GravaArquivo(hives.Maquina(), ruim);
    CRegistro reg;
    // The write must fail with ERROR_BADDB, its error must name the file and the line, and the
    // file must keep its exact text.
    EXPECT_EQ(reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\B"), ERROR_BADDB);
    EXPECT_NE(reg.Erro().find(hives.Maquina()), std::string::npos);
    EXPECT_NE(reg.Erro().find("linha 4"), std::string::npos);
    EXPECT_EQ(reg.Abre(HKEY_LOCAL_MACHINE, "A"), ERROR_BADDB);
    EXPECT_EQ(LeArquivo(hives.Maquina()), ruim);
}

TEST_F(Registro, DoisProcessosGravandoAoMesmoTempoNaoPerdemValores) {
    constexpr int kValores = 60;
    pid_t filhos[2];
    for (int p = 0; p < 2; ++p) {
        filhos[p] = fork();
        ASSERT_GE(filhos[p], 0);
        if (filhos[p] == 0) {
            int falhas = 0;
            for (int i = 0; i < kValores; ++i) {
                CRegistro reg;
                falhas += reg.Cria(HKEY_LOCAL_MACHINE, "SOFTWARE\\Concorrencia") != ERROR_SUCCESS;
                falhas += reg.GravaNumero("p" + std::to_string(p) + "_" + std::to_string(i),
                                          static_cast<uint32_t>(i)) != ERROR_SUCCESS;
            }
            // _exit skips the exit handlers and stream flushing that the forked copy inherited,
            // and the status tells the parent whether any call failed.
            _exit(falhas == 0 ? 0 : 1);
        }
    }
    for (pid_t filho : filhos) {
        int estado = 0;
        ASSERT_EQ(waitpid(filho, &estado, 0), filho);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    CRegistro reg;
    ASSERT_EQ(reg.Abre(HKEY_LOCAL_MACHINE, "SOFTWARE\\Concorrencia"), ERROR_SUCCESS);
    std::vector<ValorRegistro> valores;
    ASSERT_EQ(reg.Valores(valores), ERROR_SUCCESS);
    // Each child wrote 60 distinct names, so 120 values show that no write by one process wiped
    // out the other's.
    EXPECT_EQ(valores.size(), 2u * kValores);
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < kValores; ++i) {
            uint32_t n = 999;
            EXPECT_EQ(reg.LeNumero("p" + std::to_string(p) + "_" + std::to_string(i), n),
                      ERROR_SUCCESS);
            EXPECT_EQ(n, static_cast<uint32_t>(i));
        }
    }
}

TEST(ChaveCompleta, RaizesAceitas) {
    Raiz raiz;
    std::string chave;
    ASSERT_TRUE(SeparaChaveCompleta("HKLM\\SOFTWARE\\VO Zerovire\\", &raiz, &chave));
    EXPECT_EQ(raiz, HKEY_LOCAL_MACHINE);
    // The trailing backslash is dropped from the key.
    EXPECT_EQ(chave, "SOFTWARE\\VO Zerovire");
    ASSERT_TRUE(SeparaChaveCompleta("hkey_current_user\\X", &raiz, &chave));
    EXPECT_EQ(raiz, HKEY_CURRENT_USER);
    ASSERT_TRUE(SeparaChaveCompleta("HKCR", &raiz, &chave));
    EXPECT_EQ(raiz, HKEY_CLASSES_ROOT);
    EXPECT_EQ(chave, "");
    // HKEY_USERS is not one of the three roots, so it is refused.
    EXPECT_FALSE(SeparaChaveCompleta("HKEY_USERS\\X", &raiz, &chave));
}

}  // namespace
