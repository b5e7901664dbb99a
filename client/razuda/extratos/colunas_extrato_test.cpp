// The statement grid's columns, its column layout in the profile and the entry filter.
#include <gtest/gtest.h>

#include "client/razuda/extratos/colunas_extrato.h"
#include "client/razuda/extratos/filtro_extratos.h"
#include "client/razuda/extratos/lancamento_teste.h"
#include "foundation/dates.h"

namespace {

std::string Texto(int coluna, const tagREGEXT_BANPS& e) {
    static const std::string conta = "1.1.1.02";
    return TextoColuna(coluna, e, ContextoLinha{7, &conta});
}

}  // namespace

// One table of cases checks all 13 columns, for an open credit and for a reconciled debit; the
// column title is streamed on failure, so the failing column is named.
TEST(ColunasExtrato, TextosDeUmLancamentoEmAbertoEDeUmConciliado) {
    // Amounts are given in cents: 123456 must show as "1.234,56", with a dot for thousands and a
    // comma for decimals.
    tagREGEXT_BANPS aberto = LancamentoDeTeste(123, "05/03/10", 123456, '+', "DEPOSITO");
    std::memcpy(aberto.cCodigoMvtoBco, "0123", 4);
    // The description holds one non-ASCII byte; the expected text shows it converted to UTF-8 for
    // the grid.
    tagREGEXT_BANPS debito = LancamentoDeTeste(9, "31/12/26", 5000, '-', "PAGTO DAS \xC9POCA");
    debito.Documento = 852;
    // The debit never gets a bank movement code, so its Código Movimento cell stays empty, while
    // its Documento 852 shows because it is not zero.
    const tagREGEXT_BANPS conciliado = Conciliado(debito, 42, 'A', CodificaData(2, 1, 2027));
    struct Caso {
        int coluna;
        std::string aberto, conciliado;
    } casos[] = {
        {kColCodigo, "0310-000123", "1226-000009"},
        {kColData, "05/03/2010", "31/12/2026"},
        {kColDocumento, "", "852"},
        {kColSinal, "+", "-"},
        {kColValor, "1.234,56", "50,00"},
        {kColFilial, "7", "7"},
        {kColConta, "1.1.1.02", "1.1.1.02"},
        {kColCodigoMovimento, "0123", ""},
        {kColDescricaoMovimento, "DEPOSITO", "PAGTO DAS ÉPOCA"},
        {kColConciliado, "Não", "Sim"},
        {kColTipoConciliacao, "", "Automática"},
        {kColDataConciliacao, "", "02/01/2027"},
        {kColNumeroConciliacao, "", "42"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Texto(c.coluna, aberto), c.aberto) << ColunasExtrato()[c.coluna].titulo;
        EXPECT_EQ(Texto(c.coluna, conciliado), c.conciliado) << ColunasExtrato()[c.coluna].titulo;
    }
    // Reconciliation type letters map to names: 'A' is Automática (in the table above), 'M' is
    // Manual and 'L' is Lançado.
    EXPECT_EQ(Texto(kColTipoConciliacao, Conciliado(debito, 1, 'M', 0)), "Manual");
    EXPECT_EQ(Texto(kColTipoConciliacao, Conciliado(debito, 1, 'L', 0)), "Lançado");
    // A reconciled entry with reconciliation date 0 shows an empty date cell, not a formatted
    // zero.
    EXPECT_EQ(Texto(kColDataConciliacao, Conciliado(debito, 1, 'M', 0)), "");
}

// Código takes month and year from the date in both the two-digit and the four-digit year forms.
// The sequence number is padded to six digits but never cut: 1234567 keeps all seven digits.
TEST(ColunasExtrato, CodigoTomaMesEAnoDaDataMesmoComQuatroDigitosNoAno) {
    EXPECT_EQ(Texto(kColCodigo, LancamentoDeTeste(123, "05/03/10", 1)), "0310-000123");
    EXPECT_EQ(Texto(kColCodigo, LancamentoDeTeste(7, "05/03/2027", 1)), "0327-000007");
    EXPECT_EQ(Texto(kColCodigo, LancamentoDeTeste(1234567, "31/12/2099", 1)), "1299-1234567");
    EXPECT_EQ(Texto(kColData, LancamentoDeTeste(1, "05/03/2027", 1)), "05/03/2027");
}

