// OFX and OFC statements, in the forms banks send them, through the real import.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/importacao/elementos_ofx.h"
#include "client/importacao/importacao_fixture.h"
#include "client/importacao/importacao_ofx.h"

namespace {

// Elements must come out in order with closing tags marked, and the value must be trimmed. The
// header lines, the XML declaration and the comment (even with a '>' inside it) yield nothing. " 2
// \n" yields "2". "<C/>" yields C with no closing element.
TEST(ElementosOfx, TagsValoresEFechamentos) {
    ElementosOfx elementos(
        "OFXHEADER:100\n\n<?xml version=\"1.0\"?><!-- x > y --><OFX><A>1</A><B> 2 \n<C/></OFX>");
    std::vector<std::string> vistos;
    ElementoOfx e;
    while (elementos.Proximo(e)) {
        vistos.push_back((e.fechamento ? "/" : "") + std::string(e.nome) + "=" +
                         std::string(e.valor));
    }
    EXPECT_EQ(vistos, (std::vector<std::string>{"OFX=", "A=1", "/A=", "B=2", "C=", "/OFX="}));

    // A text cut inside a tag yields the complete elements before the cut and nothing for the cut
    // one.
    ElementosOfx cortado("<OFX><TRNAMT>-2<MEM");
    std::vector<std::string> antesDoCorte;
    while (cortado.Proximo(e)) {
        antesDoCorte.push_back(std::string(e.nome) + "=" + std::string(e.valor));
    }
    EXPECT_EQ(antesDoCorte, (std::vector<std::string>{"OFX=", "TRNAMT=-2"}));
}

TEST(DecodificaEntidades, ReferenciasConhecidas) {
    EXPECT_EQ(DecodificaEntidades("A&amp;B &lt;C&gt; &quot;D&quot; &apos;E&apos;"),
              "A&B <C> \"D\" 'E'");
    // Decimal and hexadecimal character references become single bytes; the expected text is given
    // as those bytes.
    EXPECT_EQ(DecodificaEntidades("CAF&#201; &#xE7; &#8364;"), "CAF\xC9 \xE7 \x80");
    // An unknown entity, an empty numeric reference and a bare '&' stay in the text as they are.
    EXPECT_EQ(DecodificaEntidades("P&G &nada; &#; fim &"), "P&G &nada; &#; fim &");
}

// An entry as the statement keeps it.
struct Esperado {
    const char* data;
    char natureza;
    // The stored amount carries four decimal places: 50.00 is 500000 and 1234.5 is 12345000.
    int64_t valor;
    // The check number as a number, "000456" giving 456, and 0 when the transaction has none.
    int32_t documento;
    const char* historico;
};

std::string Conta(const char* banco, const char* agencia, const char* conta) {
    return std::string("<BANKACCTFROM>\n<BANKID>") + banco + "\n<BRANCHID>" + agencia +
           "\n<ACCTID>" + conta + "\n<ACCTTYPE>CHECKING\n</BANKACCTFROM>\n";
}

// A transaction in the SGML form, one element a line, without closing tags.
std::string Transacao(const char* tipo, const char* data, const char* valor, const char* fitid,
                      const char* documento, const char* memo) {
    // Each posting date gets a time and a zone suffix, so the import must read the date from its
    // first eight digits.
    std::string t = std::string("<STMTTRN>\n<TRNTYPE>") + tipo + "\n<DTPOSTED>" + data +
                    "120000[-3:BRT]\n<TRNAMT>" + valor + "\n<FITID>" + fitid + "\n";
    // A check number element is written only for a non-empty document text.
    if (*documento) {
        t += std::string("<CHECKNUM>") + documento + "\n";
    }
    return t + "<MEMO>" + memo + "\n</STMTTRN>\n";
}

std::string Extrato(const std::string& conta, const std::string& transacoes) {
    return "<STMTRS>\n<CURDEF>BRL\n" + conta + "<BANKTRANLIST>\n<DTSTART>20100601\n" + transacoes +
           "</BANKTRANLIST>\n<LEDGERBAL>\n<BALAMT>100.00\n<DTASOF>20100630\n</LEDGERBAL>\n"
           "</STMTRS>\n";
}

std::string Ofx(const std::string& extratos) {
    return "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nENCODING:USASCII\nCHARSET:1252\n\n<OFX>\n"
           "<BANKMSGSRSV1>\n<STMTTRNRS>\n<TRNUID>1\n" +
           extratos + "</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
}

// Removes every line feed, header lines included, so the whole file is one line.
std::string SemQuebras(std::string texto) {
    std::erase(texto, '\n');
    return texto;
}

// Each transaction on a line of its own.
std::string UmaTransacaoPorLinha(std::string texto) {
    std::string saida;
    for (char c : texto) {
        if (c != '\n') {
            saida += c;
        } else if (saida.ends_with("</STMTTRN>") || saida.ends_with("<BANKTRANLIST>")) {
            saida += "\r\n";
        }
    }
    return saida;
}

// The chosen account written with a four-digit bank code. It still matches the accounts each case
// registers as "001", "1234-5", "12345-6".
const std::string kEscolhida = Conta("0001", "1234-5", "12345-6");
const std::string kTarifa = Transacao("DEBIT", "20100615", "-50.00", "1", "000456", "TARIFA");
const std::string kDeposito = Transacao("CREDIT", "20100616", "1234.5", "2", "", "DEPOSITO");
const std::vector<Esperado> kTarifaEDeposito = {{"15/06/10", '-', 500000, 456, "TARIFA"},
                                                {"16/06/10", '+', 12345000, 0, "DEPOSITO"}};

// The same two entries in the XML form, on one line with closing tags. The bank, agency and
// account are written as bare digits ("1", "12345", "123456"), which must still match the chosen
// account.
const char kXmlNumaLinha[] =
    "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><?OFX OFXHEADER=\"200\" VERSION=\"211\"?>"
    "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM><BANKID>1</BANKID>"
    "<BRANCHID>12345</BRANCHID><ACCTID>123456</ACCTID></BANKACCTFROM><BANKTRANLIST>"
    "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20100615</DTPOSTED><TRNAMT>-50.00</TRNAMT>"
    "<FITID>1</FITID><CHECKNUM>000456</CHECKNUM><MEMO>TARIFA</MEMO></STMTTRN>"
    "<STMTTRN><TRNTYPE>CREDIT</TRNTYPE><DTPOSTED>20100616</DTPOSTED><TRNAMT>1234.5</TRNAMT>"
    "<FITID>2</FITID><MEMO>DEPOSITO</MEMO></STMTTRN></BANKTRANLIST></STMTRS></STMTTRNRS>"
    "</BANKMSGSRSV1></OFX>";

// The older OFC form with CRLF line ends, ACCTFROM instead of BANKACCTFROM and numeric transaction
// types. Its check number is in CHKNUM and the deposit's description in NAME.
const char kOfc[] =
    "<OFC>\r\n<DTD>2\r\n<CPAGE>1252\r\n<ACCTSTMT>\r\n<ACCTFROM>\r\n<BANKID>001\r\n"
    "<BRANCHID>1234-5\r\n<ACCTID>12345-6\r\n<ACCTTYPE>0\r\n</ACCTFROM>\r\n<STMTRS>\r\n"
    "<STMTTRN>\r\n<TRNTYPE>1\r\n<DTPOSTED>20100615\r\n<TRNAMT>-50.00\r\n<FITID>1\r\n"
    "<CHKNUM>456\r\n<MEMO>TARIFA\r\n</STMTTRN>\r\n<STMTTRN>\r\n<TRNTYPE>0\r\n"
    "<DTPOSTED>20100616\r\n<TRNAMT>1234.50\r\n<FITID>2\r\n<NAME>DEPOSITO\r\n</STMTTRN>\r\n"
    "</STMTRS>\r\n</ACCTSTMT>\r\n</OFC>\r\n";

class FormasOfx : public Importacao {
  protected:
    // Registers an OFX layout and points the request at it and at the file name extrato.ofx, so
    // each test only supplies the file text.
    void SetUp() override {
        Importacao::SetUp();
        pedido.posicaoLeiaute = leiautes.Adiciona(Leiaute("OFX", kLeiauteOfx));
        pedido.tipoLeiaute = kLeiauteOfx;
        pedido.arquivo = Arquivo("extrato.ofx");
    }
};

// One table of the forms banks send: what each one stores, and how many transactions it refuses.
TEST_F(FormasOfx, CadaFormaDaOsLancamentosDoArquivo) {
    struct Caso {
        const char* nome;
        std::string texto;
        std::vector<Esperado> gravados;
        uint64_t recusados = 0;
        MotivoRecusa motivo = MotivoRecusa::Nenhum;
    };
    const std::string sgml = Ofx(Extrato(kEscolhida, kTarifa + kDeposito));
    const std::vector<Caso> casos = {
        {"um elemento por linha", sgml, kTarifaEDeposito},
        {"corpo numa linha", SemQuebras(sgml), kTarifaEDeposito},
        {"uma transação por linha", UmaTransacaoPorLinha(sgml), kTarifaEDeposito},
        {"XML numa linha", kXmlNumaLinha, kTarifaEDeposito},
        {"OFC", kOfc, kTarifaEDeposito},
        {"duas contas",
         Ofx(Extrato(Conta("0341", "0987", "5678-9"),
                     Transacao("DEBIT", "20100614", "-9.99", "9", "", "DE OUTRA CONTA")) +
             Extrato(kEscolhida, kTarifa + kDeposito)),
         kTarifaEDeposito, 1, MotivoRecusa::OutraConta},
        {"entidades",
         Ofx(Extrato(kEscolhida,
                     Transacao("DEBIT", "20100615", "-1.00", "1", "", "A&amp;B &lt;LTDA&gt;"))),
         {{"15/06/10", '-', 10000, 0, "A&B <LTDA>"}}},
        {"FITID",
         Ofx(Extrato(kEscolhida,
                     Transacao("DEBIT", "20100615", "-2.50", "A", "", "TARIFA PIX") +
                         Transacao("DEBIT", "20100615", "-2.50", "B", "", "TARIFA PIX") +
                         Transacao("DEBIT", "20100615", "-2.50", "A", "", "TARIFA PIX"))),
         {{"15/06/10", '-', 25000, 0, "TARIFA PIX"}, {"15/06/10", '-', 25000, 0, "TARIFA PIX"}},
         1,
         MotivoRecusa::Duplicado},
        {"débito com valor positivo",
         Ofx(Extrato(kEscolhida, Transacao("DEBIT", "20100615", "50.00", "1", "", "TARIFA") +
                                     Transacao("FEE", "20100615", "1.00", "2", "", "IOF"))),
         {{"15/06/10", '-', 500000, 0, "TARIFA"}, {"15/06/10", '-', 10000, 0, "IOF"}}},
        {"memo em duas linhas",
         Ofx(Extrato(kEscolhida, Transacao("DEBIT", "20100615", "-1.00", "1", "",
                                           "PAGTO FORNECEDOR\n   JOSE DA SILVA") +
                                     Transacao("DEBIT", "20100615", "-2.00", "2", "",
                                               "TED&#10;ENVIADA\tHOJE"))),
         {{"15/06/10", '-', 10000, 0, "PAGTO FORNECEDOR JOSE DA SILVA"},
          {"15/06/10", '-', 20000, 0, "TED ENVIADA HOJE"}}},
        {"byte de controle",
         Ofx(Extrato(kEscolhida, Transacao("DEBIT", "20100615", "-1.00", "1", "", "PAG\x01TO") +
                                     std::string("<STMTTRN><TRNAMT>-2.4\0\0</STMTTRN>", 33) +
                                     kDeposito)),
         {{"16/06/10", '+', 12345000, 0, "DEPOSITO"}},
         2,
         MotivoRecusa::CaracteresControle},
        {"valor ambíguo não é adivinhado",
         Ofx(Extrato(kEscolhida, Transacao("DEBIT", "20100615", "1e5", "1", "", "X"))),
         {},
         1,
         MotivoRecusa::ValorInvalido},
    };
    // Each case gets a fresh account code, 21 onward, with the chosen account's data. Earlier
    // cases' entries then cannot count as duplicates, and Lancamentos(1, conta) returns only this
    // case's entries.
    uint16_t conta = 20;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        contas.contas.push_back({++conta, "001", "1234-5", "12345-6", {1}});
        pedido.conta = conta;
        const ResultadoImportacao r = Importa(c.texto);
        EXPECT_TRUE(r.porTransacao);
        // Each transaction counts as one line read, whether it is stored or refused.
        EXPECT_EQ(r.linhasLidas, c.gravados.size() + c.recusados);
        EXPECT_EQ(r.importados, c.gravados.size());
        EXPECT_EQ(r.recusados, c.recusados);
        if (c.recusados > 0) {
            // recusasPorMotivo is indexed by the reason's enum value.
            EXPECT_EQ(r.recusasPorMotivo[static_cast<size_t>(c.motivo)], c.recusados);
        }
        const auto gravados = empresa.Lancamentos(1, conta);
        ASSERT_EQ(gravados.size(), c.gravados.size());
        for (size_t i = 0; i < gravados.size(); ++i) {
            EXPECT_STREQ(gravados[i].Data, c.gravados[i].data);
            EXPECT_EQ(gravados[i].Natureza, c.gravados[i].natureza);
            EXPECT_EQ(gravados[i].Valor.int64, c.gravados[i].valor);
            EXPECT_EQ(gravados[i].Documento, c.gravados[i].documento);
            EXPECT_STREQ(gravados[i].cHistBco, c.gravados[i].historico);
        }
    }
    // No case asks for confirmation, since every file holds the chosen account.
    EXPECT_TRUE(interacao.confirmacoes.empty());
}

