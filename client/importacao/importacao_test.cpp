/*
 * Tests the import of statement files into the statement object through the `Importacao` fixture.
 * `Importa` writes the given text to the request's file and runs the import. Each test then checks
 * four things: the result's counts and `situacao`, the entries stored per branch and account
 * (`empresa.Lancamentos`), the error file's text (`Erros()`), and what the recorded interaction
 * was told, asked or shown. Subclasses of `TQCL_Extrato` make the server refuse a record, drop the
 * connection or fail to list, so those paths run without a real server. `ImportacaoFebraban` swaps
 * in a 240-column layout whose detail lines each pick their own account.
 */
#include "client/importacao/importacao.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "client/importacao/importacao_fixture.h"
#include "client/importacao/motivos_recusa.h"
#include "foundation/dates.h"
#include "foundation/text.h"

namespace {

// The marker line the error file gets for the header lines left out. The literal is split after
// `\xC7` because a hex escape takes every hex digit that follows it, and "A" is one.
const char kCabecalho[] =
    "LINHA DESCONSIDERADA - CABE\xC7"
    "ALHO";
// The marker line written after the entries when footer lines were left out.
const char kRodape[] = "LINHA DESCONSIDERADA - RODAP\xC9";

// The default layout reads date;document;C or D;amount;description, and the default period is June
// 2010.
TEST_F(Importacao, GravaCadaLinhaNoExtratoEscolhido) {
    const ResultadoImportacao r =
        Importa("01/06/2010;000123;C;2.350,00;DEPOSITO\r\n02/06/2010;852;D;850,00;CHEQUE 852\r\n");
    EXPECT_EQ(r.situacao, SituacaoImportacao::Concluida);
    EXPECT_EQ(r.linhasLidas, 2u);
    EXPECT_EQ(r.importados, 2u);
    EXPECT_EQ(r.recusados, 0u);
    EXPECT_EQ(r.arquivoErros, "");
    EXPECT_FALSE(ExisteErros());

    // Branch 1 and account 12 are where the fixture's request points unless a test changes it.
    const auto lancamentos = empresa.Lancamentos(1, 12);
    ASSERT_EQ(lancamentos.size(), 2u);
    // The date is stored as DD/MM/YY.
    EXPECT_STREQ(lancamentos[0].Data, "01/06/10");
    // The document "000123" is stored as the number 123, leading zeros dropped.
    EXPECT_EQ(lancamentos[0].Documento, 123);
    EXPECT_EQ(lancamentos[0].Natureza, '+');
    // Amounts are stored with four decimals: 2.350,00 is 2350.00 × 10000 = 23500000. "C" gives
    // '+', and "D" gives '-' with a positive value.
    EXPECT_EQ(lancamentos[0].Valor.int64, 23500000);
    EXPECT_STREQ(lancamentos[0].cHistBco, "DEPOSITO");
    EXPECT_EQ(lancamentos[1].Natureza, '-');
    EXPECT_EQ(lancamentos[1].Valor.int64, 8500000);

    // No header or footer line to leave out: no notice of it; the closing message counts.
    ASSERT_EQ(interacao.informados.size(), 1u);
    EXPECT_EQ(interacao.informados[0].titulo, "Importação");
    EXPECT_EQ(interacao.informados[0].texto,
              "Importação concluída com sucesso.\n\nLinhas lidas: 2; importadas: 2; recusadas: 0 "
              "(duplicadas: 0); desconsideradas (saldos): 0");
    EXPECT_TRUE(interacao.perguntas.empty());
    EXPECT_TRUE(interacao.errosServidor.empty());
    // Progress goes as (done, total) pairs, from 0 of 2 to 2 of 2.
    EXPECT_EQ(interacao.progresso.front(), (std::pair<uint64_t, uint64_t>{0, 2}));
    EXPECT_EQ(interacao.progresso.back(), (std::pair<uint64_t, uint64_t>{2, 2}));
}

// The layout's numbers after "CSV" give its type, one header line and one footer line. The only
// data line is dated July, so it is refused as outside June.
TEST_F(Importacao, CabecalhoERodapeSaemEMarcamOArquivoDeErros) {
    pedido.posicaoLeiaute = leiautes.Adiciona(Leiaute("CSV", 2, 1, 1),
                                              {Campo(TipoCampo::Data), Campo(TipoCampo::Valor)});
    const ResultadoImportacao r = Importa("Data;Valor\n31/07/2010;5,00\nTotal;5,00\n");
    EXPECT_EQ(r.situacao, SituacaoImportacao::ConcluidaComErros);
    EXPECT_EQ(r.linhasLidas, 1u);
    EXPECT_EQ(r.recusados, 1u);
    EXPECT_EQ(r.arquivoErros, Arquivo("ArqErros.txt"));
    // Line numbers count the file's own lines, so the data line is "Linha 2" even though the
    // header is left out.
    EXPECT_EQ(Erros(), std::string(kCabecalho) +
                           "\nLinha 2: Data fora do per\xEDodo: 01/06/2010 a 30/06/2010 - "
                           "31/07/2010;5,00\n" +
                           kRodape + "\n");
    // The notice of the header and footer lines left out comes before the closing question.
    EXPECT_EQ(interacao.informados[0].texto,
              "A importação vai desconsiderar 1 linha(s) de Cabeçalho e 1 linha(s) de Rodapé.");
    ASSERT_EQ(interacao.perguntas.size(), 1u);
    EXPECT_EQ(interacao.perguntas[0].texto,
              "Ocorreram erros na importação.\n\nLinhas lidas: 1; importadas: 0; recusadas: 1 "
              "(duplicadas: 0); desconsideradas (saldos): 0\nRecusas por motivo: " +
                  std::string(NomeMotivo(MotivoRecusa::ForaDoPeriodo)) +
                  ": 1\n\nDeseja visualizar o arquivo de erros?");
    // The fixture answers yes by default, so the error file is opened.
    EXPECT_EQ(interacao.abertos, std::vector<std::string>{Arquivo("ArqErros.txt")});
}

TEST_F(Importacao, ContagensMaioresQueOArquivoNaoTiramLinhas) {
    pedido.posicaoLeiaute = leiautes.Adiciona(Leiaute("CSV", 2, 5, 1),
                                              {Campo(TipoCampo::Data), Campo(TipoCampo::Valor)});
    const ResultadoImportacao r = Importa("01/06/2010;1\nruim\nfim\n");
    EXPECT_EQ(r.linhasLidas, 2u);
    EXPECT_EQ(r.importados, 1u);
    EXPECT_EQ(Erros(), std::string("Linha 2: Data inv\xE1lida - ruim\n") + kRodape + "\n");

    // With one header and three footer lines, only "titulo" goes. The footer count is larger than
    // the two lines left, so it takes none, and both dates are read.
    pedido.posicaoLeiaute = leiautes.Adiciona(Leiaute("CSV", 2, 1, 3),
                                              {Campo(TipoCampo::Data), Campo(TipoCampo::Valor)});
    EXPECT_EQ(Importa("titulo\n03/06/2010;3\n04/06/2010;4\n").linhasLidas, 2u);
}

TEST_F(Importacao, RespostaNaoDeixaOArquivoFechado) {
    // With a no to the closing question, the error file is still written but not opened.
    interacao.resposta = false;
    // Month 13 makes the date invalid.
    const ResultadoImportacao r = Importa("01/13/2010;1;C;1;X\n");
    EXPECT_EQ(r.situacao, SituacaoImportacao::ConcluidaComErros);
    EXPECT_EQ(interacao.perguntas.size(), 1u);
    EXPECT_TRUE(interacao.abertos.empty());
    EXPECT_EQ(Erros(), "Linha 1: Data inv\xE1lida - 01/13/2010;1;C;1;X\n");
}

TEST_F(Importacao, MesmaLinhaDuasVezesComEsemVerificacao) {
    const std::string linha = "05/06/2010;1;D;10,00;TARIFA\n";
    const ResultadoImportacao r = Importa(linha + linha);
    EXPECT_EQ(r.importados, 1u);
    EXPECT_EQ(r.duplicados, 1u);
    EXPECT_EQ(r.recusados, 1u);
    EXPECT_EQ(Erros(),
              "Linha 2: Lan\xE7"
              "amento Duplicado: igual \xE0 linha 1 - 05/06/2010;1;D;10,00;TARIFA\n");

    // No options turns the check off. Account 13 starts empty, so the first run's entry in account
    // 12 cannot match.
    pedido.opcoes = 0;
    pedido.conta = 13;
    const ResultadoImportacao sem = Importa(linha + linha);
    EXPECT_EQ(sem.importados, 2u);
    EXPECT_EQ(empresa.Lancamentos(1, 13).size(), 2u);
}

TEST_F(Importacao, DuplicadoDeLancamentoJaGravadoNoPeriodo) {
    // The second run finds the entry stored by the first and refuses it.
    ASSERT_EQ(Importa("05/06/2010;7;D;10,00;TARIFA\n").importados, 1u);
    const ResultadoImportacao outra = Importa("05/06/2010;7;D;10,00;TARIFA\n");
    EXPECT_EQ(outra.importados, 0u);
    EXPECT_EQ(outra.duplicados, 1u);

    // With the period starting on 06/06, the stored 05/06 entry no longer matches, so the 06/06
    // line is imported.
    pedido.dataInicial = CodificaData(6, 6, 2010);
    pedido.dataFinal = CodificaData(30, 6, 2010);
    const ResultadoImportacao foraDoPeriodo = Importa("06/06/2010;7;D;10,00;TARIFA\n");
    EXPECT_EQ(foraDoPeriodo.importados, 1u);
}

TEST_F(Importacao, JaGravadoForaDoPeriodoNaoConta) {
    // Every duplicate field is compared except the date.
    pedido.opcoes = kVerificaDuplicidade | (kDuplicidadeTodos & ~kDuplicidadeData);
    ASSERT_EQ(Importa("05/06/2010;7;D;10,00;TARIFA\n").importados, 1u);
    pedido.dataInicial = CodificaData(6, 6, 2010);
    // The stored 05/06 entry lies before the period, so it is not compared and the 07/06 line goes
    // in.
    EXPECT_EQ(Importa("07/06/2010;7;D;10,00;TARIFA\n").importados, 1u);
    pedido.dataInicial = CodificaData(1, 6, 2010);
    // With the period back from 01/06 the stored entry is compared again. The date is not among
    // the fields, so 08/06 is a duplicate.
    EXPECT_EQ(Importa("08/06/2010;7;D;10,00;TARIFA\n").duplicados, 1u);
}

TEST_F(Importacao, SemCamposMarcadosTudoEDuplicadoDepoisDoPrimeiro) {
    // The check is on but no field is marked, so every line after the first kept one equals it: 1
    // imported, 2 duplicates.
    pedido.opcoes = kVerificaDuplicidade;
    const ResultadoImportacao r =
        Importa("05/06/2010;1;D;10,00;A\n06/06/2010;2;C;20,00;B\n07/06/2010;3;C;30,00;C\n");
    EXPECT_EQ(r.importados, 1u);
    EXPECT_EQ(r.duplicados, 2u);
}

// The statement object, refusing to store entries of one document number.
class ExtratoQueRecusaGravar : public TQCL_Extrato {
  public:
    // Lists go through Grava as well.
    HRESULT GravaLote(uint16_t iFilial, uint16_t iConta, int32_t lQuantidade,
                      const tagREGEXT_BANPS* r, int32_t lNumeroSessao, HRESULT* resultados,
                      int32_t* posicoes) override {
        // Each record of the list is sent through this object's `Grava`, so the refusal below is
        // applied per record.
        return GravaUmAUm(*this, iFilial, iConta, lQuantidade, r, lNumeroSessao, resultados,
                          posicoes);
    }
    HRESULT Grava(int32_t lPosicaoIn, const tagREGEXT_BANPS& r, int32_t lNumeroSessao,
                  int32_t* lPosicaoOut) override {
        // Records with document 666 get a failing `HRESULT`; all others are stored by the base
        // object.
        if (r.Documento == 666) {
            return static_cast<HRESULT>(0x80043EB8u);
        }
        return TQCL_Extrato::Grava(lPosicaoIn, r, lNumeroSessao, lPosicaoOut);
    }
};

TEST_F(Importacao, LinhaQueOServidorNaoGravouVaiParaOsErros) {
    ExtratoQueRecusaGravar extrato;
    ASSERT_EQ(extrato.Inicializa("EMP1", 1, 1), S_OK);
    GravaArquivo(pedido.arquivo,
                 "05/06/2010;666;D;10,00;A\n06/06/2010;1;C;20,00;B\n07/06/2010;666;C;30,00;C\n");
    // The test calls `ImportaExtratos` directly to pass its own statement object instead of the
    // fixture's.
    const ResultadoImportacao r = ImportaExtratos(pedido, extrato, leiautes, contas, interacao);
    EXPECT_EQ(r.importados, 1u);
    EXPECT_EQ(r.recusados, 2u);
    EXPECT_EQ(r.situacao, SituacaoImportacao::ConcluidaComErros);
    EXPECT_EQ(Erros(),
              "Linha 1: Lan\xE7"
              "amento n\xE3o gravado: 0x80043EB8 - 05/06/2010;666;D;10,00;A\n"
              "Linha 3: Lan\xE7"
              "amento n\xE3o gravado: 0x80043EB8 - 07/06/2010;666;C;30,00;C\n");
    // A refused record is not a lost server.
    EXPECT_FALSE(r.servidorPerdido);
    // The server error is told once, though two records failed.
    ASSERT_EQ(interacao.errosServidor.size(), 1u);
    EXPECT_EQ(interacao.errosServidor[0],
              (std::pair<HRESULT, uint32_t>{static_cast<HRESULT>(0x80043EB8u), 202975u}));
    EXPECT_EQ(empresa.Lancamentos(1, 12).size(), 1u);
}

// The statement object of a server that went away after the first entry.
class ExtratoDeServidorQueCaiu : public TQCL_Extrato {
  public:
    // Lists go through Grava as well.
    HRESULT GravaLote(uint16_t iFilial, uint16_t iConta, int32_t lQuantidade,
                      const tagREGEXT_BANPS* r, int32_t lNumeroSessao, HRESULT* resultados,
                      int32_t* posicoes) override {
        return GravaUmAUm(*this, iFilial, iConta, lQuantidade, r, lNumeroSessao, resultados,
                          posicoes);
    }
    HRESULT Grava(int32_t lPosicaoIn, const tagREGEXT_BANPS& r, int32_t lNumeroSessao,
                  int32_t* lPosicaoOut) override {
        // The first call sees 0 and stores its record. Every later call returns
        // `RPC_E_DISCONNECTED`.
        if (gravados++ > 0) {
            return RPC_E_DISCONNECTED;
        }
        return TQCL_Extrato::Grava(lPosicaoIn, r, lNumeroSessao, lPosicaoOut);
    }
    // Counts the calls to `Grava`, including the failed ones.
    int gravados = 0;
};

TEST_F(Importacao, ServidorQueCaiNoMeioEDito) {
    ExtratoDeServidorQueCaiu extrato;
    ASSERT_EQ(extrato.Inicializa("EMP1", 1, 1), S_OK);
    GravaArquivo(pedido.arquivo, "05/06/2010;1;D;10,00;A\n06/06/2010;2;C;20,00;B\n");
    const ResultadoImportacao r = ImportaExtratos(pedido, extrato, leiautes, contas, interacao);
    EXPECT_EQ(r.importados, 1u);
    EXPECT_EQ(r.recusados, 1u);
    // The dropped connection marks the server as lost. The unstored line counts as a `NaoGravado`
    // refusal.
    EXPECT_TRUE(r.servidorPerdido);
    EXPECT_EQ(r.recusasPorMotivo[static_cast<size_t>(MotivoRecusa::NaoGravado)], 1u);
}

// The statement object of a server that cannot list a period (too long a list, say).
class ExtratoQueNaoLista : public TQCL_Extrato {
  public:
    // Every listing of a period fails, so existing entries cannot be checked for duplicates.
    HRESULT BuscaRegistrosMovimento(uint16_t, uint16_t, int32_t, int32_t*,
                                    tagREGEXT_BANPS*) override {
        return RPC_E_DISCONNECTED;
    }
};

TEST_F(Importacao, VerificacaoQueNaoPodeSerFeitaNaoGravaNada) {
    // The fixture's own object first stores one entry, so the period has something to compare.
    ASSERT_EQ(Importa("01/06/2010;1;C;1,00;A\n").importados, 1u);
    ExtratoQueNaoLista extrato;
    ASSERT_EQ(extrato.Inicializa("EMP1", 1, 1), S_OK);
    GravaArquivo(pedido.arquivo, "02/06/2010;2;C;2,00;B\n");
    const ResultadoImportacao r = ImportaExtratos(pedido, extrato, leiautes, contas, interacao);
    // When the duplicate check cannot be made, no line of the file is stored, and the account
    // keeps only its earlier entry.
    EXPECT_EQ(r.situacao, SituacaoImportacao::SemVerificacao);
    EXPECT_EQ(r.importados, 0u);
    EXPECT_EQ(empresa.Lancamentos(1, 12).size(), 1u);
}

TEST_F(Importacao, ArquivoDeErrosQueNaoPodeSerGravadoEDito) {
    // A directory at the error file's path makes writing that file fail.
    std::filesystem::create_directory(Arquivo("ArqErros.txt"));
    // "xx" gives a refusal to write, while the valid line is still imported.
    const ResultadoImportacao r = Importa("xx\n01/06/2010;1;C;1,00;A\n");
    EXPECT_EQ(r.situacao, SituacaoImportacao::ErrosNaoGravados);
    EXPECT_EQ(r.importados, 1u);
    EXPECT_EQ(r.arquivoErros, Arquivo("ArqErros.txt"));
    // There is no error file to offer, so no question is asked and nothing is opened. A warning
    // gives the path instead.
    EXPECT_TRUE(interacao.perguntas.empty());
    EXPECT_TRUE(interacao.abertos.empty());
    ASSERT_EQ(interacao.avisos.size(), 1u);
    EXPECT_EQ(interacao.avisos[0].titulo, "Importação");
    EXPECT_NE(interacao.avisos[0].texto.find("o arquivo de erros não pôde ser gravado em " +
                                             Arquivo("ArqErros.txt")),
              std::string::npos)
        << interacao.avisos[0].texto;
}

TEST_F(Importacao, LeiauteDeTextoSemCamposNaoLeOArquivo) {
    // A layout with no fields, of type 0, stops the import before the file is read.
    pedido.posicaoLeiaute = leiautes.Adiciona(Leiaute("VAZIO", 0));
    pedido.tipoLeiaute = 0;
    const ResultadoImportacao r = Importa("01/06/2010;1;C;1,00;A\n");
    EXPECT_EQ(r.situacao, SituacaoImportacao::LeiauteSemCampos);
    EXPECT_EQ(interacao.mensagens, std::vector<uint32_t>{5828});
    // A layout without header or footer lines says nothing of them.
    EXPECT_TRUE(interacao.informados.empty());
    EXPECT_TRUE(empresa.Lancamentos(1, 12).empty());
}

TEST_F(Importacao, FalhaAoLerOsCamposEInformadaEContaComoSemCampos) {
    // Reading the layout's fields fails. The failure is told as a server error, and the import
    // ends as if the layout had no fields.
    leiautes.falhaCampos = E_FAIL;
    const ResultadoImportacao r = Importa("01/06/2010;1;C;1,00;A\n");
    EXPECT_EQ(r.situacao, SituacaoImportacao::LeiauteSemCampos);
    EXPECT_EQ(interacao.errosServidor,
              (std::vector<std::pair<HRESULT, uint32_t>>{{E_FAIL, 203025u}}));
}

TEST_F(Importacao, ArquivoQueNaoAbreOuVazio) {
    // A file that does not exist gives `ArquivoNaoAberto` with its message.
    pedido.arquivo = Arquivo("nao-existe.csv");
    EXPECT_EQ(ImportaExtratos(pedido, empresa.Extrato(), leiautes, contas, interacao).situacao,
              SituacaoImportacao::ArquivoNaoAberto);
    EXPECT_EQ(interacao.mensagens, std::vector<uint32_t>{5813});
    // The fixture's `importados.Caminho()` path also cannot be opened as the file.
    pedido.arquivo = importados.Caminho();
    EXPECT_EQ(ImportaExtratos(pedido, empresa.Extrato(), leiautes, contas, interacao).situacao,
              SituacaoImportacao::ArquivoNaoAberto);

    pedido.arquivo = Arquivo("vazio.csv");
    interacao.informados.clear();
    // An empty file, and one holding only the UTF-8 byte order mark, are both empty. Neither gives
    // a notice, a question or an error file.
    EXPECT_EQ(Importa("").situacao, SituacaoImportacao::ArquivoVazio);
    EXPECT_EQ(Importa("\xEF\xBB\xBF").situacao, SituacaoImportacao::ArquivoVazio);
    EXPECT_TRUE(interacao.informados.empty());
    EXPECT_TRUE(interacao.perguntas.empty());
    EXPECT_FALSE(ExisteErros());
}

TEST_F(Importacao, TipoDeLeiauteDesconhecido) {
    // 8 is not a layout type the import knows. The warning quotes the number.
    pedido.tipoLeiaute = 8;
    const ResultadoImportacao r = Importa("01/06/2010;1;C;1,00;A\n");
    EXPECT_EQ(r.situacao, SituacaoImportacao::TipoDesconhecido);
    ASSERT_EQ(interacao.avisos.size(), 1u);
    EXPECT_NE(interacao.avisos[0].texto.find("desconhecido (8)"), std::string::npos);
    EXPECT_TRUE(empresa.Lancamentos(1, 12).empty());
}

TEST_F(Importacao, LeiauteQueNaoSeLeEInformadoEAImportacaoSegue) {
    // Position 99 holds no layout. The read fails with `E_INVALIDARG`, which is told, and the OFX
    // import still goes on.
    pedido.posicaoLeiaute = 99;
    pedido.tipoLeiaute = kLeiauteOfx;
    const ResultadoImportacao r = Importa(
        "<OFX>\n<STMTTRN>\n<DTPOSTED>20100601\n<TRNAMT>-5.00\n<MEMO>TARIFA\n</STMTTRN>\n</OFX>");
    EXPECT_EQ(r.situacao, SituacaoImportacao::Concluida);
    EXPECT_EQ(r.importados, 1u);
    EXPECT_EQ(interacao.errosServidor,
              (std::vector<std::pair<HRESULT, uint32_t>>{{E_INVALIDARG, 202959u}}));
}

TEST_F(Importacao, OfxNoExtratoEscolhido) {
    // An OFX in XML form with two transactions. The second is dated July, outside the period.
    pedido.posicaoLeiaute = leiautes.Adiciona(Leiaute("OFX", kLeiauteOfx));
    pedido.tipoLeiaute = kLeiauteOfx;
    const ResultadoImportacao r = Importa(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><OFX><BANKTRANLIST>"
        "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20100615</DTPOSTED><TRNAMT>-50.00</TRNAMT>"
        "<FITID>9</FITID><CHECKNUM>000456</CHECKNUM><NAME>BANCO</NAME>"
        "<MEMO>TARIFA MANUTEN\xC3\x87\xC3\x83O</MEMO></STMTTRN>"
        "<STMTTRN><DTPOSTED>20100715</DTPOSTED><TRNAMT>-1.00</TRNAMT><MEMO>JULHO</MEMO>"
        "</STMTTRN></BANKTRANLIST></OFX>");
    // OFX results count transactions rather than lines.
    EXPECT_TRUE(r.porTransacao);
    EXPECT_EQ(r.linhasLidas, 2u);
    EXPECT_EQ(r.importados, 1u);
    EXPECT_EQ(r.recusados, 1u);
    const auto lancamentos = empresa.Lancamentos(1, 12);
    ASSERT_EQ(lancamentos.size(), 1u);
    // `DTPOSTED` 20100615 gives 15/06/10.
    EXPECT_STREQ(lancamentos[0].Data, "15/06/10");
    // `CHECKNUM` 000456 gives document 456.
    EXPECT_EQ(lancamentos[0].Documento, 456);
    // The `MEMO` is taken over the `NAME` "BANCO", converted from UTF-8 to single bytes.
    EXPECT_STREQ(lancamentos[0].cHistBco, "TARIFA MANUTEN\xC7\xC3O");
    // OFX refusals name the transaction's number and quote its whole `STMTTRN` element.
    EXPECT_EQ(Erros(),
              "Transa\xE7\xE3o 2: Data fora do per\xEDodo: 01/06/2010 a 30/06/2010 - "
              "<STMTTRN><DTPOSTED>20100715</DTPOSTED><TRNAMT>-1.00</TRNAMT><MEMO>JULHO</MEMO>"
              "</STMTTRN>\n");
}

TEST_F(Importacao, Utf8ViraWindows1252NosLancamentosENoArquivoDeErros) {
    const ResultadoImportacao r = Importa(
        "01/06/2010;1;C;10,00;DEP\xC3\x93SITO \xE2\x9C\x93\n31/06/2010;2;C;1,00;CAF\xC3\x89\n");
    EXPECT_EQ(r.importados, 1u);
    // The character with no single-byte form becomes "?".
    EXPECT_STREQ(empresa.Lancamentos(1, 12)[0].cHistBco, "DEP\xD3SITO ?");
    EXPECT_EQ(Erros(), "Linha 2: Data inv\xE1lida - 31/06/2010;2;C;1,00;CAF\xC9\n");
}

TEST_F(Importacao, AspasSaemDosCamposMasFicamNaEntradaDeErro) {
    // Quoted fields lose their quotes. The second line has two fields of the five the layout
    // needs.
    const ResultadoImportacao r =
        Importa("\"01/06/2010\";\"1\";\"C\";\"10,00\";\"A\"\n\"x\";\"\"\n");
    EXPECT_EQ(r.importados, 1u);
    // The error entry keeps the line as read, quotes and all.
    EXPECT_EQ(Erros(), "Linha 2: Linha incompleta: a linha termina no campo 3 de 5 - \"x\";\"\"\n");
}

// The faults of a bank's ","-separated statement, each refused with its line and its reason, and
// its balance rows skipped.
TEST_F(Importacao, CadaRecusaDizALinhaEOMotivo) {
    // A layout of type 1 with one header line and fields in the order date, description, document,
    // amount. Its separator is ",".
    pedido.posicaoLeiaute = leiautes.Adiciona(
        Leiaute("BANCO", 1, 1), {Campo(TipoCampo::Data), Campo(TipoCampo::Historico),
                                 Campo(TipoCampo::Documento), Campo(TipoCampo::Valor)});
    pedido.tipoLeiaute = 1;
    const ResultadoImportacao gravada = Importa(
        "Data,Historico,Doc,Valor\n"
        "01/06/2010,GRAVADA ANTES,7,\"-10,00\"\n");
    ASSERT_EQ(gravada.importados, 1u);
    const ResultadoImportacao r = Importa(
        "Data,Historico,Doc,Valor\n"
        "31/05/2010,SALDO ANTERIOR,,\"1.000,00\"\n"
        "02/06/2010,\"PAGTO \"\"A, B\"\"\",12,\"-1.234,56\"\n"
        "03/06/2010,TED,13,\"1,234\"\n"
        "31/02/2010,X,14,\"1,00\"\n"
        "01/07/2010,X,15,\"1,00\"\n"
        "04/06/2010,X,16,\"0,00\"\n"
        "02/06/2010,\"PAGTO \"\"A, B\"\"\",12,\"-1.234,56\"\n"
        "01/06/2010,GRAVADA ANTES,7,\"-10,00\"\n"
        "05/06/2010,X,17,\"1,00\n"
        "30/06/2010,SALDO DO DIA,,\"-234,56\"\n");
    EXPECT_EQ(r.situacao, SituacaoImportacao::ConcluidaComErros);
    EXPECT_EQ(r.linhasLidas, 10u);
    EXPECT_EQ(r.importados, 1u);
    EXPECT_EQ(r.desconsiderados, 2u);
    EXPECT_EQ(r.recusados, 7u);
    EXPECT_EQ(r.duplicados, 2u);
    EXPECT_EQ(r.recusasPorMotivo[static_cast<size_t>(MotivoRecusa::ValorInvalido)], 1u);
    EXPECT_EQ(Erros(),
              std::string(kCabecalho) +
                  "\n"
                  "Linha 4: Valor inv\xE1lido: \"1,234\" \xE9 amb\xEDguo: separador de milhar ou "
                  "de decimais - 03/06/2010,TED,13,\"1,234\"\n"
                  "Linha 5: Data inv\xE1lida - 31/02/2010,X,14,\"1,00\"\n"
                  "Linha 6: Data fora do per\xEDodo: 01/06/2010 a 30/06/2010 - "
                  "01/07/2010,X,15,\"1,00\"\n"
                  "Linha 7: Valor zerado ou ausente - 04/06/2010,X,16,\"0,00\"\n"
                  "Linha 8: Lan\xE7"
                  "amento Duplicado: igual \xE0 linha 3 - "
                  "02/06/2010,\"PAGTO \"\"A, B\"\"\",12,\"-1.234,56\"\n"
                  "Linha 9: Lan\xE7"
                  "amento Duplicado: igual ao lan\xE7"
                  "amento n\xBA 1 j\xE1 gravado - 01/06/2010,GRAVADA ANTES,7,\"-10,00\"\n"
                  "Linha 10: Aspas sem fechamento - 05/06/2010,X,17,\"1,00\n");
    const auto lancamentos = empresa.Lancamentos(1, 12);
    ASSERT_EQ(lancamentos.size(), 2u);
    // Doubled quotes inside a quoted field give one quote, and the comma inside quotes is no
    // separator.
    EXPECT_STREQ(lancamentos[1].cHistBco, "PAGTO \"A, B\"");
    // "-1.234,56" is stored as 1234.56 × 10000 = 12345600, with the sign giving '-'.
    EXPECT_EQ(lancamentos[1].Valor.int64, 12345600);
    EXPECT_EQ(lancamentos[1].Natureza, '-');
}

TEST_F(Importacao, SimulacaoNaoGravaNadaEDizOQueFaria) {
    // A simulation stores nothing, writes no error file and asks nothing. It hands each line to
    // the interaction with where it would go.
    pedido.simular = true;
    const ResultadoImportacao r = Importa(
        "01/06/2010;1;C;10,00;A\n01/06/2010;1;C;10,00;A\n31/02/2010;2;C;1,00;B\n"
        "01/06/2010;;C;5,00;SALDO\n");
    EXPECT_EQ(r.importados, 1u);
    EXPECT_EQ(r.recusados, 2u);
    EXPECT_EQ(r.duplicados, 1u);
    EXPECT_EQ(r.desconsiderados, 1u);
    EXPECT_EQ(r.situacao, SituacaoImportacao::ConcluidaComErros);
    EXPECT_TRUE(empresa.Lancamentos(1, 12).empty());
    EXPECT_FALSE(ExisteErros());
    EXPECT_TRUE(interacao.perguntas.empty());
    ASSERT_EQ(interacao.simulados.size(), 4u);
    EXPECT_EQ(interacao.simulados[0].destino, ItemSimulado::Destino::Importado);
    // 10,00 is 100000 in four decimals.
    EXPECT_EQ(interacao.simulados[0].registro.Valor.int64, 100000);
    EXPECT_EQ(interacao.simulados[1].destino, ItemSimulado::Destino::Recusado);
    EXPECT_EQ(interacao.simulados[1].descricao, "Lançamento Duplicado: igual à linha 1");
    EXPECT_EQ(interacao.simulados[2].motivo, MotivoRecusa::DataInvalida);
    // The simulated item keeps the line's number and its text without the line break.
    EXPECT_EQ(interacao.simulados[2].numero, 3u);
    EXPECT_EQ(interacao.simulados[2].origem, "31/02/2010;2;C;1,00;B");
    EXPECT_EQ(interacao.simulados[3].destino, ItemSimulado::Destino::Desconsiderado);
}

TEST_F(Importacao, LeiauteQueNaoLeNenhumLancamentoEFalha) {
    // A FEBRABAN 240 layout finds no entry in OFX text, so the import fails with a warning and no
    // closing notice.
    pedido.posicaoLeiaute = leiautes.Adiciona(Leiaute("FEBRABAN", kLeiauteFebraban240));
    pedido.tipoLeiaute = kLeiauteFebraban240;
    const ResultadoImportacao r =
        Importa("<OFX>\n<STMTTRN>\n<DTPOSTED>20100601\n<TRNAMT>-5.00\n</STMTTRN>\n</OFX>\n");
    EXPECT_EQ(r.situacao, SituacaoImportacao::NenhumLancamento);
    ASSERT_EQ(interacao.avisos.size(), 1u);
    EXPECT_NE(interacao.avisos[0].texto.find("Nenhum lançamento"), std::string::npos);
    EXPECT_TRUE(interacao.informados.empty());
}

TEST_F(Importacao, Utf16ComMarcaComoUtf8) {
    const std::string utf8 = "01/06/2010;1;C;10,00;DEP\xC3\x93SITO\r\n";
    // The same line is tried as UTF-16 little-endian after the mark FF FE, and as big-endian after
    // the mark FE FF.
    for (const std::string& texto : {std::string("\xFF\xFE") + Utf8ParaUtf16Le(utf8), [&] {
                                         std::string be = Utf8ParaUtf16Le(utf8);
                                         // Swapping each byte pair turns the little-endian text
                                         // into big-endian.
                                         for (size_t i = 0; i + 1 < be.size(); i += 2) {
                                             std::swap(be[i], be[i + 1]);
                                         }
                                         return std::string("\xFE\xFF") + be;
                                     }()}) {
        // Each text goes into the account the other did not use, so the second run is not a
        // duplicate of the first.
        pedido.conta = pedido.conta == 12 ? 13 : 12;
        const ResultadoImportacao r = Importa(texto);
        EXPECT_EQ(r.importados, 1u);
        ASSERT_EQ(empresa.Lancamentos(1, static_cast<uint16_t>(pedido.conta)).size(), 1u);
        EXPECT_STREQ(empresa.Lancamentos(1, static_cast<uint16_t>(pedido.conta))[0].cHistBco,
                     "DEP\xD3SITO");
    }
}

class ImportacaoFebraban : public Importacao {
  protected:
    // Branch 0 and account 0 leave each detail to the registered account its bank data match.
    void SetUp() override {
        Importacao::SetUp();
        pedido.posicaoLeiaute = leiautes.Adiciona(Leiaute("FEBRABAN", kLeiauteFebraban240));
        pedido.tipoLeiaute = kLeiauteFebraban240;
        pedido.filial = 0;
        pedido.conta = 0;
        pedido.arquivo = Arquivo("extrato.ret");
        // Both accounts are at bank 001, agency 3064-2. Account 12's entries land in branch 1 and
        // account 13's in branch 2.
        contas.contas = {{12, "001", "3064-2", "12345-6", {1}},
                         {13, "001", "3064-2", "67890-1", {2, 1}}};
    }
    // Builds a 240-column detail line. It holds the bank at 0–2 and record type 3 at 7, the agency
    // and its digit at 52–57, and the account at 58–70. The date follows as DDMMYYYY at 142, then
    // the amount in 18 digits at 150, D or C at 168, the code at 169 and the description at 176.
    static std::string Detalhe(const char* conta, const char* data, const char* valor, char dc,
                               const char* historico) {
        std::string linha(240, ' ');
        linha.replace(0, 3, "001");
        linha.replace(7, 1, "3");
        // "030642" is agency 3064 with check digit 2, matching "3064-2".
        linha.replace(52, 6, "030642");
        linha.replace(58, 13, conta);
        linha.replace(142, 8, data);
        // Amounts carry two implied decimals: "…001000" is 10,00, stored as 100000.
        linha.replace(150, 18, valor);
        linha[168] = dc;
        linha.replace(169, 3, "105");
        linha.replace(176, std::strlen(historico), historico);
        return linha + "\r\n";
    }
};

TEST_F(ImportacaoFebraban, CadaDetalheNoExtratoDaSuaConta) {
    const std::string a = Detalhe("0000000123456", "05062010", "000000000000001000", 'D', "TARIFA");
    const std::string b = Detalhe("0000000678901", "05062010", "000000000000001000", 'D', "TARIFA");
    // The line of 240 zeros gives no entry. The repeated `a` is refused as a duplicate, and `b`
    // goes to account 13 in branch 2.
    const ResultadoImportacao r = Importa(std::string(240, '0') + "\r\n" + a + b + a);
    EXPECT_EQ(r.importados, 2u);
    EXPECT_EQ(r.duplicados, 1u);
    ASSERT_EQ(empresa.Lancamentos(1, 12).size(), 1u);
    ASSERT_EQ(empresa.Lancamentos(2, 13).size(), 1u);
    EXPECT_EQ(empresa.Lancamentos(2, 13)[0].Valor.int64, 100000);
    EXPECT_STREQ(empresa.Lancamentos(2, 13)[0].cCodigoMvtoBco, "105");

    // `b` alone now matches the entry stored in account 13.
    const ResultadoImportacao outra = Importa(b);
    EXPECT_EQ(outra.duplicados, 1u);
}

TEST_F(ImportacaoFebraban, ContaDesconhecidaEFilialEscolhida) {
    // A chosen branch overrides account 12's own branch, so its entry lands in branch 4.
    pedido.filial = 4;
    const ResultadoImportacao r =
        Importa(Detalhe("0000000999999", "05062010", "000000000000001000", 'C', "X") +
                Detalhe("0000000123456", "05062010", "000000000000001000", 'C', "Y"));
    EXPECT_EQ(r.importados, 1u);
    EXPECT_EQ(empresa.Lancamentos(4, 12).size(), 1u);
    const std::string desconhecida =
        Detalhe("0000000999999", "05062010", "000000000000001000", 'C', "X");
    // The unknown account is refused with its bank, agency and account as numbers without leading
    // zeros. The entry quotes the line without its "\r\n".
    EXPECT_EQ(Erros(),
              "Linha 1: Conta banc\xE1ria n\xE3o cadastrada: Banco: \"1\", Ag\xEAncia: "
              "\"30642\", C/C: \"999999\" - " +
                  desconhecida.substr(0, desconhecida.size() - 2) + "\n");
}

}  // namespace
