// The statement grid's model (rows shown over entries that never move) and the printing of its
// rows.
#include <gtest/gtest.h>

#include <QBrush>
#include <QItemSelectionModel>
#include <QPdfWriter>

#include "client/cli/saida_relatorio_teste.h"
#include "client/razuda/extratos/colunas_extrato.h"
#include "client/razuda/extratos/lancamento_teste.h"
#include "client/razuda/extratos/modelo_lancamentos.h"
#include "client/razuda/janela/impressao_grade.h"
#include "foundation/dates.h"

namespace {

// The positions of the entries in the rows shown.
std::vector<uint32_t> Posicoes(const ModeloLancamentos& modelo) {
    // Rows are read through LancamentoDaLinha, so the result shows the sorted order, not the load
    // order.
    std::vector<uint32_t> posicoes;
    for (int linha = 0; linha < modelo.rowCount(); ++linha) {
        posicoes.push_back(modelo.LancamentoDaLinha(linha).Posicao);
    }
    return posicoes;
}

std::vector<tagREGEXT_BANPS> Exemplos() {
    // The descriptions differ only in letter case, the dates mix two- and four-digit years, and
    // entries 1 and 4 share the amount 200, shown as "2,00".
    std::vector<tagREGEXT_BANPS> v = {
        LancamentoDeTeste(1, "10/06/10", 200, '+', "beta"),
        LancamentoDeTeste(2, "05/06/2027", 10000, '-', "Alfa"),
        LancamentoDeTeste(3, "31/12/26", 999, '+', "alfa"),
        LancamentoDeTeste(4, "01/06/10", 200, '-', "Beta"),
    };
    // Only entries 1 and 3 get documents (10 and 9); the others show empty. Ascending therefore
    // gives {2,4,3,1}: the empty ones in load order, then 9, then 10. Descending gives {1,3,2,4},
    // with the empty ones still in load order.
    v[0].Documento = 10;
    v[2].Documento = 9;
    return v;
}

}  // namespace

TEST(ModeloLancamentos, CliquesNoTituloOrdenamNosDoisSentidosSemMoverOsLancamentos) {
    ModeloLancamentos modelo;
    modelo.Carrega(Exemplos());
    struct Caso {
        int coluna;
        std::vector<uint32_t> crescente, decrescente;
    } casos[] = {
        // Case-sensitive: upper case before lower case.
        {kColDescricaoMovimento, {2, 4, 3, 1}, {1, 3, 4, 2}},
        // Calendar order across the wrap of the date numbers after 2026.
        {kColData, {4, 1, 3, 2}, {2, 3, 1, 4}},
        // "Valor" sorts as text: "100,00" before "2,00" before "9,99". Equal texts keep the order
        // shown before.
        {kColValor, {2, 1, 4, 3}, {3, 1, 4, 2}},
        // Numbers, empty first.
        {kColDocumento, {2, 4, 3, 1}, {1, 3, 2, 4}},
    };
    for (const Caso& c : casos) {
        // Reloading resets the remembered sort, so each case starts with an ascending click.
        modelo.Carrega(Exemplos());
        EXPECT_EQ(modelo.OrdenaPelaColuna(c.coluna), Qt::AscendingOrder);
        EXPECT_EQ(Posicoes(modelo), c.crescente) << ColunasExtrato()[c.coluna].titulo;
        EXPECT_EQ(modelo.OrdenaPelaColuna(c.coluna), Qt::DescendingOrder);
        EXPECT_EQ(Posicoes(modelo), c.decrescente) << ColunasExtrato()[c.coluna].titulo;
        EXPECT_EQ(modelo.OrdenaPelaColuna(c.coluna), Qt::AscendingOrder);
        EXPECT_EQ(Posicoes(modelo), c.crescente) << ColunasExtrato()[c.coluna].titulo;
        // After three sorts, Lancamentos() still holds the entries in load order.
        EXPECT_EQ(modelo.Lancamentos()[0].Posicao, 1u);
        EXPECT_EQ(modelo.Lancamentos()[3].Posicao, 4u);
    }
}