TEST_F(FormasOfx, OutraContaNoArquivoVaiParaOsErrosComONumeroDaTransacao) {
    // The refused transaction is the second one in the file, counted across both statements.
    Importa(Ofx(Extrato(kEscolhida, kTarifa) +
                Extrato(Conta("0341", "0987", "5678-9"),
                        Transacao("DEBIT", "20100614", "-9.99", "9", "", "OUTRA"))));
    // The error line holds the transaction number, the reason, the other account's data and the
    // transaction text with its line breaks turned into spaces.
    EXPECT_EQ(Erros(),
              "Transa\xE7\xE3o 2: Extrato de outra conta: Banco \"0341\", Ag\xEAncia \"0987\", "
              "C/C \"5678-9\" - <STMTTRN> <TRNTYPE>DEBIT <DTPOSTED>20100614120000[-3:BRT] "
              "<TRNAMT>-9.99 <FITID>9 <MEMO>OUTRA </STMTTRN>\n");
}

TEST_F(FormasOfx, ArquivoSoDeOutraContaPedeConfirmacao) {
    // The two statements write one account in two ways ("0341"/"0987"/"5678-9" and
    // "341"/"987"/"56789"), and only one confirmation follows.
    const std::string outra = Ofx(Extrato(Conta("0341", "0987", "5678-9"), kTarifa) +
                                  Extrato(Conta("341", "987", "56789"), kDeposito));
    // When the confirmation is refused, nothing is stored and no errors file is written. Both
    // transactions still count as lines read.
    const ResultadoImportacao recusado = Importa(outra);
    EXPECT_EQ(recusado.situacao, SituacaoImportacao::ContaRecusada);
    EXPECT_EQ(recusado.linhasLidas, 2u);
    EXPECT_EQ(recusado.importados, 0u);
    ASSERT_EQ(interacao.confirmacoes.size(), 1u);
    EXPECT_EQ(interacao.confirmacoes[0].texto,
              "O arquivo é o extrato da conta Banco \"0341\", Agência \"0987\", C/C \"5678-9\", "
              "que não é a conta escolhida (Banco \"001\", Agência \"1234-5\", C/C "
              "\"12345-6\"). Importar os lançamentos na conta escolhida mesmo assim?");
    EXPECT_TRUE(empresa.Lancamentos(1, 12).empty());
    EXPECT_FALSE(ExisteErros());

    // Accepting the other account stores both entries in the chosen account.
    interacao.aceitaOutraConta = true;
    const ResultadoImportacao aceito = Importa(outra);
    EXPECT_EQ(aceito.situacao, SituacaoImportacao::Concluida);
    EXPECT_EQ(empresa.Lancamentos(1, 12).size(), 2u);
}

