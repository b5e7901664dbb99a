// "Configurar Árvore": the first and last month the statement tree shows. OK checks the months
// against the company's period and stores them in the document and the user's profile.
#pragma once

#include <QDialog>

class CRAZUDADoc;
class CampoMes;

class CConfiguraArvoreDlg : public QDialog {
    Q_OBJECT

  public:
    CConfiguraArvoreDlg(CRAZUDADoc* documento, QWidget* pai);
    CampoMes* Inicial() const { return inicial_; }
    CampoMes* Final() const { return final_; }

    void accept() override;

  private:
    CRAZUDADoc* doc_;
    CampoMes* inicial_;
    CampoMes* final_;
};
