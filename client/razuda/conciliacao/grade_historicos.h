// CGridHistoricos: the grid of the statement history picks, one row per pick in the order of the
// records it holds: "Código", "Descrição" and "Complemento". Clicking a row or pressing Delete on
// it is reported to the dialog; a header click sorts the rows by that column as text (letter case
// counts), descending when the same column was last sorted ascending. The column widths are kept
// in the profile, section "GridHis".
#pragma once

#include <QTableWidget>

#include <vector>

#include "server/host/typelib/itqcl_propriedades.h"

class CRAZUDADoc;

class CGridHistoricos : public QTableWidget {
    Q_OBJECT

  public:
    CGridHistoricos(CRAZUDADoc* documento, QWidget* pai);

    void SetPropriedades(ITQCL_PropriedadesCBN* propriedades) { propriedades_ = propriedades; }
    // Replaces the rows with the stored picks (nothing without the properties object); a failing
    // call is reported and what it did not give counts as none.
    void Carrega();

    const std::vector<_REGEXTHISPS>& Registros() const { return registros_; }
    void Adiciona(const _REGEXTHISPS& registro);
    void Substitui(int linha, const _REGEXTHISPS& registro);
    // Removes the row and gives its record.
    _REGEXTHISPS Remove(int linha);
    // The first row whose "Código" is `codigo`; -1 when none.
    int LinhaDoCodigo(const QString& codigo) const;

    void SalvaColunas() const;

  signals:
    void LinhaClicada(int linha);
    void ExclusaoPedida(int linha);

  protected:
    void keyPressEvent(QKeyEvent* evento) override;

  private:
    void Preenche();
    void Ordena(int coluna);
    void CarregaColunas();

    CRAZUDADoc* doc_;
    ITQCL_PropriedadesCBN* propriedades_ = nullptr;
    std::vector<_REGEXTHISPS> registros_;
    int colunaOrdenada_ = -1;
    bool ascendente_ = false;
};

// A pick's texts as the grid shows them (UTF-8): code, description, complement number.
QString TextoHistorico(const _REGEXTHISPS& registro, int coluna);