TEST_F(FormasOfx, ContaComAgenciaDentroDoAcctidESemBancoConfere) {
    const ContaBancaria conta{12, "341", "1234", "56789-0", {1}};
    EXPECT_TRUE(MesmaConta({"0341", "1234", "56789-0"}, conta));
    // Empty bank and agency are accepted. An ACCTID of "1234567890" matches as the agency "1234"
    // followed by the account digits "567890".
    EXPECT_TRUE(MesmaConta({"", "", "1234567890"}, conta));
    EXPECT_TRUE(MesmaConta({"341", "", "56789-0"}, conta));
    // A different bank, a different agency, or an account missing its check digit does not match.
    EXPECT_FALSE(MesmaConta({"001", "1234", "56789-0"}, conta));
    EXPECT_FALSE(MesmaConta({"341", "1235", "56789-0"}, conta));
    EXPECT_FALSE(MesmaConta({"341", "1234", "56789"}, conta));
}

// Bank, agency and account as banks write them: digits only, leading zeros dropped, the agency
// with or without its check digit, the bank code with 3 or 4 digits.
TEST_F(FormasOfx, ContaEscritaComoOsBancosEscrevemConfere) {
    const ContaBancaria conta{12, "001", "1234-5", "12345-6", {1}};
    for (const ContaOfx& c : std::vector<ContaOfx>{
             {"001", "1234", "12345-6"},
             {"1", "1234-5", "123456"},
             {"0001", "01234", "0012345-6"},
             {"0019", "12345", "12345-6"},
             {"001-9", "1234-5", "12345 6"},
             {"", "1234", "12345-6"},
         }) {
        EXPECT_TRUE(MesmaConta(c, conta)) << c.banco << " " << c.agencia << " " << c.conta;
    }
    for (const ContaOfx& c : std::vector<ContaOfx>{
             {"001", "1234-6", "12345-6"},
             {"001", "1235", "12345-6"},
             {"001", "123", "12345-6"},
             {"341", "1234", "12345-6"},
             {"0341", "1234", "12345-6"},
             {"001", "1234", "12345-7"},
             {"001", "1234", "12345"},
         }) {
        EXPECT_FALSE(MesmaConta(c, conta)) << c.banco << " " << c.agencia << " " << c.conta;
    }
    // The registered agency here has no check digit: "500-1" matches "0500" once leading zeros are
    // dropped and the extra digit is accepted. A four-digit bank "3417" matches "341" even with
    // the account written with no separator.
    const ContaBancaria semDigito{13, "341", "0500", "77777-7", {1}};
    EXPECT_TRUE(MesmaConta({"341", "500-1", "77777-7"}, semDigito));
    EXPECT_TRUE(MesmaConta({"3417", "0500", "777777"}, semDigito));
}

}  // namespace