// ChaveNumerica must follow the calendar even where the stored date codes do not. It must also put
// empty cells below every real value.
TEST(ColunasExtrato, DatasOrdenamPeloCalendarioEVaziosPrimeiro) {
    const ContextoLinha contexto;
    const auto chave = [&](int coluna, const tagREGEXT_BANPS& e) {
        return ChaveNumerica(coluna, e, contexto);
    };
    // 05/06/2027 is date number 1: it still sorts after 2026.
    EXPECT_LT(chave(kColData, LancamentoDeTeste(1, "31/12/2026", 1)),
              chave(kColData, LancamentoDeTeste(2, "05/06/2027", 1)));
    tagREGEXT_BANPS comDocumento = LancamentoDeTeste(1, "01/06/10", 1);
    // A negative document number still sorts after an entry with no document, so an empty cell's
    // key lies below any negative number.
    comDocumento.Documento = -5;
    EXPECT_LT(chave(kColDocumento, LancamentoDeTeste(2, "01/06/10", 1)),
              chave(kColDocumento, comDocumento));
    const tagREGEXT_BANPS antes = Conciliado(comDocumento, 0, 'M', CodificaData(31, 12, 2026));
    const tagREGEXT_BANPS depois = Conciliado(comDocumento, 0, 'M', CodificaData(5, 6, 2027));
    // The open entry comes first, then the one reconciled on 31/12/2026, then the one reconciled
    // on 05/06/2027.
    EXPECT_LT(chave(kColDataConciliacao, comDocumento), chave(kColDataConciliacao, antes));
    EXPECT_LT(chave(kColDataConciliacao, antes), chave(kColDataConciliacao, depois));
    // The entry reconciled with number 0 still sorts after the open one, so an empty number cell
    // depends on whether the entry is reconciled, not on the number's value.
    EXPECT_LT(chave(kColNumeroConciliacao, comDocumento), chave(kColNumeroConciliacao, antes));
}

// A layout written with TextoLayoutColuna and read back with LeLayoutColunas must give the same
// visible order and all 13 widths, hidden columns included.
TEST(LayoutColunas, VoltaDoPerfilComoFoiGravado) {
    LayoutColunas layout = LayoutPadrao();
    layout.visiveis = {kColDescricaoMovimento, kColValor, kColData};
    layout.larguras[kColDescricaoMovimento] = 260;
    layout.larguras[kColCodigo] = 90;
    EXPECT_EQ(TextoLayoutColuna(layout, kColDescricaoMovimento), "0, 260");
    EXPECT_EQ(TextoLayoutColuna(layout, kColData), "2, 50");
    // A hidden column is saved as position -1 but keeps its own width, here 90, so it comes back
    // at that width.
    EXPECT_EQ(TextoLayoutColuna(layout, kColCodigo), "-1, 90");

    std::array<std::string, kColunasExtrato> valores;
    for (int id = 0; id < kColunasExtrato; ++id) {
        valores[id] = TextoLayoutColuna(layout, id);
    }
    // The quantity passed must equal the number of visible columns, here 3, for the read to
    // succeed.
    const std::optional<LayoutColunas> lido = LeLayoutColunas(3, valores);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->visiveis, layout.visiveis);
    EXPECT_EQ(lido->larguras, layout.larguras);
}

// Each case breaks one detail of an otherwise valid profile, and LeLayoutColunas must then return
// nothing.
TEST(LayoutColunas, PerfilAusenteIncompletoOuIncoerenteFicaComOPadrao) {
    std::array<std::string, kColunasExtrato> validos;
    for (int id = 0; id < kColunasExtrato; ++id) {
        // The valid base: columns 0 and 1 at positions 0 and 1 and the other eleven hidden, all 80
        // wide, with a quantity of 2.
        validos[id] = id < 2 ? std::to_string(id) + ",80" : "-1,80";
    }
    ASSERT_TRUE(LeLayoutColunas(2, validos).has_value());
    struct Caso {
        const char* motivo;
        int quantidade;
        int coluna;
        const char* valor;
    } casos[] = {
        {"sem QtdeColunas", -1, 0, "0,80"},           {"nenhuma coluna", 0, 0, "0,80"},
        {"mais colunas que as 13", 14, 0, "0,80"},    {"valor vazio", 2, 5, ""},
        {"valor que não é número", 2, 5, "x,80"},     {"sem largura", 2, 5, "-1"},
        {"posição além da quantidade", 2, 1, "2,80"}, {"posição repetida", 2, 1, "0,80"},
        {"menos colunas colocadas", 2, 1, "-1,80"},   {"mais colunas colocadas", 1, 0, "0,80"},
    };
    // Each case starts from a fresh copy of the valid values, so only one fault is present at a
    // time.
    for (const Caso& c : casos) {
        std::array<std::string, kColunasExtrato> valores = validos;
        valores[c.coluna] = c.valor;
        EXPECT_FALSE(LeLayoutColunas(c.quantidade, valores).has_value()) << c.motivo;
    }
    std::array<std::string, kColunasExtrato> semLargura = validos;
    // Spaces around the numbers are accepted, and a width of 0 is replaced by kLarguraPadraoColuna
    // (50) instead of rejecting the layout.
    semLargura[1] = " 1 , 0";
    EXPECT_EQ(LeLayoutColunas(2, semLargura)->larguras[1], kLarguraPadraoColuna);
}

