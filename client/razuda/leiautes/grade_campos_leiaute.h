// CLeiauteDlgGrid: the grid of the fields of the layout being edited, one row per field in the
// layout's order: "Ordem do Campo", "Tamanho", "Nome do Campo", "Posição Inicial" and
// "Posição Final".
#pragma once

#include "client/razuda/comum/grade_linha_atual.h"

class CamposLeiaute;
class ModeloCamposLeiaute;

class CLeiauteDlgGrid : public GradeLinhaAtual {
    Q_OBJECT

  public:
    CLeiauteDlgGrid(const CamposLeiaute* campos, QWidget* pai);

    // The rows changed: shows them again, with no current row.
    void Atualiza();

  private:
    ModeloCamposLeiaute* modelo_;
};
