/*
 * Tests NormalizaOfx on its own, then LeitorOfx on whole statements. LeOfx takes a statement
 * through the same path an import takes: the text is normalised, split into lines, and each line
 * goes to LeitorOfx::Le. Termina then reports whatever the text left open. Each test checks the
 * entries and errors that DestinoGravado records: dates, signed amounts, documents, descriptions
 * and the text an entry was read from.
 */
#include "client/importacao/leitor_ofx.h"

#include <gtest/gtest.h>

#include "client/importacao/importacao_fakes.h"
#include "client/importacao/leitura_arquivo.h"

namespace {

// Normalises the text and reads every line, as an import does (trailing blanks removed).
DestinoGravado LeOfx(std::string_view arquivo) {
    std::string texto = NormalizaOfx(arquivo);
    LinhasTexto linhas(texto);
    LeitorOfx leitor;
    DestinoGravado destino;
    for (uint64_t i = 0; i < linhas.Quantidade(); ++i) {
        const std::string_view linha = linhas.Proxima();
        std::string_view copia = linha;
        // find_last_not_of gives npos on a line of blanks only, and npos + 1 wraps to 0, so such a
        // line gives an empty copy.
        copia = copia.substr(0, copia.find_last_not_of(' ') + 1);
        leitor.Le(linha, copia, destino);
    }
    // Termina has to run after the last line, because it reports a transaction that was never
    // ended or a text that stops before </OFX>.
    leitor.Termina(destino);
    return destino;
}

// Valor.int64 keeps four decimal places, so -50.00 gives 500000 with Natureza '-', and the
// CHECKNUM 000456 gives 456.
void EsperaTarifa(const tagREGEXT_BANPS& r) {
    EXPECT_STREQ(r.Data, "15/02/2010");
    EXPECT_EQ(r.Natureza, '-');
    EXPECT_EQ(r.Valor.int64, 500000);
    EXPECT_EQ(r.Documento, 456);
    EXPECT_STREQ(r.cHistBco, "TARIFA");
}

TEST(NormalizaOfx, UmElementoPorLinha) {
    // Everything before the first '<' after the first character is dropped as header. A tag
    // followed at once by '<' gets a line feed. No line feed is added at the very end.
    EXPECT_EQ(NormalizaOfx("OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><A>1</A><B>2</B></OFX>"),
              "<OFX>\n<A>1</A>\n<B>2</B>\n</OFX>");
    // The first '<' after position 0 is that of </DTPOSTED>, so "<DTPOSTED>20100215" is dropped as
    // header. The </DTPOSTED> itself is replaced by the line feed, which is why the result starts
    // with "\n".
    EXPECT_EQ(NormalizaOfx("<DTPOSTED>20100215</DTPOSTED><TRNAMT>-5</TRNAMT><MEMO>X</MEMO></S>"),
              "\n<TRNAMT>-5\n<MEMO>X\n</S>");
    // </CHECKNUM> is replaced by the line feed, but </NAME> is not on that list, so it is kept and
    // followed by one.
    EXPECT_EQ(NormalizaOfx("<OFX><CHECKNUM>1</CHECKNUM><NAME>N</NAME><X>"),
              "<CHECKNUM>1\n<NAME>N</NAME>\n<X>");
    EXPECT_EQ(NormalizaOfx("<OFX>\n<TRNAMT>5\n"), "<TRNAMT>5\n");
    // With no '<' after the first character, the text comes back unchanged. An empty text and a
    // lone unfinished tag are handled the same way.
    EXPECT_EQ(NormalizaOfx("sem tags"), "sem tags");
    EXPECT_EQ(NormalizaOfx(""), "");
    EXPECT_EQ(NormalizaOfx("<A><B"), "<B");
}

TEST(LeitorOfx, TransacaoXmlEmUmaLinha) {
    const DestinoGravado d = LeOfx(
        "<?xml version=\"1.0\"?><OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST>"
        "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20100215</DTPOSTED><TRNAMT>-50.00</TRNAMT>"
        "<FITID>9</FITID><CHECKNUM>000456</CHECKNUM><MEMO>TARIFA</MEMO></STMTTRN>"
        "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>");
    ASSERT_EQ(d.lancamentos.size(), 1u);
    EXPECT_TRUE(d.erros.empty());
    EsperaTarifa(d.lancamentos[0].registro);
    // origem holds the normalised lines from <STMTTRN> to </STMTTRN> joined by line feeds. Closing
    // tags such as </FITID> are kept, while the four listed closing tags are gone.
    EXPECT_EQ(d.lancamentos[0].origem,
              "<STMTTRN>\n<TRNTYPE>DEBIT</TRNTYPE>\n<DTPOSTED>20100215\n<TRNAMT>-50.00\n"
              "<FITID>9</FITID>\n<CHECKNUM>000456\n<MEMO>TARIFA\n</STMTTRN>");
}

// The SGML form, with CRLF lines, a time and zone after the date, blanks after the amount and no
// closing tags, must give the same entry as the XML form.
TEST(LeitorOfx, TransacaoSgmlSemFechamentos) {
    const DestinoGravado d = LeOfx(
        "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX>\r\n<BANKTRANLIST>\r\n<STMTTRN>\r\n"
        "<TRNTYPE>DEBIT\r\n<DTPOSTED>20100215120000[-3:BRT]\r\n<TRNAMT>-50.00   \r\n<FITID>9\r\n"
        "<CHECKNUM>000456\r\n<MEMO>TARIFA\r\n</STMTTRN>\r\n</BANKTRANLIST>\r\n</OFX>\r\n");
    ASSERT_EQ(d.lancamentos.size(), 1u);
    EsperaTarifa(d.lancamentos[0].registro);
    EXPECT_TRUE(d.erros.empty());
}

// 1234.5 gives 12345000 with '+'. Of "  123456789012" only the last nine digits, 456789012, are
// kept, and with no <MEMO> the <NAME> becomes the description.
TEST(LeitorOfx, ValorPositivoComUmDecimalEChequeDeDozeDigitos) {
    const DestinoGravado d = LeOfx(
        "<OFX>\n<STMTTRN>\n<DTPOSTED>20100601\n<TRNAMT>1234.5\n<CHECKNUM>  123456789012\n"
        "<NAME>DEPOSITO\n</STMTTRN>\n</OFX>\n");
    ASSERT_EQ(d.lancamentos.size(), 1u);
    const tagREGEXT_BANPS& r = d.lancamentos[0].registro;
    EXPECT_EQ(r.Valor.int64, 12345000);
    EXPECT_EQ(r.Natureza, '+');
    EXPECT_EQ(r.Documento, 456789012);
    EXPECT_STREQ(r.Data, "01/06/2010");
    EXPECT_STREQ(r.cHistBco, "DEPOSITO");
}

TEST(LeitorOfx, NomeEMemoDaoUmLancamentoComOMemo) {
    const DestinoGravado d = LeOfx(
        "<OFX>\n<STMTTRN>\n<DTPOSTED>20100601\n<TRNAMT>-10\n<NAME>PADARIA\n"
        "<MEMO>COMPRA CARTAO DEBITO PADARIA BOA VISTA LTDA SAO PAULO SP\n</STMTTRN>\n"
        "<STMTTRN>\n<DTPOSTED>20100602\n<TRNAMT>-11\n<NAME>MERCADO\n</STMTTRN>\n</OFX>\n");
    ASSERT_EQ(d.lancamentos.size(), 2u);
    // The memo is cut to 49 characters. The second transaction, which has only a <NAME>, shows
    // that the first one's memo does not carry over.
    EXPECT_STREQ(d.lancamentos[0].registro.cHistBco,
                 "COMPRA CARTAO DEBITO PADARIA BOA VISTA LTDA SAO P");
    EXPECT_STREQ(d.lancamentos[1].registro.cHistBco, "MERCADO");
}

TEST(LeitorOfx, TransacaoSemDescricaoDaLancamentoSemDescricao) {
    const DestinoGravado d =
        LeOfx("<OFX>\n<STMTTRN>\n<DTPOSTED>20100601\n<TRNAMT>-10\n</STMTTRN>\n</OFX>");
    ASSERT_EQ(d.lancamentos.size(), 1u);
    EXPECT_STREQ(d.lancamentos[0].registro.cHistBco, "");
    EXPECT_EQ(d.lancamentos[0].registro.Valor.int64, 100000);
}

// The second <STMTTRN> ends the first transaction. The third <DTPOSTED> starts a third entry with
// no <STMTTRN>, and </BANKTRANLIST> ends it, so no error is reported.
TEST(LeitorOfx, SemFechamentoDaTransacaoAProximaOuOFimDaListaEncerram) {
    const DestinoGravado d = LeOfx(
        "<OFX>\n<STMTTRN>\n<DTPOSTED>20100601\n<TRNAMT>-1\n<MEMO>A\n"
        "<STMTTRN>\n<DTPOSTED>20100602\n<TRNAMT>-2\n<MEMO>B\n"
        "<DTPOSTED>20100603\n<TRNAMT>-3\n<MEMO>C\n</BANKTRANLIST>\n</OFX>\n");
    ASSERT_EQ(d.lancamentos.size(), 3u);
    EXPECT_STREQ(d.lancamentos[0].registro.cHistBco, "A");
    EXPECT_STREQ(d.lancamentos[1].registro.cHistBco, "B");
    EXPECT_STREQ(d.lancamentos[2].registro.Data, "03/06/2010");
    EXPECT_EQ(d.lancamentos[2].registro.Valor.int64, 30000);
    EXPECT_TRUE(d.erros.empty());
}

// The text also lacks </OFX>, yet the unfinished transaction is the only error. That error starts
// with the transaction's lines.
TEST(LeitorOfx, ArquivoCortadoNoMeioDeUmaTransacaoDaErro) {
    const DestinoGravado d = LeOfx(
        "<OFX><BANKTRANLIST><STMTTRN><DTPOSTED>20100601</DTPOSTED><TRNAMT>-1</TRNAMT>"
        "<MEMO>A</MEMO></STMTTRN><STMTTRN><DTPOSTED>20100602</DTPOSTED><TRNAMT>-2");
    ASSERT_EQ(d.lancamentos.size(), 1u);
    ASSERT_EQ(d.erros.size(), 1u);
    EXPECT_EQ(d.erros[0],
              "<STMTTRN>\n<DTPOSTED>20100602\n<TRNAMT>-2 - Transa\xE7\xE3o incompleta: o arquivo "
              "termina antes do fim da transa\xE7\xE3o");
}

// The trailing "<STMTTRN" has no '>' and starts no transaction, so only the missing </OFX> is
// reported.
TEST(LeitorOfx, TextoQueAcabaAntesDoFimDoOfxDaErro) {
    const DestinoGravado d =
        LeOfx("<OFX>\n<STMTTRN>\n<DTPOSTED>20100601\n<TRNAMT>-1\n<MEMO>A\n</STMTTRN>\n<STMTTRN");
    EXPECT_EQ(d.lancamentos.size(), 1u);
    EXPECT_EQ(d.erros,
              std::vector<std::string>{"Arquivo OFX incompleto: o texto termina antes de </OFX>."});
}

// "2010" and "2010X601" leave Data empty but still give an entry. The date after a leading blank
// is still read.
TEST(LeitorOfx, DataSemOitoDigitosNaoEGravada) {
    const DestinoGravado d = LeOfx(
        "<OFX>\n<STMTTRN>\n<DTPOSTED>2010\n<TRNAMT>-1\n<MEMO>A\n</STMTTRN>\n"
        "<STMTTRN>\n<DTPOSTED>2010X601\n<TRNAMT>-1\n<MEMO>B\n</STMTTRN>\n"
        "<STMTTRN>\n<DTPOSTED> 20100601\n<TRNAMT>-1\n<MEMO>C\n</STMTTRN>\n</OFX>\n");
    ASSERT_EQ(d.lancamentos.size(), 3u);
    EXPECT_STREQ(d.lancamentos[0].registro.Data, "");
    EXPECT_STREQ(d.lancamentos[1].registro.Data, "");
    EXPECT_STREQ(d.lancamentos[2].registro.Data, "01/06/2010");
}

// A <TRNAMT> outside a transaction also opens one. Left unended, it gives one error and no entry.
TEST(LeitorOfx, ElementosForaDeTransacaoAbremUma) {
    const DestinoGravado d = LeOfx("<OFX>\n<TRNAMT>-1\n<MEMO>SOLTO\n");
    EXPECT_TRUE(d.lancamentos.empty());
    ASSERT_EQ(d.erros.size(), 1u);
    EXPECT_EQ(d.erros[0].substr(0, 21), "<TRNAMT>-1\n<MEMO>SOLT");
}

}  // namespace