// Each case sets one bound of an otherwise zeroed filter; a zero bound means no limit on that
// side, which the "sem fim" cases rely on.
TEST(FiltroExtratos, CadaLimiteDoFiltro) {
    // The entry's 50000 is in cents, so 500,00. Going by the case names, the filter's CURRENCY
    // bounds are scaled so that 5000000 is 500,00 and 5000100 is 500,01.
    tagREGEXT_BANPS e = LancamentoDeTeste(1, "15/06/10", 50000);
    e.Documento = 852;
    // Reconciliation number 12 is above both the lower bound 10 and the upper bound 11, so it
    // passes the first case and fails the second; the open entry fails any lower bound.
    const tagREGEXT_BANPS conciliado = Conciliado(e, 12, 'A', CodificaData(20, 6, 2010));
    // A 2027 entry must pass a start bound of 31/12/2026 and fail an end bound at that date, so
    // the filter compares dates in calendar order.
    const tagREGEXT_BANPS em2027 = LancamentoDeTeste(2, "10/06/2027", 50000);
    struct Caso {
        const char* filtro;
        void (*monta)(REG_FILTRO_EXTRATOS&);
        const tagREGEXT_BANPS& lancamento;
        bool passa;
    } casos[] = {
        {"vazio", [](REG_FILTRO_EXTRATOS&) {}, e, true},
        {"conciliação desde 10, em aberto",
         [](REG_FILTRO_EXTRATOS& f) { f.lConciliacaoInicial = 10; }, e, false},
        {"conciliação desde 10, número 12",
         [](REG_FILTRO_EXTRATOS& f) { f.lConciliacaoInicial = 10; }, conciliado, true},
        {"conciliação até 11", [](REG_FILTRO_EXTRATOS& f) { f.lConciliacaoFinal = 11; }, conciliado,
         false},
        {"valor desde 500,01", [](REG_FILTRO_EXTRATOS& f) { f.vValorInicial.int64 = 5000100; }, e,
         false},
        {"valor desde 500,00 sem fim",
         [](REG_FILTRO_EXTRATOS& f) { f.vValorInicial.int64 = 5000000; }, e, true},
        {"valor até 499,99", [](REG_FILTRO_EXTRATOS& f) { f.vValorFinal.int64 = 4999900; }, e,
         false},
        {"período desde 16/06/10",
         [](REG_FILTRO_EXTRATOS& f) { f.iDataInicial = CodificaData(16, 6, 2010); }, e, false},
        {"período desde 15/06/10 sem fim",
         [](REG_FILTRO_EXTRATOS& f) { f.iDataInicial = CodificaData(15, 6, 2010); }, e, true},
        {"período até 14/06/10",
         [](REG_FILTRO_EXTRATOS& f) { f.iDataFinal = CodificaData(14, 6, 2010); }, e, false},
        {"2027 depois de 31/12/2026",
         [](REG_FILTRO_EXTRATOS& f) { f.iDataInicial = CodificaData(31, 12, 2026); }, em2027, true},
        {"2027 até 31/12/2026",
         [](REG_FILTRO_EXTRATOS& f) { f.iDataFinal = CodificaData(31, 12, 2026); }, em2027, false},
        {"documento 852", [](REG_FILTRO_EXTRATOS& f) { std::strcpy(f.cDocumento, "00000852"); }, e,
         true},
        {"documento 853", [](REG_FILTRO_EXTRATOS& f) { std::strcpy(f.cDocumento, "853"); }, e,
         false},
    };
    // FiltroVazio must be true only for the case with no bound set. The document case "00000852"
    // shows that leading zeros still match document 852.
    for (const Caso& c : casos) {
        REG_FILTRO_EXTRATOS f{};
        c.monta(f);
        EXPECT_EQ(PassaFiltro(f, c.lancamento), c.passa) << c.filtro;
        EXPECT_EQ(FiltroVazio(f), std::string(c.filtro) == "vazio") << c.filtro;
    }
}

// The profile record round-trips through exactly 48 bytes; a shorter record, 47 bytes or none at
// all, gives an empty filter rather than a partly filled one.
TEST(FiltroExtratos, RegistroDoPerfilAusenteOuCurtoNaoFiltra) {
    REG_FILTRO_EXTRATOS f{};
    f.iDataInicial = CodificaData(1, 6, 2010);
    f.vValorFinal.int64 = 12345;
    std::strcpy(f.cDocumento, "12345678");
    const std::string bytes = BytesDoFiltro(f);
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(BytesDoFiltro(FiltroDosBytes(bytes)), bytes);
    EXPECT_TRUE(FiltroVazio(FiltroDosBytes(bytes.substr(0, 47))));
    EXPECT_TRUE(FiltroVazio(FiltroDosBytes({})));
}
