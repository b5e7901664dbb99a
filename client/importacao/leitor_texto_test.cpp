/*
 * Tests DataDoCampo's date forms and LeitorTextoTeste's reading of single lines into
 * DestinoGravado. The fixture's Le builds a fresh LeitorTexto for each call, with the start date
 * 15/03/2010 and line number 7, and expects no refusal. Recusa expects exactly one refusal and
 * clears the list. Both share one destino, so entries pile up within a test. The separated types 1
 * to 5 stand for ',', ';', ':', '|' and '-', in the order of kSeparadores.
 */
#include "client/importacao/leitor_texto.h"

#include <gtest/gtest.h>

#include <cstring>

#include "client/importacao/importacao.h"
#include "client/importacao/importacao_fakes.h"
#include "foundation/dates.h"

namespace {

// This start date supplies the month and year for forms that lack them, as in "07" giving
// 07/03/2010.
const uint16_t k15deMarco2010 = CodificaData(15, 3, 2010);

TEST(DataDoCampo, FormasPeloTamanho) {
    struct Caso {
        const char* texto;
        size_t tamanho;
        uint16_t inicio;
        const char* data;
    };
    const uint16_t fevereiro = CodificaData(10, 2, 2010);
    // Some worked cases follow. "31" with a February start date is clamped to 28/02/2010.
    // "20090207" has "02" where a DDMMYYYY century would be, so it is read as YYYYMMDD. "7.2" is
    // shorter than its size 5, and sizes 3, 7 and 9 have no form, so all of these give "".
    for (const Caso& c : {
             Caso{"07", 2, k15deMarco2010, "07/03/2010"},
             Caso{"31", 2, k15deMarco2010, "31/03/2010"},
             Caso{"31", 2, fevereiro, "28/02/2010"},
             Caso{"00", 2, k15deMarco2010, ""},
             Caso{"32", 2, k15deMarco2010, ""},
             Caso{"7a", 2, k15deMarco2010, ""},
             Caso{"0702", 4, k15deMarco2010, "07/02/2010"},
             Caso{"ruim", 4, k15deMarco2010, ""},
             Caso{"07/0", 4, k15deMarco2010, ""},
             Caso{"07 02 9", 6, k15deMarco2010, ""},
             Caso{"0702 009", 8, k15deMarco2010, ""},
             Caso{"07.02", 5, k15deMarco2010, "07/02/2010"},
             Caso{"07/02", 5, k15deMarco2010, "07/02/2010"},
             Caso{"7.2", 5, k15deMarco2010, ""},
             Caso{"07-02", 5, k15deMarco2010, ""},
             Caso{"070209", 6, k15deMarco2010, "07/02/09"},
             Caso{"07/02/09", 8, k15deMarco2010, "07/02/09"},
             Caso{"1/2/2010", 8, k15deMarco2010, "1/2/2010"},
             Caso{"07022009", 8, k15deMarco2010, "07/02/2009"},
             Caso{"20090207", 8, k15deMarco2010, "07/02/2009"},
             Caso{"07/02/2009", 10, k15deMarco2010, "07/02/2009"},
             Caso{"07-02-2009", 10, k15deMarco2010, "07-02-2009"},
             Caso{"07", 2, CodificaData(15, 3, 2070), "07/03/2070"},
             Caso{"0702", 4, CodificaData(15, 3, 2070), "07/02/2070"},
             Caso{"07022070", 8, k15deMarco2010, "07/02/2070"},
             Caso{"20990207", 8, k15deMarco2010, "07/02/2099"},
             Caso{"07/02/2109", 10, k15deMarco2010, ""},
             Caso{"07/02/1809", 10, k15deMarco2010, ""},
             Caso{"0702200", 7, k15deMarco2010, ""},
             Caso{"070", 3, k15deMarco2010, ""},
             Caso{"070220091", 9, k15deMarco2010, ""},
         }) {
        EXPECT_EQ(DataDoCampo(c.texto, c.tamanho, c.inicio), c.data)
            << c.texto << " tamanho " << c.tamanho;
    }
}

class LeitorTextoTeste : public ::testing::Test {
  protected:
    // The returned entry is the last one recorded. Line number 7 lets a test check that the number
    // is carried into entries and refusals.
    const DestinoGravado::Entrada& Le(uint8_t tipo, std::vector<_REGEXTLAYFIXOPS> campos,
                                      std::string_view linha) {
        LeitorTexto leitor(tipo, std::move(campos), k15deMarco2010);
        leitor.Le(7, linha, destino);
        EXPECT_TRUE(destino.recusas.empty()) << linha;
        return destino.lancamentos.back();
    }
    // The reason a line is refused with.
    DestinoGravado::Recusa Recusa(uint8_t tipo, std::vector<_REGEXTLAYFIXOPS> campos,
                                  std::string_view linha) {
        LeitorTexto leitor(tipo, std::move(campos), k15deMarco2010);
        leitor.Le(7, linha, destino);
        EXPECT_EQ(destino.recusas.size(), 1u) << linha;
        DestinoGravado::Recusa r =
            destino.recusas.empty() ? DestinoGravado::Recusa{} : destino.recusas.back();
        // Clearing lets later Le calls on the same fixture still expect an empty refusal list.
        destino.recusas.clear();
        return r;
    }
    DestinoGravado destino;
};

TEST_F(LeitorTextoTeste, SeparadoPorPontoEVirgula) {
    const auto& e = Le(2,
                       {Campo(TipoCampo::Data), Campo(TipoCampo::Documento),
                        Campo(TipoCampo::Sinal), Campo(TipoCampo::Valor)},
                       "01/02/2010;000123;D;1.234,56");
    EXPECT_STREQ(e.registro.Data, "01/02/2010");
    EXPECT_EQ(e.registro.Documento, 123);
    EXPECT_EQ(e.registro.Natureza, '-');
    EXPECT_EQ(e.registro.Valor.int64, 12345600);
    EXPECT_EQ(e.origem, "01/02/2010;000123;D;1.234,56");
    EXPECT_EQ(e.numero, 7u);
    // The reader never fills iConta or iFilial, so they keep their zero start.
    EXPECT_EQ(e.registro.iConta, 0);
    EXPECT_EQ(e.registro.iFilial, 0);
}

TEST_F(LeitorTextoTeste, CadaSeparadorDoTipo) {
    // Index 0 is an unused filler, so linhas[tipo] holds the line written with that type's
    // separator.
    const char* linhas[] = {"", "18/06/10,50,X", "18/06/10;50;X", "18/06/10:50:X", "18/06/10|50|X"};
    for (uint8_t tipo = 1; tipo <= 4; ++tipo) {
        const auto& e =
            Le(tipo, {Campo(TipoCampo::Data), Campo(TipoCampo::Valor), Campo(TipoCampo::Historico)},
               linhas[tipo]);
        EXPECT_STREQ(e.registro.Data, "18/06/10") << int{tipo};
        // An amount with no decimal separator has its last two digits read as cents: "50" is 0.50,
        // stored as 5000.
        EXPECT_EQ(e.registro.Valor.int64, 5000) << int{tipo};
        EXPECT_STREQ(e.registro.cHistBco, "X") << int{tipo};
    }
    // Size 0 in a separated layout means the text's own length picks the form. "180610" is six
    // digits, so it is read as DDMMYY and gives "18/06/10". 1050 is 10.50, and '+' is set because
    // neither a sign field nor a mark is present.
    const auto& hifen = Le(5, {Campo(TipoCampo::Data, 0), Campo(TipoCampo::Valor)}, "180610-1050");
    EXPECT_STREQ(hifen.registro.Data, "18/06/10");
    EXPECT_EQ(hifen.registro.Valor.int64, 105000);
    EXPECT_EQ(hifen.registro.Natureza, '+');
}

TEST_F(LeitorTextoTeste, ValoresESinais) {
    struct Caso {
        const char* valor;
        const char* sinal;  // nullptr: no sign field
        int64_t esperado;
        char natureza;
    };
    for (const Caso& c : {
             // Worked amounts: "-10,5" is 10.5, giving 105000 with '-'. "10,00-" carries its mark
             // at the end. "0,00" still gets '+'.
             Caso{"1050", nullptr, 105000, '+'},
             Caso{"-10,5", nullptr, 105000, '-'},
             Caso{"5", nullptr, 500, '+'},
             Caso{"0,00", nullptr, 0, '+'},
             Caso{"10.50", nullptr, 105000, '+'},
             Caso{"1.234,56", nullptr, 12345600, '+'},
             Caso{"10,00-", nullptr, 100000, '-'},
             Caso{"100", "D", 10000, '-'},
             Caso{"100", "d", 10000, '-'},
             Caso{"100", "1", 10000, '-'},
             Caso{"100", "-", 10000, '-'},
             Caso{"100", "C", 10000, '+'},
             Caso{"100", "", 10000, '+'},
             Caso{"100", " D", 10000, '+'},
             Caso{"100", "*", 10000, '*'},
             Caso{"-100", "C", 10000, '+'},
         }) {
        std::vector<_REGEXTLAYFIXOPS> campos = {Campo(TipoCampo::Valor)};
        std::string linha = c.valor;
        if (c.sinal) {
            campos.push_back(Campo(TipoCampo::Sinal));
            linha += std::string(";") + c.sinal;
        }
        const auto& e = Le(2, campos, linha);
        EXPECT_EQ(e.registro.Valor.int64, c.esperado) << linha;
        EXPECT_EQ(e.registro.Natureza, c.natureza) << linha;
    }
}

TEST_F(LeitorTextoTeste, CamposEntreAspasComOSeparadorDentro) {
    const std::vector<_REGEXTLAYFIXOPS> campos = {Campo(TipoCampo::Data), Campo(TipoCampo::Valor),
                                                  Campo(TipoCampo::Historico)};
    // The comma inside quotes does not split the field, and each doubled quote becomes one. origem
    // keeps the raw line.
    const auto& e = Le(1, campos, "\"01/06/2010\",\"1.234,56\",\"PAGTO \"\"NF 1,2\"\"\"");
    EXPECT_STREQ(e.registro.Data, "01/06/2010");
    EXPECT_EQ(e.registro.Valor.int64, 12345600);
    EXPECT_STREQ(e.registro.cHistBco, "PAGTO \"NF 1,2\"");
    EXPECT_EQ(e.origem, "\"01/06/2010\",\"1.234,56\",\"PAGTO \"\"NF 1,2\"\"\"");

    // Blanks around a quoted field are skipped. "1,234.56" is read with the comma as a thousands
    // mark.
    const auto& espacos = Le(1, campos, "01/06/2010, \"1,234.56\" ,X");
    EXPECT_EQ(espacos.registro.Valor.int64, 12345600);
    EXPECT_STREQ(espacos.registro.cHistBco, "X");

    EXPECT_EQ(Recusa(1, campos, "01/06/2010,\"1.234,56,X").motivo,
              MotivoRecusa::AspasSemFechamento);
    // Text after the closing quote other than the separator also refuses the line as unclosed
    // quotes.
    EXPECT_EQ(Recusa(1, campos, "01/06/2010,\"1\"2,X").motivo, MotivoRecusa::AspasSemFechamento);
}

TEST_F(LeitorTextoTeste, ValorQueNaoSeLeInteiroRecusaALinha) {
    // Each of these values is refused as ValorInvalido, and the detail starts with the value in
    // quotes. "(100,00)" in parentheses is accepted as a debit.
    for (const char* valor : {"1,234", "1e5", "1E-2", "(100,00", "-100,00 D"}) {
        const DestinoGravado::Recusa r =
            Recusa(2, {Campo(TipoCampo::Data), Campo(TipoCampo::Valor)},
                   std::string("01/06/2010;") + valor);
        EXPECT_EQ(r.motivo, MotivoRecusa::ValorInvalido) << valor;
        EXPECT_EQ(r.detalhe.substr(0, std::strlen(valor) + 2), std::string("\"") + valor + "\"");
        EXPECT_EQ(r.numero, 7u);
    }
    const auto& parenteses =
        Le(1, {Campo(TipoCampo::Valor), Campo(TipoCampo::Historico)}, "\"(100,00)\",X");
    EXPECT_EQ(parenteses.registro.Valor.int64, 1000000);
    EXPECT_EQ(parenteses.registro.Natureza, '-');
}

TEST_F(LeitorTextoTeste, ColunasDeCreditoEDeDebito) {
    const std::vector<_REGEXTLAYFIXOPS> campos = {Campo(TipoCampo::Data), Campo(TipoCampo::Valor),
                                                  Campo(TipoCampo::Valor),
                                                  Campo(TipoCampo::Historico)};
    struct Caso {
        const char* linha;
        int64_t valor;
        char natureza;
    };
    for (const Caso& c : {
             // The first amount field is the credit column and the second is the debit column. A
             // zero credit counts as empty, and a line with neither keeps Valor 0 and Natureza 0.
             Caso{"01/06/2010;1.500,00;;DEPOSITO", 15000000, '+'},
             Caso{"01/06/2010;;39,90;TARIFA", 399000, '-'},
             Caso{"01/06/2010;0,00;-39,90;TARIFA", 399000, '-'},
             Caso{"01/06/2010;;;SEM VALOR", 0, 0},
         }) {
        const auto& e = Le(2, campos, c.linha);
        EXPECT_EQ(e.registro.Valor.int64, c.valor) << c.linha;
        EXPECT_EQ(e.registro.Natureza, c.natureza) << c.linha;
    }
    // Refused in turn: amounts in both columns, a credit marked '-', a debit marked 'C', and an
    // amount that is not read whole.
    for (const char* linha : {"01/06/2010;10,00;5,00;AMBOS", "01/06/2010;-10,00;;CREDITO NEGATIVO",
                              "01/06/2010;;10,00 C;DEBITO COM C", "01/06/2010;1e5;;X"}) {
        EXPECT_EQ(Recusa(2, campos, linha).motivo, MotivoRecusa::ValorInvalido) << linha;
    }
}

TEST_F(LeitorTextoTeste, DatasNasFormasDosBancos) {
    // For "2010-06-01T10:30:00", the 'T' at index 10 followed by a digit cuts the text to ten
    // characters. Those match YYYY-MM-DD with century "20", giving 01/06/2010.
    for (const char* data : {"2010-06-01", "01/06/2010 10:30:00", "2010-06-01T10:30:00",
                             "2010-06-01 10:30", "01/06/2010"}) {
        const auto& e = Le(2, {Campo(TipoCampo::Data)}, data);
        EXPECT_STREQ(e.registro.Data, "01/06/2010") << data;
    }
    // A two-digit year stays as written.
    EXPECT_STREQ(Le(2, {Campo(TipoCampo::Data)}, "01/06/10 08:00").registro.Data, "01/06/10");
    EXPECT_STREQ(
        Le(kLeiauteTamanhoFixo, {Campo(TipoCampo::Data, 19)}, "2010-06-01 23:59:59").registro.Data,
        "01/06/2010");
}

TEST_F(LeitorTextoTeste, AspasNaoDeslocamACortadaLarguraFixa) {
    const auto& e =
        Le(kLeiauteTamanhoFixo, {Campo(TipoCampo::Historico, 12), Campo(TipoCampo::Valor, 10)},
           std::string("\"TARIFA\"    ") + "    150075");
    EXPECT_STREQ(e.registro.cHistBco, "TARIFA");
    EXPECT_EQ(e.registro.Valor.int64, 15007500);
}

TEST_F(LeitorTextoTeste, SinalLidoAntesDoValorFica) {
    const auto& e = Le(2, {Campo(TipoCampo::Sinal), Campo(TipoCampo::Valor)}, "D;150,00");
    EXPECT_EQ(e.registro.Natureza, '-');
    EXPECT_EQ(e.registro.Valor.int64, 1500000);
}

// A '*' sign marks the line for refusal. It outlives any later mark, column or sign field.
TEST_F(LeitorTextoTeste, SinalAsteriscoRecusaQualquerQueSejaOValor) {
    const std::vector<_REGEXTLAYFIXOPS> sinalAntes = {Campo(TipoCampo::Sinal),
                                                      Campo(TipoCampo::Valor)};
    const std::vector<_REGEXTLAYFIXOPS> sinalDepois = {Campo(TipoCampo::Valor),
                                                       Campo(TipoCampo::Sinal)};
    const std::vector<_REGEXTLAYFIXOPS> colunas = {Campo(TipoCampo::Sinal), Campo(TipoCampo::Valor),
                                                   Campo(TipoCampo::Valor)};
    const std::vector<_REGEXTLAYFIXOPS> doisSinais = {
        Campo(TipoCampo::Sinal), Campo(TipoCampo::Valor), Campo(TipoCampo::Sinal)};
    struct Caso {
        const std::vector<_REGEXTLAYFIXOPS>* campos;
        const char* linha;
    };
    for (const Caso& c : {
             Caso{&sinalAntes, "*;100,00C"},
             Caso{&sinalAntes, "*;100,00 D"},
             Caso{&sinalAntes, "*;-100,00"},
             Caso{&sinalAntes, "*;(100,00)"},
             Caso{&sinalAntes, "*;100,00"},
             Caso{&sinalDepois, "100,00C;*"},
             Caso{&colunas, "*;100,00;"},
             Caso{&colunas, "*;;100,00"},
             Caso{&doisSinais, "*;100,00;D"},
         }) {
        EXPECT_EQ(Le(2, *c.campos, c.linha).registro.Natureza, '*') << c.linha;
    }
}

TEST_F(LeitorTextoTeste, LarguraFixaCortaPelosTamanhosEApara) {
    // Widths 8+2+6+10+1+4+20. The Nulo field's "XX" is skipped, and every fixed field is trimmed,
    // giving the document 12345 and the code "12".
    const auto& e =
        Le(kLeiauteTamanhoFixo,
           {Campo(TipoCampo::Data, 8), Campo(TipoCampo::Nulo, 2), Campo(TipoCampo::Documento, 6),
            Campo(TipoCampo::Valor, 10), Campo(TipoCampo::Sinal, 1), Campo(TipoCampo::Codigo, 4),
            Campo(TipoCampo::Historico, 20)},
           std::string("20100618") + "XX" + " 12345" + "    150075" + "D" + "  12" +
               "TARIFA BANCARIA     ");
    EXPECT_STREQ(e.registro.Data, "18/06/2010");
    EXPECT_EQ(e.registro.Documento, 12345);
    EXPECT_EQ(e.registro.Valor.int64, 15007500);
    EXPECT_EQ(e.registro.Natureza, '-');
    EXPECT_STREQ(e.registro.cCodigoMvtoBco, "12");
    EXPECT_STREQ(e.registro.cHistBco, "TARIFA BANCARIA");
}

// A line cut short is refused whole, never stored as what is left of it; so is a line with a
// control byte. A last text field of a fixed-width line may lose its padding blanks.
TEST_F(LeitorTextoTeste, LinhaCortadaOuComBytesDeControleERecusadaInteira) {
    const std::vector<_REGEXTLAYFIXOPS> fixo = {
        Campo(TipoCampo::Data, 8), Campo(TipoCampo::Historico, 10), Campo(TipoCampo::Valor, 10)};
    const std::vector<_REGEXTLAYFIXOPS> csv = {Campo(TipoCampo::Data), Campo(TipoCampo::Documento),
                                               Campo(TipoCampo::Sinal), Campo(TipoCampo::Valor),
                                               Campo(TipoCampo::Historico)};
    struct Caso {
        uint8_t tipo;
        const std::vector<_REGEXTLAYFIXOPS>* campos;
        std::string linha;
        MotivoRecusa motivo;
        const char* detalhe;
    };
    for (const Caso& c : {
             // This line is 8+10+2 characters long. The third field, an amount, needs 10, so after
             // two fields are read the line is cut at "campo 3 de 3".
             Caso{kLeiauteTamanhoFixo, &fixo, "18/06/10PIX RECEBIDO 15",
                  MotivoRecusa::LinhaIncompleta, "a linha termina no campo 3 de 3"},
             Caso{2, &csv, "02/06/2010;52104;D;2.4", MotivoRecusa::LinhaIncompleta,
                  "a linha termina no campo 5 de 5"},
             Caso{2, &csv, "02/06/2010;52104;D;2.", MotivoRecusa::LinhaIncompleta,
                  "a linha termina no campo 5 de 5"},
             Caso{2, &csv, std::string("02/06/2010;52104;D;2.4\0\0,00;PAGTO", 33),
                  MotivoRecusa::CaracteresControle, "byte 0x00 na posi\xE7\xE3o 23"},
             Caso{2, &csv, "02/06/2010;1;D;10,00;PAGTO\x1B[2J", MotivoRecusa::CaracteresControle,
                  "byte 0x1B na posi\xE7\xE3o 27"},
             Caso{2, &csv, "02/06/2010;1;D;10,00;\x7F", MotivoRecusa::CaracteresControle,
                  "byte 0x7F na posi\xE7\xE3o 22"},
         }) {
        const DestinoGravado::Recusa r = Recusa(c.tipo, *c.campos, c.linha);
        EXPECT_EQ(r.motivo, c.motivo) << c.linha;
        EXPECT_EQ(r.detalhe, c.detalhe) << c.linha;
    }

    // The line is 30 characters against the layout's 38. Only the last text field is short, so the
    // line is read. The tab is not refused as a control byte and comes out as a blank.
    const auto& curta = Le(
        kLeiauteTamanhoFixo,
        {Campo(TipoCampo::Data, 8), Campo(TipoCampo::Valor, 10), Campo(TipoCampo::Historico, 20)},
        "18/06/10   1050,00PIX\tRECEBIDO");
    EXPECT_STREQ(curta.registro.cHistBco, "PIX RECEBIDO");
    EXPECT_EQ(curta.registro.Valor.int64, 10500000);
    // The trailing ';' announces an empty last field, so the line is not cut.
    const auto& vazioNoFim = Le(2, csv, "02/06/2010;1;D;10,00;");
    EXPECT_STREQ(vazioNoFim.registro.cHistBco, "");
    EXPECT_EQ(vazioNoFim.registro.Valor.int64, 100000);
}

TEST_F(LeitorTextoTeste, CodigoEDescricaoCortados) {
    const std::string codigo(15, 'C');
    const std::string descricao(60, 'H');
    const auto& e =
        Le(2, {Campo(TipoCampo::Codigo), Campo(TipoCampo::Historico)}, codigo + ";" + descricao);
    // The code keeps its first 9 characters and the description its first 49.
    EXPECT_EQ(std::string(e.registro.cCodigoMvtoBco), codigo.substr(0, 9));
    EXPECT_EQ(std::string(e.registro.cHistBco), descricao.substr(0, 49));
}

TEST_F(LeitorTextoTeste, DocumentoSoComDigitosEGrandeDemaisFicaComOsUltimosNove) {
    // Only the digits count, so "0045678" gives 45678. A ten-digit number that fits is kept whole,
    // while 23 digits keep their last nine.
    const auto& a = Le(2, {Campo(TipoCampo::Documento)}, "NF 00-4567/8");
    EXPECT_EQ(a.registro.Documento, 45678);
    const auto& b = Le(2, {Campo(TipoCampo::Documento)}, "2147483647");
    EXPECT_EQ(b.registro.Documento, 2147483647);
    const auto& c = Le(2, {Campo(TipoCampo::Documento)}, "12345678901234567890123");
    EXPECT_EQ(c.registro.Documento, 567890123);
}

TEST_F(LeitorTextoTeste, CamposSeparadosNaoSaoAparadosEAUltimaDataValeSoQuandoLida) {
    // "999" gives no date, so the second date field leaves the first date in place. Separated text
    // such as " TED " keeps its blanks.
    const auto& e =
        Le(2, {Campo(TipoCampo::Data), Campo(TipoCampo::Data), Campo(TipoCampo::Historico)},
           "18/06/10;999; TED ");
    EXPECT_STREQ(e.registro.Data, "18/06/10");
    EXPECT_STREQ(e.registro.cHistBco, " TED ");
}

TEST_F(LeitorTextoTeste, LinhaVaziaDaLancamentoVazio) {
    // An empty line reads no field. A cut after fewer than two fields is no refusal, so the entry
    // stays empty.
    const auto& e = Le(2, {Campo(TipoCampo::Data), Campo(TipoCampo::Valor)}, "");
    EXPECT_STREQ(e.registro.Data, "");
    EXPECT_EQ(e.origem, "");
}

}  // namespace
