// CMainFrame: the main window. Two toolbars ("Padrão" and "Funções"), the menus, the status bar
// (user, company and the filter indicator) and the nested splitters: in statements mode the tree
// beside the grid over the entry form; in layouts mode the layout list over the layout form, with
// the tree hidden. Window placement, toolbar state and pane sizes are kept in the user's profile.
#pragma once

#include <QMainWindow>

#include <map>
#include <vector>

#include "client/razuda/janela/paineis_sessao.h"

class CTQSplitter;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT

  public:
    explicit CMainFrame(CRAZUDADoc* documento);
    ~CMainFrame() override;

    // First showing: restores the saved placement, toolbars and pane sizes.
    void Ativa();
    // The action of a command identifier (null for none).
    QAction* Acao(int comando) const;

    CRAZUDAView* Arvore() const { return arvore_; }
    CRAZUDAGrid* Grade() const { return grade_; }
    CRAZUDAForm* Formulario() const { return formulario_; }
    CLeiauteGrid* GradeLeiautes() const { return gradeLeiautes_; }
    CLeiauteForm* FormularioLeiaute() const { return formularioLeiaute_; }
    CTQSplitter* DivisorExterno() const { return externo_; }
    CTQSplitter* DivisorInterno() const { return interno_; }
    QToolBar* BarraPadrao() const { return barraPadrao_; }
    QToolBar* BarraFuncoes() const { return barraFuncoes_; }
    QLabel* IndicadorFiltro() const { return indicadorFiltro_; }

  protected:
    void closeEvent(QCloseEvent* evento) override;

  private:
    void CriaAcoes();
    void CriaMenus();
    void CriaBarras();
    void CriaPaineis();
    void MostraPaineis(bool extratos);
    void AtualizaAcoes();
    void AtualizaStatus();
    void Executa(int comando);
    void AlternaBarras();
    void SalvaEstado();
    void Excluir();
    void ConfigurarArvore();
    void Importar();
    void Sobre();
    void MostraImportar(bool mostra);
    void AtualizaMenusDoModo(bool extratos);

    CRAZUDADoc* doc_;
    std::map<int, QAction*> acoes_;
    std::vector<QAction*> edicao_;  // cut, copy, paste
    QAction* sair_ = nullptr;
    QAction* separadorImportar_ = nullptr;
    QMenu* menuConciliacao_ = nullptr;
    bool fechada_ = false;
    QToolBar* barraPadrao_ = nullptr;
    QToolBar* barraFuncoes_ = nullptr;
    QLabel* usuarioEmpresa_ = nullptr;
    QLabel* indicadorFiltro_ = nullptr;
    CTQSplitter* externo_ = nullptr;
    CTQSplitter* interno_ = nullptr;
    QWidget* guardados_ = nullptr;  // parent of the panes of the mode not shown
    CRAZUDAView* arvore_ = nullptr;
    CRAZUDAGrid* grade_ = nullptr;
    CRAZUDAForm* formulario_ = nullptr;
    CLeiauteGrid* gradeLeiautes_ = nullptr;
    CLeiauteForm* formularioLeiaute_ = nullptr;
};
