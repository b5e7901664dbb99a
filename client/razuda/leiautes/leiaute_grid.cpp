/*
 * Lists the store's layouts in a one-column Qt table: ModeloLeiautes holds the records and
 * CLeiauteGrid drives it. Carrega reads the count, then the record positions, then the records
 * from the document's layout store, and swaps them into the model in one reset; if any step fails,
 * the failure is reported and the list is left empty. Settling on a row reaches Mostra, which
 * emits LeiauteEscolhido for the form. LeiauteGravado and Excluir keep the rows in step with saves
 * and deletions without reloading. The column width is read from the profile on construction and
 * written back on destruction.
 */
#include "client/razuda/leiautes/leiaute_grid.h"

#include <QAbstractTableModel>
#include <QHeaderView>

#include <cstdio>
#include <string>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/app/perfil.h"
#include "client/razuda/comum/dialogo_confirmacao.h"
#include "client/razuda/janela/impressao_grade.h"
#include "client/razuda/leiautes/campos_leiaute.h"
#include "client/razuda/sessao/documento.h"

namespace {

constexpr const char* kFonte = "LeiauteGrid";
constexpr const char* kSecaoColunas = "Grid";
constexpr const char* kQuantidadeColunas = "QtdeColunas";
constexpr const char* kTituloColuna = "Nome do Leiaute";
constexpr int kLarguraPadrao = 320;

constexpr uint32_t kErroPonteirosLeiautes = 202983;
constexpr uint32_t kErroQuantidadeLeiautes = 202991;
constexpr uint32_t kErroRegistrosLeiautes = 203009;
constexpr uint32_t kErroExcluiLeiaute = 203041;

std::string NomeColuna(int coluna) {
    return "Coluna" + std::to_string(coluna);
}

}  // namespace

// Table model over a vector of layout records, one row per record and a single column showing
// NomeLeiaute of it. Substitui and Remove do not check their row, so it must be in range.
class ModeloLeiautes : public QAbstractTableModel {
  public:
    explicit ModeloLeiautes(QObject* pai) : QAbstractTableModel(pai) {}

    const std::vector<_REGEXTNOMEPS>& Leiautes() const { return leiautes_; }

    void Carrega(std::vector<_REGEXTNOMEPS> leiautes) {
        beginResetModel();
        leiautes_ = std::move(leiautes);
        endResetModel();
    }
    // Returns the new row's index, which is the size before the append.
    int Acrescenta(const _REGEXTNOMEPS& leiaute) {
        const int linha = static_cast<int>(leiautes_.size());
        beginInsertRows({}, linha, linha);
        leiautes_.push_back(leiaute);
        endInsertRows();
        return linha;
    }
    void Substitui(int linha, const _REGEXTNOMEPS& leiaute) {
        leiautes_[static_cast<size_t>(linha)] = leiaute;
        // Column 0 is the only column, so this one cell is the whole row.
        emit dataChanged(index(linha, 0), index(linha, 0));
    }
    void Remove(int linha) {
        beginRemoveRows({}, linha, linha);
        leiautes_.erase(leiautes_.begin() + linha);
        endRemoveRows();
    }

    // A flat table: any valid parent, that is a row, has no children.
    int rowCount(const QModelIndex& pai) const override {
        return pai.isValid() ? 0 : static_cast<int>(leiautes_.size());
    }
    int columnCount(const QModelIndex& pai) const override { return pai.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& i, int papel) const override {
        if (!i.isValid() || papel != Qt::DisplayRole) {
            return {};
        }
        return QString::fromStdString(NomeLeiaute(leiautes_[static_cast<size_t>(i.row())]));
    }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao == 0) {
            return QString::fromUtf8(kTituloColuna);
        }
        return QAbstractTableModel::headerData(secao, o, papel);
    }

  private:
    std::vector<_REGEXTNOMEPS> leiautes_;
};

// setModel comes before CarregaColunas because that reads the model's column count. LinhaEscolhida
// from the base grid is routed to Mostra.
CLeiauteGrid::CLeiauteGrid(CRAZUDADoc* documento, QWidget* pai)
    : GradeLinhaAtual(pai), doc_(documento), modelo_(new ModeloLeiautes(this)) {
    setModel(modelo_);
    AcompanhaSelecao();
    horizontalHeader()->setStretchLastSection(true);
    CarregaColunas();
    connect(this, &GradeLinhaAtual::LinhaEscolhida, this, &CLeiauteGrid::Mostra);
}

