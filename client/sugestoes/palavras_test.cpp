/*
 * Runs SeparaPalavras over four histories and compares both lists in order. The cases cover
 * leading zeros, a number glued to letters, dropped accents, dates and generic words left out, and
 * a repeated word kept once.
 */
#include "client/sugestoes/palavras.h"

#include <gtest/gtest.h>

namespace {

TEST(Palavras, NomesSemAcentoENumerosSemZerosAEsquerda) {
    const struct {
        const char* texto;
        std::vector<std::string> palavras;
        std::vector<int64_t> numeros;
    } casos[] = {
        {"CHEQUE COMPENSADO Nº 000854", {}, {854}},
        {"Recebimento João Pereira — NF1240", {"JOAO", "PEREIRA"}, {1240}},
        {"PIX RECEBIDO MARIA APARECIDA SOUZA 10/06", {"MARIA", "APARECIDA", "SOUZA"}, {}},
        {"Laticínios Serra Azul Ltda, Laticínios", {"LATICINIOS", "SERRA", "AZUL"}, {}},
    };
    for (const auto& c : casos) {
        const PalavrasDoTexto p = SeparaPalavras(c.texto);
        // The text is printed with each failure so the case that failed can be seen.
        EXPECT_EQ(p.palavras, c.palavras) << c.texto;
        EXPECT_EQ(p.numeros, c.numeros) << c.texto;
    }
}

}  // namespace
