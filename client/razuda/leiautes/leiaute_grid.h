// CLeiauteGrid: the list of the import layouts (layouts mode), one row per layout in the store's
// order under the column "Nome do Leiaute". The row the user settles on is shown in the layout
// form. The column set-up is kept in the user's profile (section "Grid").
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "client/razuda/comum/grade_linha_atual.h"
#include "server/host/typelib/records_settings.h"

class CRAZUDADoc;
class ModeloLeiautes;

class CLeiauteGrid : public GradeLinhaAtual {
    Q_OBJECT

  public:
    CLeiauteGrid(CRAZUDADoc* documento, QWidget* pai);
    ~CLeiauteGrid() override;

    // Reloads the list from the layout store.
    void Carrega();
    // Disabled: emptied and greyed.
    void Habilita(bool habilitado);
    // Commands of layouts mode. "Configurar Lista" tells that the list's only column cannot be
    // changed; printing prints the rows as shown with the company's name.
    void Incluir();
    void Alterar();
    void Excluir();
    void ConfiguraLista();
    void Imprime(bool visualizar);
    void SetEmpresaImpressao(const QString& empresa) { empresaImpressao_ = empresa; }

    // The layout was saved: its row is refreshed, or appended when the list does not have it, and
    // selected without being shown again in the form.
    void LeiauteGravado(const _REGEXTNOMEPS& leiaute);
    // Makes the row of the layout at that store position current and shows it in the form; false
    // when the list has no such row.
    bool MostraPosicao(int32_t posicao);

    const std::vector<_REGEXTNOMEPS>& Leiautes() const;

  signals:
    // The row the user settled on: the form shows it and says whether it could.
    void LeiauteEscolhido(const _REGEXTNOMEPS& leiaute, bool* mostrado);
    // "Incluir": the form starts a new layout.
    void InclusaoPedida();

  private:
    void Mostra(int linha);
    int LinhaDaPosicao(int32_t posicao) const;
    void CarregaColunas();
    void SalvaColunas() const;

    CRAZUDADoc* doc_;
    ModeloLeiautes* modelo_;
    QString empresaImpressao_;
};
