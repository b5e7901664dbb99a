// "Filtro de Extratos Bancários": the bounds of the entries the statement grid shows (period,
// value, document number, reconciliation number) and whether the filter stays active across tree
// selections. Leaving one bound of a pair keeps the pair in order. OK stores the filter in the
// user's profile when it is kept.
#pragma once

#include <QDialog>

#include "client/razuda/extratos/filtro_extratos.h"

class CampoData;
class CampoValor;
class QCheckBox;
class QLineEdit;

class DialogoFiltro : public QDialog {
    Q_OBJECT

  public:
    // The fields show `filtro` with the box checked when the filter is kept; otherwise they are
    // empty.
    DialogoFiltro(const REG_FILTRO_EXTRATOS& filtro, bool manter, QWidget* pai);

    // The record the fields make and the box.
    REG_FILTRO_EXTRATOS Filtro() const;
    bool Manter() const;

    void accept() override;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    struct Intervalo;
    void Mostra(const REG_FILTRO_EXTRATOS& filtro, bool manter);
    void Limpa();
    void SaiuDoCampo(QObject* campo);

    CampoData* dataInicial_;
    CampoData* dataFinal_;
    CampoValor* valorInicial_;
    CampoValor* valorFinal_;
    QLineEdit* documento_;
    QLineEdit* conciliacaoInicial_;
    QLineEdit* conciliacaoFinal_;
    QCheckBox* manter_;
};
