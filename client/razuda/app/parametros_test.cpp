/*
 * Checks which switches LeParametros takes and which it refuses, with each case's expected fields.
 */
#include "client/razuda/app/parametros.h"

#include <gtest/gtest.h>

// Letter switches are case-sensitive, so "-l5", "-u4" and "-eoutra" are ignored, as is the
// non-switch "solto"; "-leiautex" is neither Leiaute nor a known letter.
TEST(ParametrosRazuda, LeSoOsInterruptoresComAsLetrasCertas) {
    struct Caso {
        std::vector<std::string> args;
        std::string empresa;
        uint32_t usuario;
        int32_t sessao;
        bool leiaute;
    } casos[] = {
        {{"-Exyz", "-U3", "-L77"}, "xyz", 3, 77, false},
        {{"-LEIAUTE"}, "", 0, 0, true},
        {{"/leiaute", "-Eacme"}, "acme", 0, 0, true},
        {{"-leiautex"}, "", 0, 0, false},
        {{"-l5", "-u4", "-eoutra", "solto"}, "", 0, 0, false},
        {{"-EEmpresa Demonstração", "/U12"}, "Empresa Demonstração", 12, 0, false},
    };
    for (const Caso& c : casos) {
        CTQParametros p;
        std::string erro;
        ASSERT_TRUE(LeParametros(c.args, &p, &erro)) << c.args[0] << ": " << erro;
        EXPECT_EQ(p.empresa, c.empresa) << c.args[0];
        EXPECT_EQ(p.iUsuario, c.usuario) << c.args[0];
        EXPECT_EQ(p.lSessao, c.sessao) << c.args[0];
        EXPECT_EQ(p.bLeiaute, c.leiaute) << c.args[0];
    }
}

TEST(ParametrosRazuda, RecusaNomeLongoENumerosInvalidos) {
    // A 25-character name, letters for a number, 70000 above 65535, and a signed session each
    // fail.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-E123456789012345678901234"},
          {"-Uabc"},
          {"-U70000"},
          {"-L-1"}}) {
        CTQParametros p;
        std::string erro;
        EXPECT_FALSE(LeParametros(args, &p, &erro)) << args[0];
        EXPECT_FALSE(erro.empty());
    }
    CTQParametros p;
    std::string erro;
    // Its 23 characters take 26 bytes in UTF-8, so the limit must be counted per character.
    EXPECT_TRUE(LeParametros({"-EAçúcar União Ltda 12345"}, &p, &erro)) << erro;  // 23 characters
}
