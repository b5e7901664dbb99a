// The sample statement files of share/exemplos import cleanly.
#include <gtest/gtest.h>

#include "client/importacao/importacao_fixture.h"

namespace {

// Copies a sample from the shared exemplos directory into the fixture's file and imports it. Only
// OFX and later types get a layout here, so a CSV test must set posicaoLeiaute before calling.
class Exemplos : public Importacao {
  protected:
    ResultadoImportacao ImportaExemplo(const char* nome, uint8_t tipo) {
        if (tipo >= kLeiauteOfx) {
            pedido.posicaoLeiaute = leiautes.Adiciona(Leiaute(nome, tipo));
        }
        pedido.tipoLeiaute = tipo;
        pedido.arquivo = Arquivo(nome);
        GravaArquivo(pedido.arquivo, LeArquivo(std::string(VOZ_SHARE_DIR) + "/exemplos/" + nome));
        return ImportaExtratos(pedido, empresa.Extrato(), leiautes, contas, interacao);
    }
};

TEST_F(Exemplos, Ofx) {
    const ResultadoImportacao r = ImportaExemplo("extrato-exemplo.ofx", kLeiauteOfx);
    EXPECT_EQ(r.situacao, SituacaoImportacao::Concluida);
    EXPECT_EQ(r.importados, 12u);
    const auto lancamentos = empresa.Lancamentos(1, 12);
    ASSERT_EQ(lancamentos.size(), 12u);
    EXPECT_STREQ(lancamentos[2].cHistBco, "PAGTO BOLETO DISTRIBUIDORA SOL LTDA");
    EXPECT_EQ(lancamentos[2].Documento, 4411);
    EXPECT_EQ(lancamentos[2].Valor.int64, 23184000);
    EXPECT_EQ(lancamentos[2].Natureza, '-');
    EXPECT_STREQ(lancamentos[11].cHistBco, "TARIFA PACOTE DE SERVI\xC7OS");
    // Dates are stored as day/month/two-digit year.
    EXPECT_STREQ(lancamentos[11].Data, "30/06/10");

    // Importing the same sample again refuses each of its 12 entries as a duplicate.
    EXPECT_EQ(ImportaExemplo("extrato-exemplo.ofx", kLeiauteOfx).duplicados, 12u);
}

TEST_F(Exemplos, Csv) {
    // The sample begins with a line of column names, which its layout skips, and holds the
    // month's opening and closing balances in rows that are not entries.
    pedido.posicaoLeiaute = leiautes.Adiciona(
        Leiaute("CSV com cabeçalho", 2, 1),
        {Campo(TipoCampo::Data), Campo(TipoCampo::Documento), Campo(TipoCampo::Sinal),
         Campo(TipoCampo::Valor), Campo(TipoCampo::Historico)});
    // After the skipped header row, two balance rows are set aside and eleven rows become entries.
    const ResultadoImportacao r = ImportaExemplo("extrato-exemplo.csv", 2);
    EXPECT_EQ(r.situacao, SituacaoImportacao::Concluida);
    EXPECT_EQ(r.desconsiderados, 2u);
    const auto lancamentos = empresa.Lancamentos(1, 12);
    ASSERT_EQ(lancamentos.size(), 11u);
    EXPECT_STREQ(lancamentos[0].cHistBco, "DEP\xD3SITO EM DINHEIRO");
    EXPECT_STREQ(lancamentos[5].cHistBco, "CHEQUE COMPENSADO N\xBA 56");
    EXPECT_EQ(lancamentos[3].Valor.int64, 30000000);
    EXPECT_EQ(lancamentos[3].Natureza, '+');
}

TEST_F(Exemplos, Febraban240) {
    // With branch and account 0, each entry lands in the account its line names. Both accounts
    // share bank and agency, so only the account numbers send nine entries to 12 and two to 13.
    pedido.filial = 0;
    pedido.conta = 0;
    contas.contas = {{12, "341", "0912", "04521-3", {1}}, {13, "341", "0912", "04588-0", {1}}};
    const ResultadoImportacao r =
        ImportaExemplo("extrato-exemplo-febraban240.ret", kLeiauteFebraban240);
    EXPECT_EQ(r.situacao, SituacaoImportacao::Concluida);
    EXPECT_EQ(r.importados, 11u);
    const auto doze = empresa.Lancamentos(1, 12);
    const auto treze = empresa.Lancamentos(1, 13);
    ASSERT_EQ(doze.size(), 9u);
    ASSERT_EQ(treze.size(), 2u);
    // The opening balance of the first account's batch header plus its entries gives the closing
    // balance of its batch trailer.
    int64_t saldo = 72156000;
    for (const tagREGEXT_BANPS& e : doze) {
        saldo += e.Natureza == '+' ? e.Valor.int64 : -e.Valor.int64;
    }
    // 72156000 plus the nine signed values must reach 154311000, a net of 82155000.
    EXPECT_EQ(saldo, 154311000);
    EXPECT_STREQ(treze[1].cCodigoMvtoBco, "105");
    EXPECT_STREQ(treze[1].cHistBco, "TARIFA MANUTENCAO CONTA");
}

}  // namespace
