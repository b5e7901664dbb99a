// CModeloRelatorioDlg: the choice of a report's model among the models of the installation's
// "Relatorios" folder (the report's default model first), and of what to do with the report:
// view it or print it. "Colunas..." makes a new model from the selected one.
#pragma once

#include <QDialog>

#include <string>

class CRAZUDADoc;
class QLabel;
class QListWidget;
class QPushButton;

enum class AcaoRelatorio { Visualizar, Imprimir };

struct EscolhaModelo {
    std::string arquivo;
    AcaoRelatorio acao = AcaoRelatorio::Visualizar;
};

class CModeloRelatorioDlg : public QDialog {
    Q_OBJECT

  public:
    CModeloRelatorioDlg(CRAZUDADoc* documento, std::string codigo, const QString& titulo,
                        QWidget* pai);

    // The model and the action chosen (after Accepted).
    const EscolhaModelo& Escolha() const { return escolha_; }

    // Lists the report's models again and selects `arquivo` (the default model when absent).
    void Carrega(const std::string& arquivo);
    // "Colunas...": the column picker over the selected model; the new model is selected.
    void Colunas();

  private:
    void Escolhe(AcaoRelatorio acao);
    void SelecaoMudou();

    CRAZUDADoc* doc_;
    std::string codigo_;
    QListWidget* lista_;
    QLabel* aviso_;
    QPushButton* visualizar_;
    QPushButton* imprimir_;
    QPushButton* colunas_;
    EscolhaModelo escolha_;
};
