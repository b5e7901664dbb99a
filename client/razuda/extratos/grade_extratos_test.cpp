// The statement grid in the main window, on the demo company's June 2010 statements: loading a
// month, sorting by a header click, the filter, deleting, the selection's effect on the commands
// and the column layout kept across runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTest>

#include "client/razuda/app/perfil.h"
#include "client/razuda/app/razuda_teste.h"
#include "client/razuda/extratos/arvore_extratos.h"
#include "client/razuda/extratos/colunas_extrato.h"
#include "client/razuda/extratos/grade_extratos.h"
#include "client/razuda/extratos/lancamento_teste.h"
#include "client/razuda/extratos/modelo_lancamentos.h"
#include "client/razuda/janela/comandos.h"
#include "foundation/dates.h"

namespace {

// Company argument: "-E" followed by the demo company's name.
const std::string kEmpresaArg = std::string("-E") + "Empresa Demonstração";

// Presses the dialog's button with that text.
void Pressiona(QDialog* dialogo, const QString& texto) {
    // Clicks the first button whose text matches, shortcut ampersand included; a missing button
    // fails the test without stopping it.
    for (QPushButton* botao : dialogo->findChildren<QPushButton*>()) {
        if (botao->text() == texto) {
            botao->click();
            return;
        }
    }
    ADD_FAILURE() << "sem o botão " << texto.toStdString();
}

// The question of the confirmation dialog.
QString Pergunta(QDialog* dialogo) {
    // Finds the label whose text begins with the question; empty when there is none.
    for (QLabel* rotulo : dialogo->findChildren<QLabel*>()) {
        if (rotulo->text().startsWith(QStringLiteral("Tem certeza"))) {
            return rotulo->text();
        }
    }
    return {};
}

}  // namespace

class GradeExtratos : public JanelaRazuda {
  protected:
    // The demo company opened with its June 2010 statements; the month of branch 1, account 3
    // (the OFX sample, 12 entries) selected in the tree.
    void AbreJunho() {
        // Examples are imported before opening so the June statements exist on the server.
        ImportaExemplos();
        Abre({kEmpresaArg, "-U1"});
        ASSERT_NE(Janela(), nullptr);
        SelecionaJunho();
    }
    // Selects the account and then its month again, as a user moving in the tree.
    void SelecionaJunho() {
        CRAZUDAView* arvore = Janela()->Arvore();
        // The month node of branch 1, account 3.
        QTreeWidgetItem* junho = arvore->NoDoMes(1, 3, QStringLiteral("06/10"));
        ASSERT_NE(junho, nullptr);
        // Selecting the parent first makes the month a new selection each time, so every call
        // reloads the grid even when the month was already chosen.
        arvore->setCurrentItem(junho->parent());
        arvore->setCurrentItem(junho);
    }
    CRAZUDAGrid* Grade() { return Janela()->Grade(); }
    // The grid's model is a ModeloLancamentos, set in its constructor.
    const ModeloLancamentos& Modelo() { return *static_cast<ModeloLancamentos*>(Grade()->model()); }
    QString Celula(int linha, int coluna) {
        return Modelo().index(linha, coluna).data().toString();
    }
    // Scrolls first so the row's rectangle is inside the viewport before the click.
    void ClicaLinha(int linha, Qt::KeyboardModifiers teclas = {}) {
        const QModelIndex indice = Modelo().index(linha, 0);
        Grade()->scrollTo(indice);
        QTest::mouseClick(Grade()->viewport(), Qt::LeftButton, teclas,
                          Grade()->visualRect(indice).center());
    }
    void ClicaTitulo(int coluna) {
        QHeaderView* cabecalho = Grade()->horizontalHeader();
        // Clicks 10 pixels into the section at half the header's height.
        QTest::mouseClick(
            cabecalho->viewport(), Qt::LeftButton, {},
            QPoint(cabecalho->sectionViewportPosition(coluna) + 10, cabecalho->height() / 2));
    }
    bool ExcluirHabilitado() { return Janela()->Acao(comando::kExcluir)->isEnabled(); }
};

