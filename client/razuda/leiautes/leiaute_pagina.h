// CLeiauteDlg: the "Leiaute" page of the layout form: the layout's name and kind ("Separador:")
// and its fields, which the user adds, changes and removes in the field grid through the inputs
// "Ordem do Campo:", "Nome do Campo:" and "Tamanho:". Nothing reaches the store here: the page
// keeps the rows, and the record positions of the fields as they were loaded, for the form's save.
#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

#include "client/razuda/leiautes/campos_leiaute.h"
#include "server/host/typelib/records_settings.h"

class CRAZUDADoc;
class CLeiauteDlgGrid;
class CampoInteiro;
class QComboBox;
class QLineEdit;
class QPushButton;

class CLeiauteDlg : public QWidget {
    Q_OBJECT

  public:
    CLeiauteDlg(CRAZUDADoc* documento, QWidget* pai);

    // Shows the layout's name, kind and fields, read from the store. False when the fields could
    // not be read (the failure was reported); the page is then empty.
    bool Mostra(const _REGEXTNOMEPS& leiaute);
    // Empty page for a new layout: no name, no rows, kind "Tamanho".
    void Novo();
    // "Limpar": the name, the field inputs and the kind back to their start; the rows stay.
    void Limpa();

    // The name as typed.
    QString Nome() const;
    // The layout kind: the index of "Separador:" (0 "Tamanho" ... 7 "Febraban-240").
    int Separador() const;
    const CamposLeiaute& Campos() const { return campos_; }
    // The record positions of the fields in the store, in the store's order; the save keeps them
    // equal to what it wrote.
    std::vector<int32_t>& PosicoesArmazenadas() { return posicoes_; }

    QLineEdit* EditNome() const { return nome_; }
    // One of "Adicionar", "Alterar" and "Remover".
    bool BotaoDeCampo(const QWidget* w) const;

  signals:
    // The name typed when leaving its edit is the name of another layout in the store.
    void LeiauteEncontrado(const _REGEXTNOMEPS& leiaute);

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    void Adicionar();
    void Alterar();
    void Remover();
    // The inputs back to a new field: the next order, size 1, no kind; the alteration flag off.
    void ResetaEntradas();
    // Row `linha` in the inputs; the alteration flag on.
    void MostraLinha(int linha);
    // The grid shows the rows again with `atual` as its current row (-1: none).
    void AtualizaGrade(int atual);
    void Recusa(const AvaliacaoCampo& avaliacao);
    void FocaEntrada(EntradaCampo entrada);
    void SetAlteracao(bool alteracao);
    void SeparadorEscolhido(int separador);
    void SaiuDoNome();
    void SaiuDaOrdem(bool shift);
    void SaiuDoTamanho();
    bool CarregaCampos(int32_t leiaute, std::vector<_REGEXTLAYFIXOPS>& campos);
    int TipoEscolhido() const;
    void EscolheTipo(int tipo);

    CRAZUDADoc* doc_;
    CamposLeiaute campos_;
    std::vector<int32_t> posicoes_;
    QString nomeCarregado_;
    bool alteracao_ = false;
    int64_t ordemTratada_ = 0;

    QLineEdit* nome_;
    QComboBox* separador_;
    CLeiauteDlgGrid* grade_;
    CampoInteiro* ordem_;
    QComboBox* tipo_;
    CampoInteiro* tamanho_;
    QPushButton* adicionar_;
    QPushButton* alterar_;
    QPushButton* remover_;
};
