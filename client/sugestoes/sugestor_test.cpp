/*
 * Tests the reconciliation matcher end to end. Each case builds statement and treasury entries
 * from date and amount text, runs CandidatasConciliacao, then runs EscolheSugestoes with every
 * candidate available, and checks the first chosen suggestion's indices, reasons and score. One
 * table-driven test covers one pairing kind per row. Another checks that implausible partners
 * yield nothing, and a third checks that equal amounts on close dates are told apart by history
 * names. The helpers make each failure message carry the score and reasons of the suggestion that
 * failed.
 */
#include "client/sugestoes/sugestor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/dates.h"
#include "foundation/money_text.h"

namespace {

// Builds one entry from text: the amount goes through TextoParaValor (its int64 is kept) and the
// date through TextoParaData. The brace order must follow LancamentoComparavel's field order
// (valor, data, entrada, documento, historico). A documento of 0 means none.
LancamentoComparavel L(const char* data, const char* valor, bool entrada, const char* historico,
                       int32_t documento = 0) {
    return {TextoParaValor(valor).int64, TextoParaData(data), entrada, documento, historico};
}

// The suggestions chosen for the two lists, best first.
std::vector<Sugestao> Sugere(const std::vector<LancamentoComparavel>& extrato,
                             const std::vector<LancamentoComparavel>& tesouraria) {
    const std::vector<Sugestao> todas = CandidatasConciliacao(extrato, tesouraria);
    std::vector<Sugestao> escolhidas;
    // The filter lets every candidate through, so no entry is held back. The ids returned index
    // `todas`, and copying them in turn keeps the best-first order.
    for (size_t id :
         EscolheSugestoes(todas, extrato.size(), tesouraria.size(), [](size_t) { return true; })) {
        escolhidas.push_back(todas[id]);
    }
    return escolhidas;
}

bool TemMotivo(const Sugestao& s, const std::string& motivo) {
    return std::find(s.motivos.begin(), s.motivos.end(), motivo) != s.motivos.end();
}

// Renders the score and then each reason, e.g. "85: mesmo valor; 3 dias depois;", so failures show
// the whole suggestion.
std::string Motivos(const Sugestao& s) {
    std::string texto = std::to_string(s.pontuacao) + ":";
    for (const std::string& m : s.motivos) {
        texto += " " + m + ";";
    }
    return texto;
}

// Each kind of pairing: the lists, the suggestion expected first and the reasons it must give.
TEST(Sugestor, CadaTipoDePareamento) {
    // Each row gives the expected statement and treasury indices of the first suggestion and the
    // reasons it must include (others may appear too). `minimo` is a floor on its score, not an
    // exact value.
    const struct {
        const char* nome;
        std::vector<LancamentoComparavel> extrato;
        std::vector<LancamentoComparavel> tesouraria;
        std::vector<uint32_t> extratos;
        std::vector<uint32_t> lancamentos;
        std::vector<std::string> motivos;
        int minimo;
    } casos[] = {
        {"cheque compensado três dias depois, número no histórico",
         {L("15/06/2010", "1.250,00", false, "CHEQUE COMPENSADO Nº 000854")},
         {L("12/06/2010", "1.250,00", false, "Pagto Laticínios Serra Azul - cheque 854", 854),
          L("14/06/2010", "1.250,00", false, "Pagto Gráfica Aurora NF 7781", 7781)},
         {0},
         {0},
         {"mesmo valor", "3 dias depois", "documento 854 no histórico"},
         80},
        {"depósito de três cheques lançados um a um",
         {L("11/06/2010", "2.350,00", true, "DEPOSITO CHEQUE", 77)},
         {L("10/06/2010", "1.000,00", true, "Recebimento cheque Ana Lima"),
          L("10/06/2010", "850,00", true, "Recebimento cheque José Rocha"),
          L("10/06/2010", "700,00", true, "Recebimento cheque Otávio Dias"),
          L("10/06/2010", "500,00", true, "Recebimento cheque Rita Nunes")},
         {0},
         {0, 1, 3},
         {"soma de 3 lançamentos", "1 dia depois"},
         40},
        {"PIX com o nome do pagador nos dois históricos",
         {L("10/06/2010", "800,00", true, "PIX RECEBIDO MARIA APARECIDA SOUZA")},
         {L("10/06/2010", "800,00", true, "Recebimento João Pereira NF 1240", 1240),
          L("09/06/2010", "800,00", true, "Recebimento Maria Aparecida Souza NF 1234", 1234)},
         {0},
         {1},
         {"mesmo valor", "1 dia depois", "nome do pagador"},
         80},
        {"cartão líquido da taxa da adquirente",
         {L("11/06/2010", "976,50", true, "CIELO VENDAS CREDITO")},
         {L("10/06/2010", "1.000,00", true, "Vendas cartão Cielo 10/06")},
         {0},
         {0},
         {"diferença de 23,50 (tarifa?)", "1 dia depois", "nome do pagador"},
         50},
        {"transferência lançada no dia errado",
         {L("20/06/2010", "3.000,00", true, "TED RECEBIDA CARLOS ALMEIDA")},
         {L("02/06/2010", "3.000,00", true, "Transferência de Carlos Almeida")},
         {0},
         {0},
         {"mesmo valor", "18 dias depois", "nome do pagador"},
         40},
        {"um pagamento feito pelo banco em dois débitos",
         {L("10/06/2010", "1.800,00", false, "PIX ENVIADO DISTRIBUIDORA ALVORADA"),
          L("11/06/2010", "1.200,00", false, "PIX ENVIADO DISTRIBUIDORA ALVORADA")},
         {L("10/06/2010", "3.000,00", false, "Pagto Distribuidora Alvorada NF 5566", 5566)},
         {0, 1},
         {0},
         {"soma de 2 lançamentos", "1 dia depois", "nome do favorecido"},
         60},
    };
    // In the first row the second treasury entry has the same amount and is a day closer, yet
    // document 854 in the bank history must make the first one win. In the second row 1.000 + 850
    // + 500 = 2.350 selects indices 0, 1 and 3 and leaves the 700 out.
    for (const auto& c : casos) {
        const std::vector<Sugestao> s = Sugere(c.extrato, c.tesouraria);
        // ASSERT returns from the whole test on an empty result, so later rows go unchecked then,
        // and s[0] below is never read out of range.
        ASSERT_FALSE(s.empty()) << c.nome;
        EXPECT_EQ(s[0].extratos, c.extratos) << c.nome;
        EXPECT_EQ(s[0].tesouraria, c.lancamentos) << c.nome;
        for (const std::string& m : c.motivos) {
            // For the card row the reason carries 1.000,00 − 976,50 = 23,50, written with a
            // decimal comma, and must match exactly.
            EXPECT_TRUE(TemMotivo(s[0], m)) << c.nome << ": " << m << " em " << Motivos(s[0]);
        }
        // Only a floor and the 100 ceiling are checked, so scoring changes that keep each row
        // within them still pass.
        EXPECT_GE(s[0].pontuacao, c.minimo) << c.nome << ": " << Motivos(s[0]);
        EXPECT_LE(s[0].pontuacao, 100) << c.nome;
    }
}

// What must not be suggested: the same amount a month away from another payer, a bank fee with
// nothing like it, a debit against money in.
TEST(Sugestor, NadaSugeridoSemParceiroPlausivel) {
    // Same amount and direction, but 32 days apart and with different names: nothing may be
    // chosen.
    EXPECT_TRUE(Sugere({L("10/06/2010", "500,00", true, "PIX RECEBIDO ANA LIMA")},
                       {L("12/07/2010", "500,00", true, "Recebimento Bruno Costa NF 2222", 2222)})
                    .empty());
    // A 45,00 fee against a 1.200,00 payment on the same day: the amounts are unrelated, so no
    // pairing.
    EXPECT_TRUE(Sugere({L("30/06/2010", "45,00", false, "TARIFA PACOTE SERVICOS")},
                       {L("30/06/2010", "1.200,00", false, "Pagto Gráfica Aurora NF 7781")})
                    .empty());
    // Same amount, day and name, but a debit against a credit: direction alone must rule the pair
    // out.
    EXPECT_TRUE(Sugere({L("10/06/2010", "500,00", false, "PIX ENVIADO ANA LIMA")},
                       {L("10/06/2010", "500,00", true, "Recebimento Ana Lima")})
                    .empty());
}

// Two statement entries of one amount against two treasury entries of that amount: the names
// decide, and without names neither pairing reaches 80.
TEST(Sugestor, ValoresIguaisEmDatasProximas) {
    const std::vector<LancamentoComparavel> extrato = {
        L("10/06/2010", "1.200,00", false, "PIX ENVIADO COMERCIAL IPIRANGA LTDA"),
        L("11/06/2010", "1.200,00", false, "PIX ENVIADO GRAFICA AURORA LTDA")};
    const std::vector<LancamentoComparavel> tesouraria = {
        L("11/06/2010", "1.200,00", false, "Pagto Gráfica Aurora Ltda NF 7781", 7781),
        L("10/06/2010", "1.200,00", false, "Pagto Comercial Ipiranga Ltda NF 7790", 7790)};
    // Statement 0 (Ipiranga, 10/06) belongs with treasury 1, and statement 1 (Aurora, 11/06)
    // belongs with treasury 0. Date and amount fit both pairings about equally, so only the names
    // separate them.
    const std::vector<Sugestao> s = Sugere(extrato, tesouraria);
    ASSERT_EQ(s.size(), 2U);
    for (const Sugestao& uma : s) {
        // Checks the crossed pairing: statement 0 takes treasury 1 and statement 1 takes treasury
        // 0.
        EXPECT_EQ(uma.tesouraria[0], uma.extratos[0] == 0 ? 1U : 0U) << Motivos(uma);
        EXPECT_GE(uma.pontuacao, 80) << Motivos(uma);
    }
    // With histories that name nobody the tie stays open. Which pairs are chosen, if any, is not
    // asserted, only that each scores below 80.
    const std::vector<Sugestao> semNomes =
        Sugere({L("10/06/2010", "1.200,00", false, "PIX ENVIADO"),
                L("11/06/2010", "1.200,00", false, "PIX ENVIADO")},
               {L("11/06/2010", "1.200,00", false, "Pagamento"),
                L("10/06/2010", "1.200,00", false, "Pagamento")});
    // An empty result also passes this loop.
    for (const Sugestao& uma : semNomes) {
        EXPECT_LT(uma.pontuacao, 80) << Motivos(uma);
    }
}

}  // namespace
