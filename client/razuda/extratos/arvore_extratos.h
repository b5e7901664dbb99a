// CRAZUDAView: the tree of the company's branches, their bank accounts and the months of the
// tree period. Selecting a node chooses that branch, or that account and period, in the session's
// selection (which the grid and the form show). A new entry saved in a statement the grid does not
// show, and a report link's month, move the tree to it.
#pragma once

#include <QTreeWidget>

#include <map>
#include <string>

#include "server/host/typelib/records_statement.h"

class CRAZUDADoc;

class CRAZUDAView : public QTreeWidget {
    Q_OBJECT

  public:
    CRAZUDAView(CRAZUDADoc* documento, QWidget* pai);

    void ConstroiArvore();
    void LimpaArvore();
    // After an inclusion the grid does not show: the entry's branch and account (and months)
    // appear when missing, and the entry's month is selected.
    void MostraExtratoDoLancamento(const tagREGEXT_BANPS& e);
    // The node of a month under an account: "MM/YY"; null when absent.
    QTreeWidgetItem* NoDoMes(uint16_t filial, uint16_t conta, const QString& mes) const;
    // Selects, after a rebuild, the node that stands for a selection the tree made before: the
    // month of `inicio` when the period is that month, else the account, else the branch. In
    // statements mode this loads the grid and the form as a click would. False when the tree no
    // longer has the node (nothing is selected then).
    bool RestauraSelecao(uint16_t filial, uint16_t conta, uint16_t inicio, uint16_t fim);
    // The width that shows every node's whole text, expanded or not, with the scroll bar.
    int LarguraNecessaria() const;

  private:
    void SelecaoMudou();
    QTreeWidgetItem* InsereFilial(const _REG_INDEX_FILIALPS& filial, bool emOrdem);
    QTreeWidgetItem* InsereConta(QTreeWidgetItem* noFilial, uint16_t conta, bool emOrdem);
    void InsereMeses(QTreeWidgetItem* noConta);
    std::string TextoFilial(uint16_t filial);
    std::string TextoConta(uint16_t conta);

    CRAZUDADoc* doc_;
    bool pronta_ = true;
    std::map<std::string, QTreeWidgetItem*> indice_;
};
