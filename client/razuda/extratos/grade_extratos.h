// CRAZUDAGrid: the grid of the statement entries of the account and period chosen in the session's
// selection. It keeps the entries in the order the server returned them and shows them through a
// model whose rows can be sorted by a header click without moving the entries. Selecting one row
// loads its entry into the selection (the form shows it); the grid deletes the selected entries
// after confirmation. The column layout and
// the entry filter are kept in the user's profile.
#pragma once

#include <QTableView>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "client/razuda/extratos/colunas_extrato.h"
#include "client/razuda/extratos/filtro_extratos.h"
#include "server/host/typelib/records_statement.h"

class CRAZUDADoc;
class ModeloLancamentos;

class CRAZUDAGrid : public QTableView {
    Q_OBJECT

  public:
    CRAZUDAGrid(CRAZUDADoc* documento, QWidget* pai);
    ~CRAZUDAGrid() override;

    // Loads the entries of the branch, account and period that pass the filter (the grid is
    // emptied when `inicio` is 0 or there is no statement object).
    void CarregaLancamentos(uint16_t filial, uint16_t conta, uint16_t inicio, uint16_t fim);
    void LimpaGrade();
    void AdicionaLinha(const tagREGEXT_BANPS& e);
    void SubstituiLinha(const tagREGEXT_BANPS& e);
    void RemoveLinha(int indice);
    // Disabled: emptied and greyed.
    void Habilita(bool habilitado);

    // Deletes the selected entries after the confirmation dialog; gives the number deleted
    // (0 when none was selected or the user said "Não").
    int ExcluiSelecionados();

    // The single selected entry is reconciled (enables "Consulta Conciliação").
    bool SelecaoConciliada() const { return selecaoConciliada_; }
    // The entry of the single selected row; null when not exactly one row is selected.
    const tagREGEXT_BANPS* LancamentoSelecionado() const;
    const std::vector<tagREGEXT_BANPS>& Lancamentos() const;

    // Dialogs: "Configurar Lista" and "Filtro" (the grid is reloaded after the filter dialog).
    void ConfiguraLista();
    void Filtro();
    bool ManterFiltro() const { return manterFiltro_; }
    const REG_FILTRO_EXTRATOS& FiltroAtual() const { return filtro_; }
    // Tree selections clear the filter unless it is kept.
    void LimpaFiltroSeNaoMantido();
    // Loads the statement the selection chose.
    void Recarrega();

    // Print and print preview of the rows as shown; the company name goes in the header.
    void Imprime(bool visualizar);
    void SetEmpresaImpressao(const QString& empresa) { empresaImpressao_ = empresa; }

  signals:
    // The selection changed (commands re-evaluate their enabling).
    void SelecaoMudou();
    // The filter indicator of the status bar: on or off.
    void FiltroAtivo(bool ativo);
    // Del was pressed: the window runs the "Excluir" command.
    void ExclusaoPedida();

  protected:
    void keyPressEvent(QKeyEvent* evento) override;

  private:
    void LinhaSelecionada(int linha);
    // A report link's entry: its row is selected and the window raised.
    void MostraLinhaPedida(uint16_t filial, uint16_t conta, uint32_t posicao, bool* mostrado);
    void CabecalhoClicado(int coluna);
    void CarregaColunas();
    void SalvaColunas() const;
    void AplicaColunas(const std::vector<int>& colunas);
    void CarregaFiltro();
    std::vector<tagREGEXT_BANPS> LeMovimento(uint16_t filial, uint16_t conta, uint16_t inicio,
                                             uint16_t fim);
    uint16_t CodigoFilial(uint16_t filial);
    // Selects the entry's statement and checks the stored record is the entry (a message when
    // not).
    bool Confere(const tagREGEXT_BANPS& e);
    // Runs `mudanca` without loading the form from the selection.
    template <typename Mudanca>
    void SemReagir(Mudanca mudanca);

    CRAZUDADoc* doc_;
    ModeloLancamentos* modelo_;
    uint16_t filial_ = 0;
    uint16_t conta_ = 0;
    REG_FILTRO_EXTRATOS filtro_{};
    bool manterFiltro_ = false;
    bool selecaoConciliada_ = false;
    bool reagirSelecao_ = true;
    QString empresaImpressao_;
    std::array<int, kColunasExtrato> larguras_{};  // of every column, also those not shown
    std::map<uint16_t, uint16_t> codigosFiliais_;  // branch number -> code
};