TEST(ModeloLancamentos, SelecaoAcompanhaOLancamentoAoOrdenar) {
    ModeloLancamentos modelo;
    modelo.Carrega(Exemplos());
    QItemSelectionModel selecao(&modelo);
    // Row 1 shows position 2 before the sort. After sorting by date, position 2 is on the last
    // row, and the selection must have moved with it.
    selecao.select(modelo.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    modelo.OrdenaPelaColuna(kColData);
    const QModelIndexList linhas = selecao.selectedRows();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(modelo.LancamentoDaLinha(linhas.front().row()).Posicao, 2u);
}

TEST(ModeloLancamentos, ExclusoesMantemAOrdemMostrada) {
    ModeloLancamentos modelo;
    modelo.Carrega(Exemplos());
    modelo.OrdenaPelaColuna(kColData);
    // After the date sort the rows show {4,1,3,2}. Position 9 does not exist and is ignored, and
    // the rest keep their shown order.
    modelo.RemovePosicoes({1, 9});
    EXPECT_EQ(Posicoes(modelo), (std::vector<uint32_t>{4, 3, 2}));
    modelo.Remove(0);  // the entry loaded first that is left: position 2
    EXPECT_EQ(Posicoes(modelo), (std::vector<uint32_t>{4, 3}));
    // The added entry goes to the last row (2), even though its date would sort it first.
    EXPECT_EQ(modelo.Adiciona(LancamentoDeTeste(5, "02/06/10", 1)), 2);
    tagREGEXT_BANPS alterado = LancamentoDeTeste(3, "03/06/10", 1, '+', "ALTERADO");
    EXPECT_TRUE(modelo.Substitui(alterado));
    // Position 3 keeps row 1 after being replaced, and the row shows the new description.
    EXPECT_EQ(modelo.data(modelo.index(1, kColDescricaoMovimento)).toString(), "ALTERADO");
    // No entry has position 77, so nothing is replaced.
    EXPECT_FALSE(modelo.Substitui(LancamentoDeTeste(77, "03/06/10", 1)));
}

TEST(ModeloLancamentos, ColunasEscolhidasTitulosAlinhamentoEDebitosEmDestaque) {
    ModeloLancamentos modelo;
    // Three columns are shown in a chosen order. Row 1 is position 2, a debit of 10000 that shows
    // as "100,00".
    modelo.SetColunas({kColValor, kColDescricaoMovimento, kColSinal});
    modelo.Carrega(Exemplos());
    ASSERT_EQ(modelo.columnCount(), 3);
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), "Valor");
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), "Descrição Movimento");
    EXPECT_EQ(modelo.data(modelo.index(1, 0)).toString(), "100,00");
    EXPECT_EQ(modelo.data(modelo.index(1, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    // Shown column 2 is Sinal, which is centred.
    EXPECT_EQ(modelo.data(modelo.index(1, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter,
              Qt::AlignHCenter);
    const QColor debito =
        modelo.data(modelo.index(1, 0), Qt::ForegroundRole).value<QBrush>().color();
    EXPECT_EQ(debito, QColor(0x8B, 0, 0));
    // Row 0 is a credit, and column 1 (the description) is never coloured, so neither gets a
    // brush.
    EXPECT_FALSE(modelo.data(modelo.index(0, 0), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(modelo.data(modelo.index(1, 1), Qt::ForegroundRole).isValid());
}

TEST(ImpressaoGrade, PaginasComCabecalhoEmpresaColunasEPaginacao) {
    PastaTemporaria pasta;
    ModeloLancamentos modelo;
    modelo.SetColunas({kColData, kColDescricaoMovimento, kColValor});
    std::vector<tagREGEXT_BANPS> lancamentos;
    // 150 entries force the print onto at least two pages. The last amount, 123456 + 150 = 123606,
    // prints as "1.236,06".
    for (uint32_t i = 1; i <= 150; ++i) {
        lancamentos.push_back(
            LancamentoDeTeste(i, "15/06/10", 123456 + i, '+', "LANCAMENTO " + std::to_string(i)));
    }
    modelo.Carrega(lancamentos);
    // Three columns of widths 90, 300 and 110 fit a portrait page.
    const ImpressaoGrade impressao(modelo, {90, 300, 110}, QStringLiteral("Empresa Demonstração"),
                                   QStringLiteral("Extratos Bancários"));
    EXPECT_EQ(impressao.Orientacao(), QPageLayout::Portrait);

    const std::string arquivo = pasta.Em("grade.pdf");
    QPdfWriter pdf(QString::fromStdString(arquivo));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    const int paginas = impressao.Paginas(pdf);
    ASSERT_GE(paginas, 2);
    impressao.Desenha(pdf);
    const std::string texto = TextoDoPdf(arquivo);
    EXPECT_NE(texto.find("Extratos Bancários"), std::string::npos);
    EXPECT_NE(texto.find("Empresa Demonstração"), std::string::npos);
    EXPECT_NE(texto.find("Descrição Movimento"), std::string::npos);
    EXPECT_NE(texto.find("LANCAMENTO 150"), std::string::npos);
    EXPECT_NE(texto.find("1.236,06"), std::string::npos);
    EXPECT_NE(texto.find("15/06/2010"), std::string::npos);
    // The footer "Página n de N" is checked on the first page and on the last.
    const std::string total = " de " + std::to_string(paginas);
    EXPECT_NE(texto.find("Página 1" + total), std::string::npos);
    EXPECT_NE(texto.find("Página " + std::to_string(paginas) + total), std::string::npos);

    // All 13 columns at width 80 need a landscape page.
    const ImpressaoGrade larga(modelo, std::vector<int>(13, 80), QString(), QString());
    EXPECT_EQ(larga.Orientacao(), QPageLayout::Landscape);
}
