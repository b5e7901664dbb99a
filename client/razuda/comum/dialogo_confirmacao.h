// CConfirmaExclusaoDlg: the yes/no question the grids ask before deleting. It shows a question
// icon, the question and the buttons "&Sim" and "&Não", centred; "Não" has the focus and Escape
// answers "Não". exec() gives the identifier of the button pressed.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

class CConfirmaExclusaoDlg : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kBotaoSim = 1052;
    static constexpr int kBotaoNao = 1053;

    explicit CConfirmaExclusaoDlg(QWidget* pai);

    // The caption; "Vuziviz Conciliação" unless set.
    void SetTitulo(const QString& titulo);
    void SetPergunta(const QString& pergunta);

    // Runs the dialog; gives kBotaoSim or kBotaoNao.
    int exec() override;

    // Escape and the close box answer "Não".
    void reject() override;

  private:
    QLabel* pergunta_;
    QPushButton* sim_;
    QPushButton* nao_;
};
