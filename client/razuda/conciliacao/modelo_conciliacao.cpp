/*
 * Table models for the reconciliation lists. ModeloFiltrado keeps the visible rows as ascending
 * list indices in linhas_, rebuilt by MontaLinhas each time Recarrega runs for a new list or
 * filter. It also keeps a choice flag per list entry, not per row, with the total in
 * quantidadeEscolhida_. The Qt overrides map each row through IndiceDaLinha and call the subclass
 * hooks Texto, Conciliado, Saida and Soma, so the statement and treasury models differ only in
 * those hooks and their column lists. The treasury model fetches descriptions lazily and caches
 * them, in vectors sized in Carregou.
 */
#include "client/razuda/conciliacao/modelo_conciliacao.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <cstring>

#include "client/razuda/extratos/colunas_extrato.h"
#include "foundation/dates.h"
#include "foundation/money_text.h"
#include "foundation/text.h"

namespace {

// The text colour for money going out of the account, and the background for chosen rows.
const QColor kCorSaida(0x8B, 0x00, 0x00);
const QColor kCorEscolhido(0xCF, 0xE3, 0xF6);

// Column order shared by both models. kSentido and kValor are pinned to ModeloFiltrado's constants
// so data() colours the same columns that ColunasDaLista lays out. kHistorico, kSituacao and
// kNumero then take 4, 5 and 6, matching the three columns each model passes as resto.
enum Coluna {
    kData,
    kDocumento,
    kSentido = ModeloFiltrado::kColunaSentido,
    kValor = ModeloFiltrado::kColunaValor,
    kHistorico,
    kSituacao,
    kNumero
};

QString Valor(CURRENCY valor) {
    return QString::fromStdString(FormataValor(valor));
}

// The number appears only for a reconciled entry with a non-zero number. Open entries therefore
// show an empty "Número" cell.
QString Numero(bool conciliado, uint32_t numero) {
    return conciliado && numero != 0 ? QString::number(numero) : QString();
}

}  // namespace

// The four fixed columns come first and resto is appended after them. The direction title doubles
// as its width sample, so that column is sized to its title.
std::vector<ColunaConciliacao> ColunasDaLista(const char* sentido,
                                              std::vector<ColunaConciliacao> resto) {
    std::vector<ColunaConciliacao> colunas{
        {"Data", kColunaEsquerda, "00/00/0000"},
        {"Documento", kColunaDireita, "00000000"},
        {sentido, Qt::AlignHCenter | Qt::AlignVCenter, sentido},
        {"Valor", kColunaDireita, "9.999.999,99"},
    };
    colunas.insert(colunas.end(), resto.begin(), resto.end());
    return colunas;
}

QString TextoData(uint16_t data) {
    uint16_t dia = 0, mes = 0, ano = 0;
    DecodificaData(data, &dia, &mes, &ano);
    // An empty string when the decoded year is 0. Otherwise zero-padded: day 1, month 6, year 2010
    // gives "01/06/2010".
    return ano == 0 ? QString() : QString::asprintf("%02u/%02u/%04u", dia, mes, ano);
}

// tipo is read only for reconciled entries: 'A' gives "Automática", 'M' gives "Manual", any other
// kind gives "Conciliado".
QString TextoSituacao(bool conciliado, char tipo) {
    if (!conciliado) {
        return QStringLiteral("Em aberto");
    }
    switch (tipo) {
        case 'A':
            return QStringLiteral("Automática");
        case 'M':
            return QStringLiteral("Manual");
        default:
            return QStringLiteral("Conciliado");
    }
}

void ModeloFiltrado::Filtra(FiltroSituacao filtro) {
    // Goes through Recarrega, so the rows are rebuilt inside a model reset and the choice is
    // emptied.
    Recarrega([&] { filtro_ = filtro; });
}

void ModeloFiltrado::MontaLinhas() {
    linhas_.clear();
    // The choice is cleared and sized to the whole list, because it is indexed by entry, not by
    // row.
    escolhidos_.assign(static_cast<std::size_t>(Quantidade()), 0);
    quantidadeEscolhida_ = 0;
    const int n = Quantidade();
    for (int i = 0; i < n; ++i) {
        if (filtro_ == FiltroSituacao::Todos ||
            Conciliado(i) == (filtro_ == FiltroSituacao::Conciliados)) {
            linhas_.push_back(i);
        }
    }
}

int ModeloFiltrado::LinhaDoIndice(int indice) const {
    // Binary search over ascending linhas_. For example, with linhas_ {0, 2, 5}, index 5 gives row
    // 2, while index 3 lands on 5 and gives -1.
    const auto achada = std::lower_bound(linhas_.begin(), linhas_.end(), indice);
    return achada != linhas_.end() && *achada == indice ? static_cast<int>(achada - linhas_.begin())
                                                        : -1;
}

// Sums only the entries the filter shows; under Abertos the totals cover the open entries alone.
TotaisLado ModeloFiltrado::TotaisVisiveis() const {
    TotaisLado totais;
    for (int indice : linhas_) {
        Soma(indice, totais);
    }
    return totais;
}

