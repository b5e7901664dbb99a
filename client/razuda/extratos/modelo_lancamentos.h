// ModeloLancamentos: the statement entries as the grid shows them. The entries stay in the order
// they were loaded; a map from rows to entries gives the order shown, so sorting by a column never
// moves the entries. The columns shown are chosen among the 13 of the statement grid.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/razuda/extratos/colunas_extrato.h"
#include "server/host/typelib/records_statement.h"

class ModeloLancamentos : public QAbstractTableModel {
    Q_OBJECT

  public:
    // The code people know a branch by, from the branch number of an entry.
    using CodigoFilial = std::function<uint16_t(uint16_t iFilial)>;

    explicit ModeloLancamentos(QObject* pai = nullptr);

    // How column `id` aligns its texts.
    static Qt::Alignment AlinhamentoDaColuna(int id);

    void SetCodigoFilial(CodigoFilial codigoFilial);
    // The account's code text ("Conta").
    void SetConta(std::string conta);

    // The columns shown (column identities, in order).
    void SetColunas(std::vector<int> colunas);
    const std::vector<int>& Colunas() const { return colunas_; }

    // Replaces every entry; the rows show them in this order.
    void Carrega(std::vector<tagREGEXT_BANPS> lancamentos);
    void Limpa();
    // Adds the entry as the last row; gives the row.
    int Adiciona(const tagREGEXT_BANPS& e);
    // Replaces the entry with the same Posicao; false when there is none.
    bool Substitui(const tagREGEXT_BANPS& e);
    // Removes entry `indice` (in load order) and its row.
    void Remove(int indice);
    // Removes the entries with these positions; the other rows keep their order.
    void RemovePosicoes(const std::vector<uint32_t>& posicoes);

    const std::vector<tagREGEXT_BANPS>& Lancamentos() const { return lancamentos_; }
    const tagREGEXT_BANPS& LancamentoDaLinha(int linha) const;

    // A header click on shown column `coluna`: ascending, or descending when that column was the
    // last sorted and ascending. Gives the order used.
    Qt::SortOrder OrdenaPelaColuna(int coluna);
    // Sorts the rows by the shown column with the column's kind (text, case-sensitive; date;
    // number); rows that compare equal keep their order. Selections follow their entries.
    void sort(int coluna, Qt::SortOrder ordem = Qt::AscendingOrder) override;

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao,
                        int papel = Qt::DisplayRole) const override;

  private:
    ContextoLinha Contexto(int id, const tagREGEXT_BANPS& e) const;
    std::vector<int> OrdemDasLinhas(int id, Qt::SortOrder ordem) const;

    std::vector<tagREGEXT_BANPS> lancamentos_;
    std::vector<int> linhas_;  // row -> entry
    std::vector<int> colunas_;
    CodigoFilial codigoFilial_;
    std::string conta_;
    int idOrdenado_ = -1;
    Qt::SortOrder ordemAnterior_ = Qt::AscendingOrder;
};
