/*
 * Presents a shared, read-only PreviaImportacao as a flat Qt table. Mostra swaps the preview
 * inside a model reset, rowCount follows the number of kept lines, and data picks a line by row
 * and answers per role, with Texto building the display text for each column. Headers are fixed
 * texts except the first, which asks the current preview whether its lines are OFX transactions.
 * Without a preview the table has no rows but keeps its columns.
 */
#include "client/razuda/importacao/modelo_previa.h"

#include <QBrush>
#include <QColor>

#include "foundation/money_text.h"

namespace {

// Foreground brushes for refused and for skipped lines, chosen in data by the line's destino.
const QColor kCorRecusada(0xB0, 0x00, 0x20);
const QColor kCorDesconsiderada(0x70, 0x70, 0x70);

// Maps the sign read from the file to the D/C column: '+' shows C, '-' shows D, '*' stays as is,
// and anything else, including 0 when none was read, leaves the cell empty.
QString Sinal(char natureza) {
    switch (natureza) {
        case '+':
            return QStringLiteral("C");
        case '-':
            return QStringLiteral("D");
        case '*':
            return QStringLiteral("*");
        default:
            return QString();
    }
}

}  // namespace

// The reset makes attached views drop every row and query again; previa_ is replaced between begin
// and end so no view reads it mid-change. A null pointer leaves zero rows.
void ModeloPrevia::Mostra(std::shared_ptr<const PreviaImportacao> previa) {
    beginResetModel();
    previa_ = std::move(previa);
    endResetModel();
}

int ModeloPrevia::rowCount(const QModelIndex& pai) const {
    // A table model has no children, so a valid parent gets 0, as does a model with no preview.
    return pai.isValid() || !previa_ ? 0 : static_cast<int>(previa_->linhas.size());
}

int ModeloPrevia::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : kColunas;
}

QVariant ModeloPrevia::Texto(const LinhaPrevia& linha, int coluna) const {
    // An amount is shown when it is nonzero or a sign was read, so a zero amount with a sign still
    // shows as a formatted zero, while a line with neither leaves the cell empty.
    const bool comValor = linha.valor.int64 != 0 || linha.natureza != 0;
    switch (coluna) {
        case Linha:
            // A number of 0 leaves the cell empty rather than showing 0; the document column does
            // the same.
            return linha.numero == 0 ? QVariant() : QVariant(QString::number(linha.numero));
        case Data:
            return QString::fromStdString(linha.data);
        case Documento:
            return linha.documento == 0 ? QVariant() : QVariant(QString::number(linha.documento));
        case Historico:
            return QString::fromStdString(linha.historico);
        case Valor:
            return comValor ? QVariant(QString::fromStdString(FormataValor(linha.valor)))
                            : QVariant();
        case Sinal:
            // The qualified name reaches the free function of this file, since inside the class
            // Sinal names the column enumerator.
            return ::Sinal(linha.natureza);
        case Situacao:
            return QString::fromStdString(linha.situacao);
        case Origem:
            return QString::fromStdString(linha.origem);
        default:
            return QVariant();
    }
}

QVariant ModeloPrevia::data(const QModelIndex& indice, int papel) const {
    // Refuses a row beyond the current preview's lines as well as an invalid index.
    if (!indice.isValid() || !previa_ || indice.row() >= rowCount()) {
        return QVariant();
    }
    const LinhaPrevia& linha = previa_->linhas[static_cast<size_t>(indice.row())];
    switch (papel) {
        case Qt::DisplayRole:
            return Texto(linha, indice.column());
        case Qt::ToolTipRole:
            // The tooltip is the line's text from the file, whichever column of the row is
            // hovered.
            return linha.origem.empty() ? QVariant()
                                        : QVariant(QString::fromStdString(linha.origem));
        case Qt::TextAlignmentRole:
            // Number-like columns are right-aligned, matching headerData; the sign is centred.
            if (indice.column() == Linha || indice.column() == Documento ||
                indice.column() == Valor) {
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            }
            if (indice.column() == Sinal) {
                return QVariant(Qt::AlignCenter);
            }
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // Only refused and skipped lines get a colour; lines to import keep the view's
            // default.
            if (linha.destino == ItemSimulado::Destino::Recusado) {
                return QBrush(kCorRecusada);
            }
            if (linha.destino == ItemSimulado::Destino::Desconsiderado) {
                return QBrush(kCorDesconsiderada);
            }
            return QVariant();
        default:
            return QVariant();
    }
}

QVariant ModeloPrevia::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao != Qt::Horizontal) {
        return QVariant();
    }
    if (papel == Qt::TextAlignmentRole) {
        return secao == Valor || secao == Documento || secao == Linha
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (papel != Qt::DisplayRole) {
        return QVariant();
    }
    switch (secao) {
        case Linha:
            // OFX previews number transactions, others number file lines; with no preview the
            // header reads Linha.
            return previa_ && previa_->porTransacao ? QStringLiteral("Transação")
                                                    : QStringLiteral("Linha");
        case Data:
            return QStringLiteral("Data");
        case Documento:
            return QStringLiteral("Documento");
        case Historico:
            return QStringLiteral("Histórico");
        case Valor:
            return QStringLiteral("Valor");
        case Sinal:
            return QStringLiteral("D/C");
        case Situacao:
            return QStringLiteral("Situação");
        case Origem:
            return QStringLiteral("Texto no arquivo");
        default:
            return QVariant();
    }
}
