// GradeLinhaAtual: a grid of whole rows, one at a time, that tells when the user settles on a
// row: the current row changed while no mouse button is held down, or the button that held it
// was released. Changes made by the program through SetLinhaAtual are not told, and the grid
// taking the focus does not choose a row by itself.
#pragma once

#include <QTableView>

class GradeLinhaAtual : public QTableView {
    Q_OBJECT

  public:
    explicit GradeLinhaAtual(QWidget* pai);

    // The current row; -1 when none.
    int LinhaAtual() const;
    // Makes `linha` current and selected (-1: no current row and nothing selected), quietly.
    void SetLinhaAtual(int linha);
    // Selects `linha` without making it current, quietly: a click on it is still a change.
    void MarcaLinha(int linha);

  signals:
    void LinhaEscolhida(int linha);
    // A click or double click on a row.
    void LinhaClicada(int linha);

  protected:
    // Call after replacing the model: the grid watches its selection model.
    void AcompanhaSelecao();
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;

  private:
    void LinhaMudou(int linha);

    bool quieto_ = false;
    bool pendente_ = false;
};
