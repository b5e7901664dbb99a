// Files an import must survive: it refuses what it cannot read, as error entries or a message,
// and stores nothing that fails validation.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "client/importacao/importacao_fixture.h"

namespace {

// Adds helpers to the Importacao fixture for checking that bad input leaves only valid entries, by
// default in branch 1, account 12.
class EntradasRuins : public Importacao {
  protected:
    // Every stored entry of the statement passes validation.
    void EsperaSoLancamentosValidos(uint16_t filial = 1, uint16_t conta = 12) {
        for (const tagREGEXT_BANPS& e : empresa.Lancamentos(filial, conta)) {
            // The date must lie within the request's period, the value must be above zero and the
            // nature must be '+' or '-'. A failing date is printed with the expectation.
            EXPECT_TRUE(DataNoPeriodo(TextoParaData(e.Data), pedido.dataInicial, pedido.dataFinal))
                << e.Data;
            EXPECT_GT(e.Valor.int64, 0);
            EXPECT_TRUE(e.Natureza == '+' || e.Natureza == '-');
        }
    }
    // Points the request at a new layout of the given type named "L", added without a field list.
    void UsaLeiaute(uint8_t tipo) {
        pedido.tipoLeiaute = tipo;
        pedido.posicaoLeiaute = leiautes.Adiciona(Leiaute("L", tipo));
    }
};

// The same seed always gives the same bytes, so a failing case can be rerun. With semNulos, every
// zero byte becomes 0x01.
std::string Lixo(size_t tamanho, unsigned semente, bool semNulos) {
    std::mt19937 gerador(semente);
    std::string lixo(tamanho, '\0');
    for (char& c : lixo) {
        c = static_cast<char>(gerador() % 256);
        if (semNulos && c == '\0') {
            c = '\x01';
        }
    }
    return lixo;
}

TEST_F(EntradasRuins, LixoBinarioEmCadaTipoDeLeiaute) {
    contas.contas = {{12, "1", "1", "1", {1}}};
    // Type 0 gets a fixed-width layout of date (8), value (5) and sign (1); types below OFX reuse
    // the fixture's csv layout; the rest get a bare layout. Seeds of 10, 20 and 30 plus the type
    // give each pass different garbage.
    for (uint8_t tipo = 0; tipo <= kLeiauteFebraban240; ++tipo) {
        pedido.tipoLeiaute = tipo;
        pedido.posicaoLeiaute =
            tipo == 0            ? leiautes.Adiciona(Leiaute("F", 0),
                                                     {Campo(TipoCampo::Data, 8), Campo(TipoCampo::Valor, 5),
                                                      Campo(TipoCampo::Sinal, 1)})
            : tipo < kLeiauteOfx ? csv
                                 : leiautes.Adiciona(Leiaute("L", tipo));
        for (unsigned semente = 1; semente <= 3; ++semente) {
            const ResultadoImportacao r = Importa(Lixo(20000, semente * 10 + tipo, true));
            EXPECT_NE(r.situacao, SituacaoImportacao::SemMemoria);
            EsperaSoLancamentosValidos();
        }
    }
}

// A zero byte refuses its own line, with its reason and line number; the lines after it are read.
TEST_F(EntradasRuins, NuloRecusaSuaLinhaEAsSeguintesSaoLidas) {
    std::string texto = "01/06/2010;1;C;10,00;ANTES\n";
    // The explicit length of 32 keeps the two zero bytes, which the char-pointer constructor would
    // stop at. The first zero is index 18, reported as position 19 counted from 1, and the echoed
    // line shows both as blanks.
    texto += std::string("02/06/2010;2;D;2.4\0\0,00;NO MEIO\n", 32);
    texto += "03/06/2010;3;C;20,00;DEPOIS\n";
    const ResultadoImportacao r = Importa(texto);
    EXPECT_EQ(r.importados, 2u);
    EXPECT_EQ(r.situacao, SituacaoImportacao::ConcluidaComErros);
    EXPECT_EQ(Erros(),
              "Linha 2: Caractere de controle: byte 0x00 na posi\xE7\xE3o 19 - "
              "02/06/2010;2;D;2.4  ,00;NO MEIO\n");
    ASSERT_EQ(empresa.Lancamentos(1, 12).size(), 2u);
    // The third line is the second stored entry, so the line with zeros stored nothing.
    EXPECT_STREQ(empresa.Lancamentos(1, 12)[1].cHistBco, "DEPOIS");
}

TEST_F(EntradasRuins, ArquivoQueComecaComNuloNaoEVazio) {
    // A zero first byte must not end the read as an empty file: lines are read, and every one is
    // refused.
    const ResultadoImportacao r = Importa(std::string(1, '\0') + Lixo(1000, 7, false));
    EXPECT_EQ(r.situacao, SituacaoImportacao::ConcluidaComErros);
    EXPECT_EQ(r.importados, 0u);
    EXPECT_GT(r.linhasLidas, 0u);
    EXPECT_EQ(r.recusados, r.linhasLidas);
}

TEST_F(EntradasRuins, LinhaDeUmMegaEVaiInteiraParaOsErros) {
    // The entry with a megabyte of history is imported, its history cut to 49 characters. The
    // megabyte of digits has no separator, so it is refused as a bad date and echoed whole in the
    // error text.
    const std::string enorme = "01/06/2010;1;C;10,00;" + std::string(1 << 20, 'X');
    const std::string semSeparador(1 << 20, '9');
    const ResultadoImportacao r =
        Importa(enorme + "\n" + semSeparador + "\n02/06/2010;2;C;20,00;OK\n");
    EXPECT_EQ(r.importados, 2u);
    EXPECT_EQ(r.recusados, 1u);
    EXPECT_EQ(Erros(), "Linha 2: Data inv\xE1lida - " + semSeparador + "\n");
    EXPECT_EQ(std::string(empresa.Lancamentos(1, 12)[0].cHistBco), std::string(49, 'X'));
}

TEST_F(EntradasRuins, LinhaDeUmMegaEmLarguraFixaOfxEFebraban) {
    pedido.tipoLeiaute = 0;
    pedido.posicaoLeiaute = leiautes.Adiciona(
        Leiaute("F", 0), {Campo(TipoCampo::Data, 8), Campo(TipoCampo::Valor, 255)});
    // A 255-digit value field, a megabyte memo and a megabyte Febraban line must each give exactly
    // one refusal.
    EXPECT_EQ(Importa("01062010" + std::string(1 << 20, '1') + "\n").recusados, 1u);
    UsaLeiaute(kLeiauteOfx);
    EXPECT_EQ(
        Importa("<OFX>\n<STMTTRN>\n<MEMO>" + std::string(1 << 20, 'M') + "\n</STMTTRN>\n</OFX>")
            .recusados,
        1u);
    UsaLeiaute(kLeiauteFebraban240);
    EXPECT_EQ(Importa("0010000" + std::string(1 << 20, '3') + "\n").recusados, 1u);
    EsperaSoLancamentosValidos();
}

TEST_F(EntradasRuins, OfxCortadoNoMeioDeUmaTransacao) {
    UsaLeiaute(kLeiauteOfx);
    const std::string ofx =
        "<OFX><BANKTRANLIST><STMTTRN><DTPOSTED>20100601</DTPOSTED><TRNAMT>-1.00</TRNAMT>"
        "<MEMO>A</MEMO></STMTTRN><STMTTRN><DTPOSTED>20100602</DTPOSTED><TRNAMT>-2.00</TRNAMT>"
        "<MEMO>B</MEMO></STMTTRN></BANKTRANLIST></OFX>";
    // Every prefix from empty to one byte short is imported. At most the first transaction, closed
    // before the second begins, can be stored, and no cut file counts as completed.
    for (size_t corte = 0; corte < ofx.size(); ++corte) {
        const ResultadoImportacao r = Importa(ofx.substr(0, corte));
        EXPECT_LE(r.importados, 1u) << corte;
        EXPECT_NE(r.situacao, SituacaoImportacao::Concluida) << corte;
    }
    EsperaSoLancamentosValidos();
    // The whole file goes to another account, away from the entries the cut copies left in account
    // 12.
    pedido.conta = 13;
    const ResultadoImportacao inteiro = Importa(ofx);
    EXPECT_EQ(inteiro.situacao, SituacaoImportacao::Concluida);
    EXPECT_EQ(inteiro.importados, 2u);
}

TEST_F(EntradasRuins, FebrabanComLinhasCurtas) {
    UsaLeiaute(kLeiauteFebraban240);
    contas.contas = {{12, "001", "3064-2", "12345-6", {1}}};
    // Detail record: bank at 0 and '3' at 7, then the agency and account at 52 and 58, written to
    // match the registered texts. The date is at 142, the value at 150 and the nature at 168.
    std::string detalhe(240, '0');
    detalhe.replace(0, 3, "001");
    detalhe[7] = '3';
    detalhe.replace(52, 6, "030642");
    detalhe.replace(58, 13, "0000000123456");
    detalhe.replace(142, 8, "01062010");
    detalhe.replace(150, 18, "000000000000001000");
    detalhe[168] = 'C';
    std::string texto;
    // Lengths run 0, 7, ..., 238, so the full 240-byte line is never written, yet the test expects
    // some lines imported and some refused.
    for (size_t tamanho = 0; tamanho <= 240; tamanho += 7) {
        texto += detalhe.substr(0, tamanho) + "\n";
    }
    const ResultadoImportacao r = Importa(texto);
    EXPECT_GT(r.importados, 0u);
    EXPECT_GT(r.recusados, 0u);
    EsperaSoLancamentosValidos();
}

TEST_F(EntradasRuins, DatasEValoresForaDoAlcance) {
    const ResultadoImportacao r = Importa(
        "99/99/9999;1;C;10,00;A\n"
        "01/06/2110;1;C;10,00;B\n"
        "00/06/2010;1;C;10,00;C\n"
        "01/06/2010;1;C;99999999999999999999999,99;D\n"
        "01/06/2010;1;C;-0,00;E\n"
        "01/06/2010;99999999999999999999;C;1,00;F\n"
        "01/06/2010;1;*;1,00;G\n");
    // Only line F is imported, its twenty-digit document stored as 999999999. Lines A to E and G
    // are refused for their date, value or nature.
    EXPECT_EQ(r.importados, 1u);
    EXPECT_EQ(r.recusados, 6u);
    ASSERT_EQ(empresa.Lancamentos(1, 12).size(), 1u);
    EXPECT_EQ(empresa.Lancamentos(1, 12)[0].Documento, 999999999);
    EsperaSoLancamentosValidos();
}

TEST_F(EntradasRuins, CaminhosQueNaoSaoArquivos) {
    // A missing file, the fixture's importados path, /dev/zero and an empty path must each fail as
    // not opened.
    for (const std::string& caminho :
         {Arquivo("nao-existe"), importados.Caminho(), std::string("/dev/zero"), std::string()}) {
        pedido.arquivo = caminho;
        EXPECT_EQ(ImportaExtratos(pedido, empresa.Extrato(), leiautes, contas, interacao).situacao,
                  SituacaoImportacao::ArquivoNaoAberto)
            << caminho;
    }
}

}  // namespace
