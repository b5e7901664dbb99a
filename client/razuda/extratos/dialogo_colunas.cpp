/*
 * Lets the user choose and order the statement grid's columns. colunas_ starts as the columns
 * shown now, and each check or uncheck in the list changes it. Every change rebuilds the preview
 * table, which has headers only. OK stays enabled only while at least one column remains.
 * Colunas() returns the resulting order.
 */
#include "client/razuda/extratos/dialogo_colunas.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "client/razuda/extratos/colunas_extrato.h"
#include "client/razuda/extratos/modelo_lancamentos.h"

DialogoColunas::DialogoColunas(const std::vector<int>& visiveis, QWidget* pai)
    : QDialog(pai),
      colunas_(visiveis),
      campos_(new QListWidget(this)),
      visualizacao_(new QTableWidget(0, 0, this)) {
    setWindowTitle(QStringLiteral("Configurar Lista"));
    campos_->setObjectName(QStringLiteral("campos"));
    visualizacao_->setObjectName(QStringLiteral("visualizacao"));

    for (int id = 0; id < kColunasExtrato; ++id) {
        auto* item = new QListWidgetItem(
            QString::fromUtf8(ColunasExtrato()[static_cast<std::size_t>(id)].titulo), campos_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const bool mostrada = std::find(colunas_.begin(), colunas_.end(), id) != colunas_.end();
        item->setCheckState(mostrada ? Qt::Checked : Qt::Unchecked);
        // The item keeps its column id, so Marcou finds the column from the item and not from its
        // row.
        item->setData(Qt::UserRole, id);
    }
    // Tall enough for all 13 rows plus one, so the list shows them without scrolling.
    campos_->setMinimumHeight(campos_->sizeHintForRow(0) * (kColunasExtrato + 1));
    // The signal is connected after the initial check states are set, so building the list does
    // not reorder colunas_.
    connect(campos_, &QListWidget::itemChanged, this, &DialogoColunas::Marcou);

    visualizacao_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    visualizacao_->verticalHeader()->hide();
    visualizacao_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    visualizacao_->setMinimumWidth(560);

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = botoes->button(QDialogButtonBox::Ok);
    ok_->setText(QStringLiteral("OK"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    auto* rotuloCampos = new QLabel(QStringLiteral("&Campos disponíveis:"), this);
    rotuloCampos->setBuddy(campos_);
    layout->addWidget(rotuloCampos);
    layout->addWidget(campos_);
    layout->addWidget(new QLabel(QStringLiteral("Visualização"), this));
    layout->addWidget(visualizacao_);
    layout->addWidget(botoes);

    // The preview is filled before its header height is measured. The table's height is then fixed
    // to the header plus a horizontal scrollbar and the frame, since it shows no rows.
    AtualizaVisualizacao();
    const int titulos = std::max(visualizacao_->horizontalHeader()->sizeHint().height(),
                                 fontMetrics().height() + 8);
    visualizacao_->setFixedHeight(titulos + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                  2 * visualizacao_->frameWidth() + 2);
}

void DialogoColunas::Marcou(QListWidgetItem* item) {
    const int id = item->data(Qt::UserRole).toInt();
    // Removing first means a column is never listed twice. A newly checked column goes to the end,
    // so the preview order is the order of checking; unchecking only removes.
    std::erase(colunas_, id);
    if (item->checkState() == Qt::Checked) {
        colunas_.push_back(id);
    }
    AtualizaVisualizacao();
}

void DialogoColunas::AtualizaVisualizacao() {
    // Lowering the column count drops the surplus headers; each remaining position gets a fresh
    // title item with the grid's alignment for that column.
    visualizacao_->setColumnCount(static_cast<int>(colunas_.size()));
    for (std::size_t i = 0; i < colunas_.size(); ++i) {
        const ColunaExtrato& coluna = ColunasExtrato()[static_cast<std::size_t>(colunas_[i])];
        auto* titulo = new QTableWidgetItem(QString::fromUtf8(coluna.titulo));
        titulo->setTextAlignment(ModeloLancamentos::AlinhamentoDaColuna(colunas_[i]));
        visualizacao_->setHorizontalHeaderItem(static_cast<int>(i), titulo);
    }
    // With no column chosen, OK is disabled, so an accepted dialog always holds at least one
    // column.
    ok_->setEnabled(!colunas_.empty());
}
