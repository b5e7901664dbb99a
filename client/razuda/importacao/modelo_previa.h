// The table of an import's preview: one row for each line shown, with the line's number, the
// date, document, description, amount and sign the layout reads from it, what the import would
// do with it and the line as it is in the file. Refused lines stand out in red with their reason.
// Amounts are right-aligned in Brazilian format. A cell's tooltip shows its whole text.
#pragma once

#include <QAbstractTableModel>

#include <memory>

#include "client/razuda/importacao/previa_importacao.h"

class ModeloPrevia : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Coluna { Linha, Data, Documento, Historico, Valor, Sinal, Situacao, Origem, kColunas };

    explicit ModeloPrevia(QObject* pai = nullptr) : QAbstractTableModel(pai) {}

    // Shows the preview; none empties the table.
    void Mostra(std::shared_ptr<const PreviaImportacao> previa);

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao,
                        int papel = Qt::DisplayRole) const override;

  private:
    QVariant Texto(const LinhaPrevia& linha, int coluna) const;

    std::shared_ptr<const PreviaImportacao> previa_;
};
