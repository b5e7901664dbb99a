// The sample statement files of share/exemplos import cleanly.
#include <gtest/gtest.h>

#include "client/importacao/importacao_fixture.h"

namespace {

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
    EXPECT_EQ(r.importados, 8u);
    const auto lancamentos = empresa.Lancamentos(1, 12);
    ASSERT_EQ(lancamentos.size(), 8u);
    EXPECT_STREQ(lancamentos[2].cHistBco, "TARIFA MANUTEN\xC7\xC3O CONTA");
    EXPECT_STREQ(lancamentos[4].cHistBco, "PAGTO FORNECEDOR DISTRIBUIDORA SOL LTDA");
    EXPECT_EQ(lancamentos[4].Documento, 8812);
    EXPECT_EQ(lancamentos[4].Valor.int64, 12301500);
    EXPECT_EQ(lancamentos[4].Natureza, '-');
    EXPECT_STREQ(lancamentos[7].Data, "30/06/10");

    EXPECT_EQ(ImportaExemplo("extrato-exemplo.ofx", kLeiauteOfx).duplicados, 8u);
}

TEST_F(Exemplos, Csv) {
    // The sample begins with a line of column names, which its layout skips.
    pedido.posicaoLeiaute = leiautes.Adiciona(
        Leiaute("CSV com cabeçalho", 2, 1),
        {Campo(TipoCampo::Data), Campo(TipoCampo::Documento), Campo(TipoCampo::Sinal),
         Campo(TipoCampo::Valor), Campo(TipoCampo::Historico)});
    const ResultadoImportacao r = ImportaExemplo("extrato-exemplo.csv", 2);
    EXPECT_EQ(r.situacao, SituacaoImportacao::Concluida);
    const auto lancamentos = empresa.Lancamentos(1, 12);
    ASSERT_EQ(lancamentos.size(), 10u);
    EXPECT_STREQ(lancamentos[0].cHistBco, "DEP\xD3SITO EM DINHEIRO");
    EXPECT_STREQ(lancamentos[1].cHistBco, "CHEQUE COMPENSADO N\xBA 852");
    EXPECT_EQ(lancamentos[3].Valor.int64, 32754000);
    EXPECT_EQ(lancamentos[3].Natureza, '+');
}

TEST_F(Exemplos, Febraban240) {
    pedido.filial = 0;
    pedido.conta = 0;
    contas.contas = {{12, "001", "1234-5", "12345-6", {1}}, {13, "001", "3064-2", "67890-1", {1}}};
    const ResultadoImportacao r =
        ImportaExemplo("extrato-exemplo-febraban240.ret", kLeiauteFebraban240);
    EXPECT_EQ(r.situacao, SituacaoImportacao::Concluida);
    EXPECT_EQ(r.importados, 11u);
    const auto doze = empresa.Lancamentos(1, 12);
    const auto treze = empresa.Lancamentos(1, 13);
    ASSERT_EQ(doze.size(), 8u);
    ASSERT_EQ(treze.size(), 3u);
    int64_t saldo = 100000000;
    for (const tagREGEXT_BANPS& e : doze) {
        saldo += e.Natureza == '+' ? e.Valor.int64 : -e.Valor.int64;
    }
    EXPECT_EQ(saldo, 165009800);
    EXPECT_STREQ(treze[1].cCodigoMvtoBco, "105");
    EXPECT_STREQ(treze[1].cHistBco, "TARIFA DOC/TED");
}

}  // namespace
