/*
 * Sets up a read-only table over a ModeloFiltrado that shows one row selected at a time, sizes its
 * columns from the model's column descriptions, and turns keys into choices. Space toggles the
 * choice of the current row in the model, and Enter or Return emits ConciliacaoPedida. SetModelo
 * must run before Escolhidos, Escolhe or Space handling, because all three go through the stored
 * model pointer. Escolhe hands the indices to the model, then moves the cursor to the topmost row
 * among them that the view shows. DoisLados builds a horizontal splitter with two columns, each
 * holding a bold label, a table and a totals label.
 */
#include "client/razuda/conciliacao/tabela_conciliacao.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "client/razuda/conciliacao/modelo_conciliacao.h"

TabelaConciliacao::TabelaConciliacao(QWidget* pai) : QTableView(pai) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is one line of text plus 6 pixels of padding, so a 16-pixel font gives 22-pixel
    // rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* cabecalho = horizontalHeader();
    cabecalho->setHighlightSections(false);
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    cabecalho->setFont(negrito);
}

void TabelaConciliacao::SetModelo(ModeloFiltrado* modelo) {
    modelo_ = modelo;
    setModel(modelo);
    // Titles are measured with the bold header font and sample content with the table's own font,
    // because the same text has different widths in each.
    const QFontMetrics medida(horizontalHeader()->font());
    const auto& colunas = modelo->Colunas();
    for (std::size_t c = 0; c < colunas.size(); ++c) {
        const int conteudo = fontMetrics().horizontalAdvance(QString::fromUtf8(colunas[c].amostra));
        const int titulo = medida.horizontalAdvance(QString::fromUtf8(colunas[c].titulo));
        // Column 0 of a model whose rows can be chosen also holds the tick, so the style's
        // indicator width plus 6 pixels is added to its content width.
        const int marca = c == 0 && modelo->Escolhivel()
                              ? style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6
                              : 0;
        // Worked example: a 70-pixel sample, a 13-pixel tick plus 6, and a 60-pixel title give
        // max(89, 60) + 14 = 103 pixels.
        setColumnWidth(static_cast<int>(c), std::max(conteudo + marca, titulo) + 14);
        // Elastic columns share whatever width is left over; the other columns keep their computed
        // width and can still be dragged.
        horizontalHeader()->setSectionResizeMode(
            static_cast<int>(c),
            colunas[c].elastica ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
}

std::vector<int> TabelaConciliacao::Escolhidos() const {
    return modelo_->Escolhidos();
}

void TabelaConciliacao::Escolhe(const std::vector<int>& indices) {
    modelo_->Escolhe(indices);
    // Keeps the smallest view row among the indices and skips any index that maps to a negative
    // row. For example, indices mapping to rows 7, -1 and 3 pick row 3.
    int primeira = -1;
    for (int indice : indices) {
        const int linha = modelo_->LinhaDoIndice(indice);
        if (linha >= 0 && (primeira < 0 || linha < primeira)) {
            primeira = linha;
        }
    }
    // If no index maps to a shown row, the cursor and the scroll position stay where they were.
    if (primeira >= 0) {
        const QModelIndex celula = modelo_->index(primeira, 0);
        setCurrentIndex(celula);
        scrollTo(celula, QAbstractItemView::PositionAtCenter);
    }
}

void TabelaConciliacao::keyPressEvent(QKeyEvent* evento) {
    // Enter is handled here and returns early, so it never reaches the base class's key handling.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        emit ConciliacaoPedida();
        return;
    }
    // Only Space with no modifier toggles; Space with a modifier goes to the base class. The event
    // is accepted even when there is no current row, so it does not travel on to the parent.
    if (evento->key() == Qt::Key_Space && evento->modifiers() == Qt::NoModifier) {
        if (currentIndex().isValid()) {
            modelo_->AlternaEscolha(currentIndex().row());
        }
        evento->accept();
        return;
    }
    QTableView::keyPressEvent(evento);
}

QSplitter* DoisLados(const QString& tituloEsquerda, TabelaConciliacao* esquerda,
                     QLabel* totaisEsquerda, const QString& tituloDireita,
                     TabelaConciliacao* direita, QLabel* totaisDireita, QWidget* pai) {
    auto* divisor = new QSplitter(Qt::Horizontal, pai);
    // Each call adds one column widget to the splitter, so the left side is built first. The
    // layout reparents the given table and totals label into that column.
    const auto lado = [divisor](const QString& titulo, TabelaConciliacao* tabela, QLabel* totais) {
        auto* coluna = new QWidget(divisor);
        auto* layout = new QVBoxLayout(coluna);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* rotulo = new QLabel(titulo, coluna);
        QFont negrito = rotulo->font();
        negrito.setBold(true);
        rotulo->setFont(negrito);
        layout->addWidget(rotulo);
        layout->addWidget(tabela, 1);
        layout->addWidget(totais);
        divisor->addWidget(coluna);
    };
    lado(tituloEsquerda, esquerda, totaisEsquerda);
    lado(tituloDireita, direita, totaisDireita);
    return divisor;
}