TEST_F(GradeExtratos, MesSelecionadoCarregaAGradeEOTituloOrdenaNosDoisSentidos) {
    AbreJunho();
    ASSERT_EQ(Modelo().rowCount(), 12);
    // Row 0 is the server's first entry; codes begin with the month "0610-".
    EXPECT_EQ(Celula(0, kColData), "01/06/2010");
    EXPECT_EQ(Celula(0, kColValor), "4.870,00");
    EXPECT_EQ(Celula(0, kColSinal), "+");
    EXPECT_EQ(Celula(0, kColDescricaoMovimento), "TED RECEBIDA MERCADO SAO JORGE LTDA");
    EXPECT_EQ(Celula(0, kColConciliado), "Não");
    EXPECT_EQ(Celula(1, kColValor), "1.250,00");
    EXPECT_EQ(Celula(1, kColSinal), "-");
    EXPECT_TRUE(Celula(0, kColCodigo).startsWith("0610-")) << Celula(0, kColCodigo).toStdString();
    Captura(Janela(), "janela-grade-extratos");
    Captura(Grade(), "grade-extratos");

    // The first click sorts ascending, the second on the same column reverses.
    ClicaTitulo(kColDescricaoMovimento);
    EXPECT_EQ(Celula(0, kColDescricaoMovimento), "CHEQUE COMPENSADO");
    EXPECT_EQ(Grade()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    ClicaTitulo(kColDescricaoMovimento);
    EXPECT_EQ(Celula(0, kColDescricaoMovimento), "TED RECEBIDA MERCADO SAO JORGE LTDA");
    EXPECT_EQ(Celula(1, kColDescricaoMovimento), "TED RECEBIDA MERCADO SAO JORGE LTDA");
    EXPECT_EQ(Celula(11, kColDescricaoMovimento), "CHEQUE COMPENSADO");
    EXPECT_EQ(Grade()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    ClicaTitulo(kColData);
    EXPECT_EQ(Celula(0, kColData), "01/06/2010");
    ClicaTitulo(kColData);
    EXPECT_EQ(Celula(0, kColData), "30/06/2010");
    // The entries themselves stay in the server's order.
    EXPECT_STREQ(Grade()->Lancamentos().front().cHistBco, "TED RECEBIDA MERCADO SAO JORGE LTDA");
    EXPECT_EQ(DataDoLancamento(Grade()->Lancamentos().back()), CodificaData(30, 6, 2010));

    QString titulo;
    int paginas = 0;
    // The preview dialog is inspected and rejected, so nothing is printed.
    NoProximoDialogo([&](QDialog* d) {
        titulo = d->windowTitle();
        if (auto* previa = d->findChild<QPrintPreviewWidget*>()) {
            paginas = previa->pageCount();
        }
        Captura(d, "visualizar-impressao-grade");
        d->reject();
    });
    Grade()->Imprime(true);
    EXPECT_EQ(titulo.toStdString(), "Visualizar Impressão");
    EXPECT_EQ(paginas, 1) << "as 12 linhas cabem numa página";
}

TEST_F(GradeExtratos, FiltroMantidoValeEntreSelecoesENaoMantidoSeApagaNaProxima) {
    AbreJunho();
    NoProximoDialogo([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Filtro de Extratos Bancários");
        // A lower bound on the value, kept across selections.
        d->findChild<QLineEdit*>("valorInicial")->setText(QStringLiteral("3.000,00"));
        d->findChild<QCheckBox*>("manter")->setChecked(true);
        Captura(d, "dialogo-filtro");
        d->accept();
    });
    Grade()->Filtro();
    // 4.870,00, 6.840,00, 3.275,40, 3.000,00 and 5.000,00.
    EXPECT_EQ(Modelo().rowCount(), 5);
    EXPECT_TRUE(Janela()->IndicadorFiltro()->isVisible());
    // A kept filter survives a new tree selection.
    SelecionaJunho();
    EXPECT_EQ(Modelo().rowCount(), 5);

    // The dialog opens with the current filter. Unchecking keep still reloads with the same filter
    // (5 rows); the next tree selection clears it.
    NoProximoDialogo([](QDialog* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("valorInicial")->text(), "3.000,00");
        d->findChild<QCheckBox*>("manter")->setChecked(false);
        d->accept();
    });
    Grade()->Filtro();
    EXPECT_EQ(Modelo().rowCount(), 5);
    SelecionaJunho();
    EXPECT_EQ(Modelo().rowCount(), 12);
    EXPECT_FALSE(Janela()->IndicadorFiltro()->isVisible());
    // The profile stores the keep flag as 0.
    EXPECT_EQ(PerfilAplicacao::LeInteiro("Filtro Extratos", "Manter Filtro Ativo", -1), 0);
}

TEST_F(GradeExtratos, DelComSimExcluiOsSelecionadosEComNaoNaoExcluiNemConta) {
    AbreJunho();
    // With nothing selected, no deletion happens and one message is shown.
    EXPECT_EQ(Grade()->ExcluiSelecionados(), 0);
    EXPECT_EQ(apresentador.mensagens.size(), 1u) << "mensagem 5809: nada selecionado";

    // Clicking one row loads its entry into the form.
    ClicaLinha(1);
    ASSERT_TRUE(Doc()->EmAlteracao());
    QString pergunta;
    NoProximoDialogo([&pergunta](QDialog* d) {
        pergunta = Pergunta(d);
        Pressiona(d, QStringLiteral("&Não"));
    });
    // Del goes through ExclusaoPedida to the window's command.
    QTest::keyClick(Grade(), Qt::Key_Delete);
    EXPECT_EQ(pergunta, "Tem certeza de que deseja excluir o lançamento \"00000852 1.250,00(-)\"?");
    EXPECT_EQ(Modelo().rowCount(), 12);
    // Nothing was deleted: the form keeps the entry.
    EXPECT_TRUE(Doc()->EmAlteracao());

    // Ctrl-click adds row 2, so two rows are selected.
    ClicaLinha(2, Qt::ControlModifier);
    ASSERT_TRUE(ExcluirHabilitado());
    NoProximoDialogo([&pergunta](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Confirmar exclusão de lançamentos");
        pergunta = Pergunta(d);
        Pressiona(d, QStringLiteral("&Sim"));
    });
    QTest::keyClick(Grade(), Qt::Key_Delete);
    EXPECT_EQ(pergunta, "Tem certeza de que deseja excluir estes 2 lançamentos?");
    EXPECT_EQ(Modelo().rowCount(), 10);
    // After deleting, the form leaves the edited entry and is back in inclusion.
    EXPECT_TRUE(Doc()->EmInclusao());
    // Reloading from the server shows the deletions were stored.
    SelecionaJunho();
    ASSERT_EQ(Modelo().rowCount(), 10);
    EXPECT_EQ(Celula(1, kColDescricaoMovimento), "PAGAMENTO DE SALARIOS");
}

TEST_F(GradeExtratos, UmaLinhaConciliadaNaSelecaoDesligaOExcluir) {
    AbreJunho();
    // An entry with position 999 carrying a reconciliation.
    const tagREGEXT_BANPS conciliado =
        Conciliado(LancamentoDeTeste(999, "20/06/10", 10000, '+', "CONCILIADO"), 7, 'M',
                   CodificaData(21, 6, 2010));
    // Adding a row makes it current without loading it into the form.
    Grade()->AdicionaLinha(conciliado);
    ASSERT_EQ(Modelo().rowCount(), 13);
    EXPECT_TRUE(Doc()->EmInclusao());

    ClicaLinha(0);
    ClicaLinha(1, Qt::ControlModifier);
    EXPECT_TRUE(ExcluirHabilitado());
    EXPECT_FALSE(Grade()->SelecaoConciliada());
    EXPECT_EQ(Grade()->LancamentoSelecionado(), nullptr);
    // Adding the reconciled row to the selection disables Excluir.
    ClicaLinha(12, Qt::ControlModifier);
    EXPECT_FALSE(ExcluirHabilitado());

    // A plain click selects only the reconciled row.
    ClicaLinha(12);
    EXPECT_TRUE(Grade()->SelecaoConciliada());
    EXPECT_TRUE(Doc()->EmInclusao());
    ASSERT_NE(Grade()->LancamentoSelecionado(), nullptr);
    EXPECT_EQ(Grade()->LancamentoSelecionado()->Posicao, 999u);
    // An unreconciled row clears the flag and loads the entry for change.
    ClicaLinha(3);
    EXPECT_FALSE(Grade()->SelecaoConciliada());
    EXPECT_TRUE(Doc()->EmAlteracao());
}

TEST_F(GradeExtratos, ColunasConfiguradasVoltamNaProximaAbertura) {
    AbreJunho();
    NoProximoDialogo([](QDialog* d) {
        auto* campos = d->findChild<QListWidget*>("campos");
        // Code and branch are hidden; unchecking and rechecking Data moves it to the end.
        campos->item(kColCodigo)->setCheckState(Qt::Unchecked);
        campos->item(kColFilial)->setCheckState(Qt::Unchecked);
        campos->item(kColData)->setCheckState(Qt::Unchecked);
        campos->item(kColData)->setCheckState(Qt::Checked);
        Captura(d, "dialogo-configurar-lista");
        d->accept();
    });
    Grade()->ConfiguraLista();
    const std::vector<int> esperadas = {kColDocumento,
                                        kColSinal,
                                        kColValor,
                                        kColConta,
                                        kColCodigoMovimento,
                                        kColDescricaoMovimento,
                                        kColConciliado,
                                        kColTipoConciliacao,
                                        kColDataConciliacao,
                                        kColNumeroConciliacao,
                                        kColData};
    EXPECT_EQ(Modelo().Colunas(), esperadas);
    EXPECT_EQ(Celula(0, 10), "01/06/2010");
    // A new width for the first shown column, saved at closing.
    Grade()->setColumnWidth(0, 133);

    // Closing destroys the grid, which writes the count and one text per column id to the profile.
    Fecha();
    EXPECT_EQ(PerfilAplicacao::LeInteiro("GridExt", "QtdeColunas", -1), 11);
    EXPECT_EQ(PerfilAplicacao::LeTexto("GridExt", "Coluna2"), "0, 133");
    EXPECT_EQ(PerfilAplicacao::LeTexto("GridExt", "Coluna0").substr(0, 4), "-1, ");
    // Reopening restores the order, titles and width from the profile.
    Abre({kEmpresaArg, "-U1"});
    ASSERT_NE(Janela(), nullptr);
    EXPECT_EQ(Modelo().Colunas(), esperadas);
    EXPECT_EQ(Modelo().headerData(10, Qt::Horizontal).toString(), "Data");
    EXPECT_EQ(Grade()->columnWidth(0), 133);
}
