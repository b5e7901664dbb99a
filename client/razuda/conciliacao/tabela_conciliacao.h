// TabelaConciliacao: one list of the reconciliation screen. The cursor row moves with the arrows
// and the mouse; Space or a click on the tick chooses the row or takes it out of the choice, and
// Enter asks for the chosen group to be reconciled. Columns take the width of their usual content
// and the descriptions the rest; rows keep one height, so long lists open at once.
#pragma once

#include <QTableView>

#include <vector>

class ModeloFiltrado;
class QLabel;
class QSplitter;

class TabelaConciliacao : public QTableView {
    Q_OBJECT

  public:
    explicit TabelaConciliacao(QWidget* pai = nullptr);

    // Shows the model and sizes the columns from its sample texts.
    void SetModelo(ModeloFiltrado* modelo);
    // The chosen entries (indices in the model's list), in list order.
    std::vector<int> Escolhidos() const;
    // Chooses these entries (those the filter shows) and brings the first into view.
    void Escolhe(const std::vector<int>& indices);

  signals:
    // Enter or Return was pressed.
    void ConciliacaoPedida();

  protected:
    void keyPressEvent(QKeyEvent* evento) override;

  private:
    ModeloFiltrado* modelo_ = nullptr;
};

// The two lists of a tab side by side, each under its bold title and over its totals line.
QSplitter* DoisLados(const QString& tituloEsquerda, TabelaConciliacao* esquerda,
                     QLabel* totaisEsquerda, const QString& tituloDireita,
                     TabelaConciliacao* direita, QLabel* totaisDireita, QWidget* pai);
