// PaineisSessao: what the main window's panes do when the session changes as a whole: the company
// opens again or another one opens (the panes are rebuilt and the tree keeps its place), the
// company closes (the panes keep nothing of it), the mode switches (the mode's panes start afresh
// from the selection). It also links the layout list with the layout form. The document and the
// views never reach one another: this is the only place that holds both.
#pragma once

#include <QObject>

class CRAZUDADoc;
class CRAZUDAView;
class CRAZUDAGrid;
class CRAZUDAForm;
class CLeiauteGrid;
class CLeiauteForm;

struct PaineisDaJanela {
    CRAZUDAView* arvore;
    CRAZUDAGrid* grade;
    CRAZUDAForm* formulario;
    CLeiauteGrid* gradeLeiautes;
    CLeiauteForm* formularioLeiaute;
};

class PaineisSessao : public QObject {
    Q_OBJECT

  public:
    PaineisSessao(CRAZUDADoc* documento, const PaineisDaJanela& paineis, QObject* pai);

  private:
    void Reconstroi();
    void Fecha();
    void MudaModo(bool extratos);
    void AbreLeiautes();

    CRAZUDADoc* doc_;
    PaineisDaJanela p_;
};
