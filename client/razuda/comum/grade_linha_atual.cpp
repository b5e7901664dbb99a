/*
 * Implements a single-row grid that tells when the user settles on a row. Current-row changes
 * arrive through LinhaMudou once AcompanhaSelecao has connected the selection model. While a mouse
 * button is down, the change is held in pendente_ and told on release. Two flags are shared by the
 * handlers: quieto_ silences changes made by the program and by the focus handler, and pendente_
 * holds a change until the button is released.
 */
#include "client/razuda/comum/grade_linha_atual.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>

GradeLinhaAtual::GradeLinhaAtual(QWidget* pai) : QTableView(pai) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    // A click and a double click both report the row clicked, even if it was already current.
    const auto clicada = [this](const QModelIndex& i) { emit LinhaClicada(i.row()); };
    connect(this, &QAbstractItemView::clicked, this, clicada);
    connect(this, &QAbstractItemView::doubleClicked, this, clicada);
}

void GradeLinhaAtual::AcompanhaSelecao() {
    // Watches only the selection model present now; replacing the model replaces it, so this must
    // be called again afterwards.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { LinhaMudou(atual.row()); });
}

int GradeLinhaAtual::LinhaAtual() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void GradeLinhaAtual::SetLinhaAtual(int linha) {
    // quieto_ makes the current-row change made here not be told.
    quieto_ = true;
    if (linha >= 0 && linha < model()->rowCount()) {
        const QModelIndex i = model()->index(linha, 0);
        selectionModel()->setCurrentIndex(
            i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(i);
    } else {
        selectionModel()->clear();
    }
    quieto_ = false;
    // Drops any change waiting for a mouse release, so the row set here is not told on release.
    pendente_ = false;
}

void GradeLinhaAtual::MarcaLinha(int linha) {
    // Clears the current row first, so a later click on `linha` still changes the current row and
    // is told.
    SetLinhaAtual(-1);
    if (linha >= 0 && linha < model()->rowCount()) {
        const QModelIndex i = model()->index(linha, 0);
        selectionModel()->select(i,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(i);
    }
}

void GradeLinhaAtual::LinhaMudou(int linha) {
    if (quieto_) {
        return;
    }
    // While dragging or holding a button the row can change many times; only the row under the
    // release is told.
    if (QApplication::mouseButtons() != Qt::NoButton) {
        pendente_ = true;
        return;
    }
    pendente_ = false;
    // A change to no current row (-1) is not told.
    if (linha >= 0) {
        emit LinhaEscolhida(linha);
    }
}

void GradeLinhaAtual::mouseReleaseEvent(QMouseEvent* evento) {
    QTableView::mouseReleaseEvent(evento);
    if (pendente_) {
        pendente_ = false;
        if (LinhaAtual() >= 0) {
            emit LinhaEscolhida(LinhaAtual());
        }
    }
}

// Entering the grid with no current row can make the view pick one; the current index is then set
// back to none, without changing the selection, and quieto_ keeps it from being told.
void GradeLinhaAtual::focusInEvent(QFocusEvent* evento) {
    const bool semLinha = LinhaAtual() < 0;
    quieto_ = true;
    QTableView::focusInEvent(evento);
    if (semLinha && LinhaAtual() >= 0) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    quieto_ = false;
}
