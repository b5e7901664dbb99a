/*
 * Checks the model reader: a valid model parses to the expected columns and survives a
 * write-and-read round trip, each malformed text is refused and leaves no columns, and report
 * codes give their default titles.
 */
#include "server/reports/builder/report_model.h"

#include <gtest/gtest.h>

#include "server/reports/builder/monta_relatorio.h"

namespace {

const std::string kValido =
    "\xEF\xBB\xBF# Conciliação\r\n"
    "relatorio=CBN\r\n"
    "titulo=Conciliação do mês\r\n"
    "\r\n"
    "coluna=101;Data;16;esquerda;data\r\n"
    "coluna = 103 ; Valor ; 24,5 ; direita ; valor\n";

TEST(ModeloRelatorio, LeColunasNaOrdem) {
    ModeloRelatorio m;
    ASSERT_EQ(LeModeloRelatorio(kValido, "CBN", &m), S_OK);
    EXPECT_EQ(m.titulo, "Conciliação do mês");
    ASSERT_EQ(m.colunas.size(), 2u);
    EXPECT_EQ(m.colunas[1].identificador, 103);
    EXPECT_EQ(m.colunas[1].titulo, "Valor");
    EXPECT_DOUBLE_EQ(m.colunas[1].larguraMm, 24.5);
    EXPECT_EQ(m.colunas[1].alinhamento, Alinhamento::Direita);
    EXPECT_EQ(m.colunas[1].tipo, TipoColuna::Valor);

    ModeloRelatorio relido;
    // Writing and rereading must give the same text, which also checks that the written width
    // parses back.
    ASSERT_EQ(LeModeloRelatorio(EscreveModeloRelatorio(m), "CBN", &relido), S_OK);
    EXPECT_EQ(EscreveModeloRelatorio(relido), EscreveModeloRelatorio(m));
}

TEST(ModeloRelatorio, RecusaModelosMalFormados) {
    const std::string cab = "relatorio=CBN\n";
    const std::string col = "coluna=101;Data;16;esquerda;data\n";
    // Each case breaks one rule: another code, no columns, empty text, a repeated identifier, an
    // unknown alignment or kind, widths that are zero, negative, too wide, nan or with units, an
    // identifier below 101 or not numeric, four or six fields, a line without '=', an unknown key,
    // a control character, a NUL, and text over the size limit.
    const std::string casos[] = {
        "relatorio=EXT\n" + col,
        cab,
        "",
        cab + col + col,
        cab + "coluna=101;Data;16;meio;data\n",
        cab + "coluna=101;Data;16;esquerda;moeda\n",
        cab + "coluna=101;Data;0;esquerda;data\n",
        cab + "coluna=101;Data;-3;esquerda;data\n",
        cab + "coluna=101;Data;5000;esquerda;data\n",
        cab + "coluna=101;Data;nan;esquerda;data\n",
        cab + "coluna=101;Data;16mm;esquerda;data\n",
        cab + "coluna=100;Data;16;esquerda;data\n",
        cab + "coluna=abc;Data;16;esquerda;data\n",
        cab + "coluna=101;Data;16;esquerda\n",
        cab + "coluna=101;Da;ta;16;esquerda;data\n",
        cab + col + "linha sem sinal de igual\n",
        cab + col + "cor=azul\n",
        cab + "coluna=101;Da\x01ta;16;esquerda;data\n",
        cab + col + std::string("titulo=a\0b\n", 11),
        cab + col + "# " + std::string(kTamanhoMaximoModelo, 'x') + "\n",
    };
    for (const std::string& texto : casos) {
        ModeloRelatorio m;
        EXPECT_EQ(LeModeloRelatorio(texto, "CBN", &m), kModeloRelatorioInvalido) << texto;
        EXPECT_TRUE(m.colunas.empty());
    }
}

TEST(ModeloRelatorio, TituloPadraoPorCodigo) {
    EXPECT_EQ(TituloPadrao("CBT"), "Pendências de Tesouraria e Extrato");
    EXPECT_EQ(TituloPadrao("COF"), "Conciliação de Fornecedores");
}

}  // namespace
