/*
 * Checks ComporHistorico against a table of history and complement pairs, against the marker
 * texts, and against both length limits. Each failure prints the inputs that produced it.
 */
#include "server/reports/comum/compor_historico.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* historico;
    const char* complemento;
    const char* esperado;
};

TEST(ComporHistorico, PreencheOsMarcadoresComAsLinhasDoComplemento) {
    // "PAGTO *N *N *N" with "1\r\n2" shows CR LF as a single break, and shows the third marker
    // getting nothing once the lines run out.
    const Caso casos[] = {
        {"PAGTO *N REF *MA", "123\n03/10", "PAGTO 123 REF 03/10"},
        {"pagto *n ref *ma", "123\n03/10", "pagto 123 ref 03/10"},
        {"VENCTO *DMA", "15/06/2010", "VENCTO 15/06/2010"},
        {"NF * PARCELA", "881", "NF 881 PARCELA"},
        {"NF *, PARCELA", "881", "NF 881, PARCELA"},
        {"TARIFA *X", "123", "TARIFA *X"},
        {"TARIFA *", "JUNHO", "TARIFA JUNHO "},
        {"", "TEXTO LIVRE\nSEGUNDA LINHA", "TEXTO LIVRE\nSEGUNDA LINHA"},
        {"PAGTO *N REF *MA", "", "PAGTO  REF "},
        {"PAGTO *N *N *N", "1\r\n2", "PAGTO 1 2 "},
        {"*D A *C", "1", "*D A *C"},
        {"REF *GD", "", "REF *GD"},
        {"AÇÃO *N", "Nº 5", "AÇÃO Nº 5"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ComporHistorico(c.historico, c.complemento), c.esperado)
            << '"' << c.historico << "\" + \"" << c.complemento << '"';
    }
}

TEST(ComporHistorico, MarcadoresDeTextoUsamOsTextosDados) {
    const TextosMarcadores textos{"BANCO", "CLIENTE", "ATIVO", "PASSIVO"};
    EXPECT_EQ(ComporHistorico("DE *D PARA *C (*GD/*GC) *DMA", "10/06", textos),
              "DE BANCO PARA CLIENTE (ATIVO/PASSIVO) 10/06");
}

TEST(ComporHistorico, LimitaOHistoricoLidoEADescricao) {
    const std::string longo(600, 'A');
    // 600 letters with no marker come back cut to the 500 characters that are read.
    EXPECT_EQ(ComporHistorico(longo, "").size(), kMaximoHistoricoLido);
    // One complement line of 600 bytes fills the description and is cut at 511.
    EXPECT_EQ(ComporHistorico("*N", std::string(300, 'B') + std::string(300, 'C')).size(),
              kMaximoHistoricoComposto);
    // Characters, not bytes: a description of accented letters is never cut inside one.
    std::string cedilhas;
    for (int i = 0; i < 600; ++i) {
        cedilhas += "ç";
    }
    // Each ç is two bytes in UTF-8, so 511 characters make 1022 bytes.
    EXPECT_EQ(ComporHistorico("", cedilhas).size(), 2 * kMaximoHistoricoComposto);
}

}  // namespace