// Saving on every destruction lets the next grid start at the width the user left.
CLeiauteGrid::~CLeiauteGrid() {
    SalvaColunas();
}

const std::vector<_REGEXTNOMEPS>& CLeiauteGrid::Leiautes() const {
    return modelo_->Leiautes();
}

// Restores column 0's width from the profile, where SalvaColunas wrote QtdeColunas and one
// "position, width" entry per column. The saved width is used only if every entry parses and the
// placed columns match the stored count. Example: QtdeColunas 1 and Coluna0 "0, 250" give
// colocadas 1, so the width is 250. With no QtdeColunas the count reads -1, the loop never runs,
// and 0 ≠ -1, so the width is 320.
void CLeiauteGrid::CarregaColunas() {
    const int quantidade = PerfilAplicacao::LeInteiro(kSecaoColunas, kQuantidadeColunas, -1);
    int colocadas = 0;
    int largura = kLarguraPadrao;
    for (int c = 0; quantidade != -1 && c < modelo_->columnCount({}); ++c) {
        const std::string texto = PerfilAplicacao::LeTexto(kSecaoColunas, NomeColuna(c));
        int posicao = 0;
        int lida = 0;
        // "%d,%d" still reads the "0, 250" form SalvaColunas writes, because %d skips leading
        // blanks.
        if (texto.empty() || std::sscanf(texto.c_str(), "%d,%d", &posicao, &lida) != 2) {
            colocadas = -1;
            break;
        }
        // A position of -1 marks an unplaced column: its width is ignored and it is not counted.
        if (posicao != -1) {
            largura = lida;
            ++colocadas;
        }
    }
    // A zero or negative saved width also falls back to the default.
    setColumnWidth(0, colocadas == quantidade && largura > 0 ? largura : kLarguraPadrao);
}

void CLeiauteGrid::SalvaColunas() const {
    const int colunas = modelo_->columnCount({});
    PerfilAplicacao::GravaInteiro(kSecaoColunas, kQuantidadeColunas, colunas);
    for (int c = 0; c < colunas; ++c) {
        char texto[32];
        std::snprintf(texto, sizeof texto, "%d, %d", c, columnWidth(c));
        PerfilAplicacao::GravaTexto(kSecaoColunas, NomeColuna(c), texto);
    }
}

// With no store the count stays 0 and the list empties. Positions are read first because
// BuscaRegistrosLeiaute fetches the records at those positions.
void CLeiauteGrid::Carrega() {
    std::vector<_REGEXTNOMEPS> lista;
    ITQCL_ImportacaoCBN* leiautes = doc_->Leiautes();
    uint16_t quantidade = 0;
    if (leiautes) {
        if (HRESULT hr = leiautes->BuscaQuantidadeLeiautes(&quantidade); FAILED(hr)) {
            doc_->TrataErro(hr, kErroQuantidadeLeiautes, kComponenteLeiautes, kFonte, __LINE__);
            // The count is forced to 0 so nothing more is read from the store.
            quantidade = 0;
        }
    }
    if (quantidade > 0) {
        std::vector<int32_t> posicoes(quantidade);
        std::vector<_REGEXTNOMEPS> registros(quantidade);
        if (HRESULT hr = leiautes->BuscaApenasPonteirosLeiaute(quantidade, posicoes.data());
            FAILED(hr)) {
            doc_->TrataErro(hr, kErroPonteirosLeiautes, kComponenteLeiautes, kFonte, __LINE__);
        } else if (hr = leiautes->BuscaRegistrosLeiaute(quantidade, posicoes.data(),
                                                        registros.data());
                   FAILED(hr)) {
            doc_->TrataErro(hr, kErroRegistrosLeiautes, kComponenteLeiautes, kFonte, __LINE__);
        } else {
            // The records are kept only when both reads succeed; otherwise lista stays empty.
            lista = std::move(registros);
        }
    }
    modelo_->Carrega(std::move(lista));
    // No row is current after a reload.
    SetLinhaAtual(-1);
}

void CLeiauteGrid::Habilita(bool habilitado) {
    if (!habilitado) {
        // Disabling also empties the rows, so a greyed grid shows no layouts.
        modelo_->Carrega({});
    }
    setEnabled(habilitado);
}

