/*
 * Runs LeValor over a table of amount texts under both reading rules and compares the error it
 * reports; the value in ten-thousandths and the sign mark are compared only for texts it accepts.
 * A separate test covers a text made only of blanks. DescreveErroValor is checked for the quoted,
 * trimmed text and its reason, with the expected strings written as Windows-1252 bytes.
 */
#include "client/importacao/valor_importado.h"

#include <gtest/gtest.h>

namespace {

// One table of amount texts: the value and the sign mark read, or the refusal.
TEST(LeValor, TextosDeValor) {
    // One row of the table: the text, the rule to read it by, and the expected result. Refused
    // rows put 0 in valor and sinal because those fields are not compared for them.
    struct Caso {
        const char* texto;
        RegraValor regra;
        int64_t valor;  // ten-thousandths
        char sinal;
        ErroValor erro;
    };
    // Short aliases keep each row on one line.
    constexpr RegraValor T = RegraValor::Texto;
    constexpr RegraValor O = RegraValor::Ofx;
    constexpr ErroValor ok = ErroValor::Nenhum;
    for (const Caso& c : {
             // Worked numbers: "1.234,56" under Texto takes the last separator as decimals, so
             // 1234,56 reais is 12345600 ten-thousandths; "1050" under Texto has two implied
             // decimals, giving 10,50 = 105000; under Ofx "1.234" is 1,234 reais = 12340.
             Caso{"1.234,56", T, 12345600, 0, ok},
             Caso{"1,234.56", T, 12345600, 0, ok},
             Caso{"1.234.567,89", T, 12345678900, 0, ok},
             Caso{"1,234,567.89", T, 12345678900, 0, ok},
             Caso{"1.234.567", T, 12345670000, 0, ok},
             Caso{"10,50", T, 105000, 0, ok},
             Caso{"10.50", T, 105000, 0, ok},
             Caso{"50.5", T, 505000, 0, ok},
             Caso{"0,5", T, 5000, 0, ok},
             Caso{",50", T, 5000, 0, ok},
             Caso{"1,2345", T, 12345, 0, ok},
             Caso{"1050", T, 105000, 0, ok},
             Caso{"5", T, 500, 0, ok},
             Caso{"000000000000012345", T, 1234500, 0, ok},
             Caso{"0,00", T, 0, 0, ok},
             Caso{"-1.234,56", T, 12345600, '-', ok},
             Caso{"+10,00", T, 100000, '+', ok},
             Caso{"10,00-", T, 100000, '-', ok},
             Caso{"100,00 D", T, 1000000, '-', ok},
             Caso{"100,00d", T, 1000000, '-', ok},
             Caso{"100,00 C", T, 1000000, '+', ok},
             Caso{"(100,00)", T, 1000000, '-', ok},
             Caso{"R$ 1.234,56", T, 12345600, 0, ok},
             Caso{"-R$ 1.234,56", T, 12345600, '-', ok},
             Caso{"R$ -1.234,56", T, 12345600, '-', ok},
             Caso{"R$\xA0"
                  "10,00",
                  T, 100000, 0, ok},
             Caso{"  10,00  ", T, 100000, 0, ok},
             Caso{"999.999.999.999,99", T, 9999999999999900, 0, ok},
             Caso{"1.234", T, 0, 0, ErroValor::Ambiguo},
             Caso{"1,234", T, 0, 0, ErroValor::Ambiguo},
             Caso{"1e5", T, 0, 0, ErroValor::NaoNumerico},
             Caso{"1E-2", T, 0, 0, ErroValor::NaoNumerico},
             Caso{"12.34,56", T, 0, 0, ErroValor::NaoNumerico},
             Caso{"1.234.56", T, 0, 0, ErroValor::NaoNumerico},
             Caso{"1,234,56", T, 0, 0, ErroValor::NaoNumerico},
             Caso{"10.,50", T, 0, 0, ErroValor::NaoNumerico},
             Caso{"1.234,5,6", T, 0, 0, ErroValor::NaoNumerico},
             Caso{"1 234,56", T, 0, 0, ErroValor::NaoNumerico},
             Caso{"10,", T, 0, 0, ErroValor::NaoNumerico},
             Caso{"abc", T, 0, 0, ErroValor::NaoNumerico},
             Caso{"-", T, 0, 0, ErroValor::NaoNumerico},
             Caso{"(100,00", T, 0, 0, ErroValor::NaoNumerico},
             Caso{"-100,00 D", T, 0, 0, ErroValor::SinalRepetido},
             Caso{"(-100,00)", T, 0, 0, ErroValor::SinalRepetido},
             Caso{"-100,00-", T, 0, 0, ErroValor::SinalRepetido},
             Caso{"0,12345", T, 0, 0, ErroValor::DecimaisDemais},
             Caso{"1.000.000.000.000,00", T, 0, 0, ErroValor::AcimaDoLimite},
             Caso{"99999999999999999999999,99", T, 0, 0, ErroValor::AcimaDoLimite},
             Caso{"100000000000000", T, 0, 0, ErroValor::AcimaDoLimite},
             Caso{"-50.00", O, 500000, '-', ok},
             Caso{"1234.5", O, 12345000, 0, ok},
             Caso{"1234", O, 12340000, 0, ok},
             Caso{"1.234", O, 12340, 0, ok},
             Caso{"10,5", O, 105000, 0, ok},
             Caso{"1e5", O, 0, 0, ErroValor::NaoNumerico},
         }) {
        const ValorLido lido = LeValor(c.texto, c.regra);
        // Streaming the text into each expectation makes a failing row name its own input.
        EXPECT_EQ(lido.erro, c.erro) << c.texto;
        // The value and sign of a refused text are not checked.
        if (c.erro == ok) {
            EXPECT_EQ(lido.valor.int64, c.valor) << c.texto;
            EXPECT_EQ(lido.sinal, c.sinal) << c.texto;
        }
    }
}

// A text of blanks reads as zero with no error and no sign, unlike "-", which the table refuses as
// NaoNumerico.
TEST(LeValor, SoBrancosNaoEValorNemErro) {
    const ValorLido lido = LeValor(" \t ", RegraValor::Texto);
    EXPECT_EQ(lido.erro, ErroValor::Nenhum);
    EXPECT_EQ(lido.valor.int64, 0);
    EXPECT_EQ(lido.sinal, 0);
}

TEST(DescreveErroValor, DizOTextoEOMotivo) {
    // The blanks around the input are dropped in the quoted text of the message.
    EXPECT_EQ(DescreveErroValor(" 1,234 ", ErroValor::Ambiguo),
              "\"1,234\" \xE9 amb\xEDguo: separador de milhar ou de decimais");
    EXPECT_EQ(DescreveErroValor("1e5", ErroValor::NaoNumerico), "\"1e5\" n\xE3o \xE9 um valor");
}

}  // namespace
