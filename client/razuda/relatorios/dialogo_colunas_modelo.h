// CColunasModeloDlg: a new report model made from an existing one. The rows are the columns the
// report can print: those of the starting model (checked, in its order) followed by those of the
// report's default model it leaves out (unchecked). The user checks, orders, retitles and
// resizes them, names the model and its title; OK writes the model through the server after
// checking the name (a plain file name; replacing a model of the folder or the report's own
// default model asks first; another report's default model is never replaced) and reads it back
// as the server will.
#pragma once

#include <QDialog>

#include <map>
#include <string>

#include "server/reports/builder/report_model.h"

class CRAZUDADoc;
class QLabel;
class QLineEdit;
class QTableWidget;

class CColunasModeloDlg : public QDialog {
    Q_OBJECT

  public:
    CColunasModeloDlg(CRAZUDADoc* documento, std::string codigo, const std::string& base,
                      QWidget* pai);

    // The model file written (after Accepted).
    const std::string& ArquivoGravado() const { return gravado_; }

    // Moves the current row up (-1) or down (+1).
    void Move(int deslocamento);
    void accept() override;

  private:
    void AdicionaLinha(const ColunaModelo& coluna, bool marcada);
    void AtualizaLarguraTotal();
    // The model the rows make; false (after the message) when a field is wrong.
    bool MontaModelo(ModeloRelatorio* modelo);
    // The file to write; empty (after the message or a "Não") when the name is not taken.
    std::string ArquivoDoNome();

    CRAZUDADoc* doc_;
    std::string codigo_;
    QLineEdit* nome_;
    QLineEdit* titulo_;
    QTableWidget* colunas_;
    QLabel* largura_;
    std::map<int32_t, ColunaModelo> conhecidas_;  // alignment and kind by column identifier
    std::string gravado_;
};