std::vector<int> ModeloFiltrado::Escolhidos() const {
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(quantidadeEscolhida_));
    // The scan stops once quantidadeEscolhida_ indices are found. The result is ascending because
    // it walks entries in order.
    for (std::size_t i = 0;
         i < escolhidos_.size() && static_cast<int>(indices.size()) < quantidadeEscolhida_; ++i) {
        if (escolhidos_[i] != 0) {
            indices.push_back(static_cast<int>(i));
        }
    }
    return indices;
}

void ModeloFiltrado::AlternaEscolha(int linha) {
    // Ignored when choosing is off or the row is out of range.
    if (!escolhivel_ || linha < 0 || linha >= rowCount()) {
        return;
    }
    // Flips the flag of the entry under the row and moves the count by one. The whole row is
    // reported changed so the tint and the tick redraw together.
    char& escolhido = escolhidos_[static_cast<std::size_t>(IndiceDaLinha(linha))];
    escolhido = escolhido != 0 ? 0 : 1;
    quantidadeEscolhida_ += escolhido != 0 ? 1 : -1;
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    emit EscolhaMudou();
}

void ModeloFiltrado::Escolhe(const std::vector<int>& indices) {
    std::fill(escolhidos_.begin(), escolhidos_.end(), 0);
    quantidadeEscolhida_ = 0;
    for (int indice : indices) {
        // Indices hidden by the filter are skipped. LinhaDoIndice >= 0 also guarantees the index
        // is in range, and a duplicate index is counted once.
        if (LinhaDoIndice(indice) >= 0 && escolhidos_[static_cast<std::size_t>(indice)] == 0) {
            escolhidos_[static_cast<std::size_t>(indice)] = 1;
            ++quantidadeEscolhida_;
        }
    }
    // With no rows there is no valid range to report, so only EscolhaMudou is sent.
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    emit EscolhaMudou();
}

Qt::ItemFlags ModeloFiltrado::flags(const QModelIndex& indice) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    // Only column 0 carries the tick, and only on a model that allows choosing.
    return escolhivel_ && indice.isValid() && indice.column() == 0 ? f | Qt::ItemIsUserCheckable
                                                                   : f;
}

// The incoming value is ignored: any check-state write toggles, so the new state always comes from
// the model's own flag.
bool ModeloFiltrado::setData(const QModelIndex& indice, const QVariant& /*valor*/, int papel) {
    if (!indice.isValid() || indice.column() != 0 || papel != Qt::CheckStateRole) {
        return false;
    }
    AlternaEscolha(indice.row());
    return true;
}

int ModeloFiltrado::rowCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int ModeloFiltrado::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : static_cast<int>(Colunas().size());
}

QVariant ModeloFiltrado::data(const QModelIndex& indice, int papel) const {
    // The row is range-checked here because IndiceDaLinha does not check it.
    if (!indice.isValid() || indice.row() >= rowCount() || indice.column() >= columnCount()) {
        return {};
    }
    const int entrada = IndiceDaLinha(indice.row());
    switch (papel) {
        case Qt::DisplayRole:
            return Texto(entrada, indice.column());
        case Qt::ToolTipRole:
            // Only the elastic description column gets a tooltip, which repeats its full text for
            // cells cut short.
            return Colunas()[static_cast<std::size_t>(indice.column())].elastica
                       ? QVariant(Texto(entrada, indice.column()))
                       : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                Colunas()[static_cast<std::size_t>(indice.column())].alinhamento);
        case Qt::CheckStateRole:
            return escolhivel_ && indice.column() == 0
                       ? QVariant(Escolhido(entrada) ? Qt::Checked : Qt::Unchecked)
                       : QVariant();
        case Qt::BackgroundRole:
            // A chosen entry tints every cell of its row.
            return Escolhido(entrada) ? QVariant(QBrush(kCorEscolhido)) : QVariant();
        case Qt::ForegroundRole:
            // The out-of-account colour is applied only to the direction and amount cells.
            return (indice.column() == kColunaSentido || indice.column() == kColunaValor) &&
                           Saida(entrada)
                       ? QVariant(QBrush(kCorSaida))
                       : QVariant();
        default:
            return {};
    }
}

QVariant ModeloFiltrado::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && secao >= 0 && secao < columnCount()) {
        const ColunaConciliacao& coluna = Colunas()[static_cast<std::size_t>(secao)];
        if (papel == Qt::DisplayRole) {
            // Titles are UTF-8 literals, so accented titles such as "Conciliação" read correctly.
            // Other roles and orientations fall back to the base class.
            return QString::fromUtf8(coluna.titulo);
        }
        if (papel == Qt::TextAlignmentRole) {
            return QVariant::fromValue(coluna.alinhamento);
        }
    }
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

const std::vector<ColunaConciliacao>& ModeloExtratoConciliacao::Colunas() const {
    // Built once on first call and shared by every statement model.
    static const std::vector<ColunaConciliacao> colunas = ColunasDaLista(
        "D/C", {{"Histórico", kColunaEsquerda, "TED RECEBIDA MERCADO SAO JORGE", true},
                {"Conciliação", kColunaEsquerda, "Automática"},
                {"Número", kColunaDireita, "000000"}});
    return colunas;
}

