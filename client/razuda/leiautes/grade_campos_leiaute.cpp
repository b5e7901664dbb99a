/*
 * Shows the rows of a CamposLeiaute as a five-column table. The model holds only a pointer to the
 * rows and reads them on every call, so it keeps no copy and sees changes only when Atualiza
 * resets it. Atualiza also sets the current row to -1, because after a reset an old row index may
 * point at another row.
 */
#include "client/razuda/leiautes/grade_campos_leiaute.h"

#include <QAbstractTableModel>
#include <QHeaderView>

#include "client/razuda/leiautes/campos_leiaute.h"

namespace {

// The column order matches kTitulos; kColunas is the count.
enum Coluna { kOrdem, kTamanho, kNome, kInicio, kFim, kColunas };

const char* const kTitulos[kColunas] = {"Ordem do Campo", "Tamanho", "Nome do Campo",
                                        "Posição Inicial", "Posição Final"};

}  // namespace

class ModeloCamposLeiaute : public QAbstractTableModel {
  public:
    ModeloCamposLeiaute(const CamposLeiaute* campos, QObject* pai)
        : QAbstractTableModel(pai), campos_(campos) {}

    // An empty reset: views drop what they hold and ask for rowCount and data again.
    void Atualiza() {
        beginResetModel();
        endResetModel();
    }

    // A flat table: only the invalid root index has rows.
    int rowCount(const QModelIndex& pai) const override {
        return pai.isValid() ? 0 : campos_->Quantidade();
    }
    int columnCount(const QModelIndex& pai) const override { return pai.isValid() ? 0 : kColunas; }

    QVariant data(const QModelIndex& i, int papel) const override {
        // Guards against a view asking for a row the list no longer has.
        if (!i.isValid() || i.row() >= campos_->Quantidade()) {
            return {};
        }
        // The name column is left-aligned; the numeric columns are right-aligned.
        if (papel == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (i.column() == kNome ? Qt::AlignLeft : Qt::AlignRight));
        }
        if (papel != Qt::DisplayRole) {
            return {};
        }
        const LinhaCampoLeiaute& linha = campos_->Linhas()[static_cast<size_t>(i.row())];
        switch (i.column()) {
            case kOrdem:
                return linha.ordem;
            case kTamanho:
                return linha.campo.Tamanho;
            case kNome:
                return QString::fromStdString(NomeTipoCampo(TipoDoCampo(linha.campo)));
            case kInicio:
                return linha.inicio;
            // The only column left is kFim.
            default:
                return linha.fim;
        }
    }

    QVariant headerData(int secao, Qt::Orientation o, int papel) const override {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < kColunas) {
            return QString::fromUtf8(kTitulos[secao]);
        }
        return QAbstractTableModel::headerData(secao, o, papel);
    }

  private:
    const CamposLeiaute* campos_;
};

CLeiauteDlgGrid::CLeiauteDlgGrid(const CamposLeiaute* campos, QWidget* pai)
    : GradeLinhaAtual(pai), modelo_(new ModeloCamposLeiaute(campos, this)) {
    setModel(modelo_);
    AcompanhaSelecao();
    QHeaderView* cabecalho = horizontalHeader();
    // Every column fits its contents except the name, which takes the spare width.
    cabecalho->setSectionResizeMode(QHeaderView::ResizeToContents);
    cabecalho->setSectionResizeMode(kNome, QHeaderView::Stretch);
}

void CLeiauteDlgGrid::Atualiza() {
    modelo_->Atualiza();
    SetLinhaAtual(-1);
}
