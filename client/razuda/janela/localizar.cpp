/*
 * Handles "find in list" for any item view. It asks for a text, filled in with the last text
 * searched, and looks for the next row after the current one, wrapping around, where any column
 * contains the text ignoring case. It then selects and scrolls to that row, or warns that nothing
 * was found.
 */
#include "client/razuda/janela/localizar.h"

#include <QAbstractItemView>
#include <QInputDialog>

#include "client/razuda/app/mensagens_qt.h"

// Visits each row once, starting after depois and wrapping. For example, with depois=3 and 5 rows,
// it checks rows 4, 0, 1, 2, 3, so the current row is checked last. With depois=-1 it starts at
// row 0. An empty model skips the loop and returns -1.
int ProximaLinhaCom(const QAbstractItemView* lista, const QString& texto, int depois) {
    const QAbstractItemModel* modelo = lista->model();
    const int linhas = modelo->rowCount();
    for (int k = 1; k <= linhas; ++k) {
        const int linha = (depois + k) % linhas;
        for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
            if (modelo->index(linha, coluna)
                    .data()
                    .toString()
                    .contains(texto, Qt::CaseInsensitive)) {
                return linha;
            }
        }
    }
    return -1;
}

void Localizar(QAbstractItemView* lista, QWidget* dono) {
    // A single static shared by every list this is called on, kept for the whole run.
    static QString ultimo;
    bool ok = false;
    const QString texto = QInputDialog::getText(dono, QStringLiteral("Localizar"),
                                                QStringLiteral("Localizar na lista:"),
                                                QLineEdit::Normal, ultimo, &ok);
    if (!ok || texto.isEmpty() || lista->model() == nullptr) {
        return;
    }
    ultimo = texto;
    const int atual = lista->currentIndex().isValid() ? lista->currentIndex().row() : -1;
    const int linha = ProximaLinhaCom(lista, texto, atual);
    if (linha < 0) {
        MostraAviso(QStringLiteral("\"%1\" não foi encontrado na lista.").arg(texto),
                    QStringLiteral("Localizar"));
        return;
    }
    // Column 0 of the found row becomes current, whatever column matched.
    lista->setCurrentIndex(lista->model()->index(linha, 0));
    lista->scrollTo(lista->currentIndex());
}