bool ModeloExtratoConciliacao::Conciliado(int indice) const {
    return ExtratoConciliado(Item(indice));
}

bool ModeloExtratoConciliacao::Saida(int indice) const {
    return LancamentoDebito(Item(indice));
}

void ModeloExtratoConciliacao::Soma(int indice, TotaisLado& totais) const {
    totais.Soma(Item(indice));
}

QString ModeloExtratoConciliacao::Texto(int indice, int coluna) const {
    const tagREGEXT_BANPS& e = Item(indice);
    // The reconciled state is read once and reused for both the situation and the number columns.
    const bool conciliado = ExtratoConciliado(e);
    switch (coluna) {
        case kData:
            // Date, document and description reuse the main grid's extrato column texts. Only the
            // description is trimmed.
            return QString::fromStdString(TextoColuna(kColData, e, {}));
        case kDocumento:
            return QString::fromStdString(TextoColuna(kColDocumento, e, {}));
        case kSentido:
            return LancamentoDebito(e) ? QStringLiteral("D") : QStringLiteral("C");
        case kValor:
            return Valor(e.Valor);
        case kHistorico:
            return QString::fromStdString(TextoColuna(kColDescricaoMovimento, e, {})).trimmed();
        case kSituacao:
            return TextoSituacao(conciliado, e.cTipoConciliacao);
        case kNumero:
            return Numero(conciliado, e.lNumeroConciliacao);
        default:
            return {};
    }
}

void ModeloTesourariaConciliacao::Carregou() {
    // Runs inside Recarrega after the list is replaced and before the rows are rebuilt. The cache
    // is therefore resized and emptied for the new entries before any cell is drawn.
    descricoes_.assign(Lista().size(), QString());
    descrito_.assign(Lista().size(), false);
}

const std::vector<ColunaConciliacao>& ModeloTesourariaConciliacao::Colunas() const {
    static const std::vector<ColunaConciliacao> colunas = ColunasDaLista(
        "E/S", {{"Histórico", kColunaEsquerda, "NF 2301 - MERCADO SÃO JORGE LTDA", true},
                {"Conciliação", kColunaEsquerda, "Automática"},
                {"Número", kColunaDireita, "000000"}});
    return colunas;
}

bool ModeloTesourariaConciliacao::Conciliado(int indice) const {
    // A treasury entry's state, direction and totals are all read for conta_, which must be set
    // before loading.
    return TesourariaConciliada(Item(indice), conta_);
}

bool ModeloTesourariaConciliacao::Saida(int indice) const {
    return !EntradaNaConta(Item(indice), conta_);
}

void ModeloTesourariaConciliacao::Soma(int indice, TotaisLado& totais) const {
    totais.Soma(Item(indice), conta_);
}

QString ModeloTesourariaConciliacao::Texto(int indice, int coluna) const {
    const auto i = static_cast<std::size_t>(indice);
    const tagREG_TESOURARIA_CONCILIACAO& t = Item(indice);
    switch (coluna) {
        case kData:
            return TextoData(t.iDataLancamento);
        case kDocumento:
            // The document is a fixed char field, read up to its first NUL or its full size,
            // converted from Cp1252 to UTF-8 and trimmed.
            return QString::fromStdString(
                       Cp1252ParaUtf8(std::string_view(
                           t.cNumeroDocumento,
                           strnlen(t.cNumeroDocumento, sizeof t.cNumeroDocumento))))
                .trimmed();
        case kSentido:
            return EntradaNaConta(t, conta_) ? QStringLiteral("E") : QStringLiteral("S");
        case kValor:
            return Valor(t.vValor);
        case kHistorico:
            // The description is fetched on the first draw of the row and cached. Without a
            // descricao_ the cell stays empty and is asked again on each draw. The cache vectors
            // are mutable because data() is const.
            if (!descrito_[i] && descricao_) {
                descricoes_[i] = descricao_(t);
                descrito_[i] = true;
            }
            return descricoes_[i];
        case kSituacao:
            // Kind and number are those of conta_'s side of the entry.
            return TextoSituacao(TesourariaConciliada(t, conta_), TipoConciliacao(t, conta_));
        case kNumero:
            return Numero(TesourariaConciliada(t, conta_), NumeroConciliacao(t, conta_));
        default:
            return {};
    }
}

QString TextoTotais(const TotaisLado& totais, const QString& entradas, const QString& saidas) {
    // The count picks the singular for exactly 1, so 12 gives "12 lançamentos" and 1 gives "1
    // lançamento". The multi-argument arg then fills %3 to %7 in order: the entry word, the
    // credits sum, the exit word, the debits sum and the net.
    return QStringLiteral("%1 %2     %3 %4     %5 %6     Líquido %7")
        .arg(totais.quantidade)
        .arg(totais.quantidade == 1 ? QStringLiteral("lançamento") : QStringLiteral("lançamentos"))
        .arg(entradas, QString::fromStdString(TextoSoma(totais.creditos)), saidas,
             QString::fromStdString(TextoSoma(totais.debitos)),
             QString::fromStdString(TextoSoma(totais.Liquido())));
}