void CLeiauteGrid::Mostra(int linha) {
    // Rows out of range, including -1 for none, are ignored.
    if (linha < 0 || linha >= modelo_->rowCount({})) {
        return;
    }
    // Without a form to show it, the row stays current.
    bool mostrado = true;
    emit LeiauteEscolhido(Leiautes()[static_cast<size_t>(linha)], &mostrado);
    // The receiver sets mostrado to false when the form could not show the layout; the current row
    // is then cleared.
    if (!mostrado) {
        SetLinhaAtual(-1);
    }
}

// Linear search for the first row whose record Posicao equals posicao; -1 when there is none.
int CLeiauteGrid::LinhaDaPosicao(int32_t posicao) const {
    for (size_t i = 0; i < Leiautes().size(); ++i) {
        if (static_cast<int32_t>(Leiautes()[i].Posicao) == posicao) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CLeiauteGrid::Incluir() {
    SetLinhaAtual(-1);
    emit InclusaoPedida();
}

void CLeiauteGrid::Alterar() {
    const QModelIndexList selecionadas = selectionModel()->selectedRows();
    // Uses the first selected row. With no selection it uses row 0, and with an empty list it does
    // nothing.
    const int linha = !selecionadas.isEmpty()     ? selecionadas.front().row()
                      : modelo_->rowCount({}) > 0 ? 0
                                                  : -1;
    if (linha >= 0) {
        SetLinhaAtual(linha);
        Mostra(linha);
    }
}

void CLeiauteGrid::Excluir() {
    const QModelIndexList selecionadas = selectionModel()->selectedRows();
    if (selecionadas.isEmpty()) {
        return;
    }
    // Only the first selected row is deleted.
    const int linha = selecionadas.front().row();
    const _REGEXTNOMEPS leiaute = Leiautes()[static_cast<size_t>(linha)];
    CConfirmaExclusaoDlg confirmacao(this);
    confirmacao.SetPergunta(QStringLiteral("Confirma exclusão do leiaute \"%1\"?")
                                .arg(QString::fromStdString(NomeLeiaute(leiaute))));
    if (confirmacao.exec() != CConfirmaExclusaoDlg::kBotaoSim) {
        return;
    }
    // The row leaves the list only once the store has deleted the layout.
    ITQCL_ImportacaoCBN* leiautes = doc_->Leiautes();
    // With no store the call is skipped and RPC_E_DISCONNECTED goes through the same error report.
    const HRESULT hr = leiautes ? leiautes->ExcluiLeiaute(static_cast<int32_t>(leiaute.Posicao))
                                : RPC_E_DISCONNECTED;
    if (FAILED(hr)) {
        doc_->TrataErro(hr, kErroExcluiLeiaute, kComponenteLeiautes, kFonte, __LINE__);
        return;
    }
    modelo_->Remove(linha);
    // After a deletion the form is sent to a new layout.
    Incluir();
}

void CLeiauteGrid::ConfiguraLista() {
    MostraAviso(QStringLiteral("A lista de leiautes tem uma única coluna, \"%1\": não há colunas "
                               "a escolher.")
                    .arg(QString::fromUtf8(kTituloColuna)),
                QStringLiteral("Configurar Lista"));
}

void CLeiauteGrid::Imprime(bool visualizar) {
    // The printout uses the model's rows, the current width of its only column and the name set by
    // SetEmpresaImpressao.
    ImpressaoGrade(*modelo_, {columnWidth(0)}, empresaImpressao_,
                   QStringLiteral("Leiautes de Extratos Bancários"))
        .Imprime(this, visualizar);
}

void CLeiauteGrid::LeiauteGravado(const _REGEXTNOMEPS& leiaute) {
    // Rows are matched by store position, not by name, so a renamed layout updates its own row.
    // Unlike MostraPosicao, this never calls Mostra, so the form is not reloaded.
    int linha = LinhaDaPosicao(static_cast<int32_t>(leiaute.Posicao));
    if (linha < 0) {
        linha = modelo_->Acrescenta(leiaute);
    } else {
        modelo_->Substitui(linha, leiaute);
    }
    MarcaLinha(linha);
}

// Returns false when no row has that position, leaving the current row unchanged.
bool CLeiauteGrid::MostraPosicao(int32_t posicao) {
    const int linha = LinhaDaPosicao(posicao);
    if (linha < 0) {
        return false;
    }
    SetLinhaAtual(linha);
    Mostra(linha);
    return true;
}
