// CSelHistoricoDlg: "Propriedades da Conciliação Bancária", the statement history codes with the
// complement that carries the document number, and the option "Verificar a data do lançamento
// para valores positivos". Nothing reaches the server before OK: added, changed and removed
// histories wait in the dialog, and Cancel drops them.
//
// The dialog is in inclusion or in alteration. "Adicionar" in inclusion appends a history; after
// a row was clicked it is in alteration, and "Adicionar" replaces that row's history and
// complement, which OK then writes over the stored pick. Delete removes the clicked row. On OK a
// removed pick whose history was added again keeps its stored record (written only when its
// complement changed); new picks are appended, changed picks rewritten and removed picks deleted.
#pragma once

#include <QDialog>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/host/typelib/itqcl_propriedades.h"

class CRAZUDADoc;
class CGridHistoricos;
class CampoHistorico;
class QCheckBox;
class QComboBox;
class QLabel;

class CSelHistoricoDlg : public QDialog {
    Q_OBJECT

  public:
    CSelHistoricoDlg(CRAZUDADoc* documento, QWidget* pai);
    ~CSelHistoricoDlg() override;

    CGridHistoricos* Grade() const { return grade_; }
    bool EmInclusao() const { return inclusao_; }

    // "Adicionar": checks the history and complement and adds (or, in alteration, changes) the
    // row; the fields are then cleared and the dialog is in inclusion.
    void Adicionar();
    // OK: writes what changed; failures are reported one by one and the dialog closes all the same.
    void accept() override;
    // Cancel or closing the window: saves the grid's column widths and drops the changes.
    void reject() override;

  private:
    void HistoricoDeixado();
    void LinhaClicada(int linha);
    void ExclusaoPedida(int linha);
    void LimpaCampos();
    void MostraNome();
    void Recusa(uint32_t mensagem, QWidget* foco);
    bool AbrePropriedades();

    CRAZUDADoc* doc_;
    std::unique_ptr<ITQCL_PropriedadesCBN> propriedades_;
    CGridHistoricos* grade_;
    CampoHistorico* historico_;
    QLabel* nomeHistorico_;
    QComboBox* complemento_;
    QCheckBox* verificarPositivos_;
    bool inclusao_ = true;
    std::string nome_;      // the accepted history's name (Windows-1252)
    int32_t anterior_ = 0;  // the history accepted last
    QString codigoAlterado_;
    std::vector<_REGEXTHISPS> excluidos_;
    std::map<uint32_t, _REGEXTHISPS> gravados_;  // the stored picks as loaded, by position
};
