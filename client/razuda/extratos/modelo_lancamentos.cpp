/*
 * Table model over statement entries. lancamentos_ keeps the entries in load order, linhas_ maps
 * each shown row to an index in lancamentos_, and colunas_ lists the column identities shown, in
 * order. Adiciona, Substitui, Remove and RemovePosicoes keep linhas_ consistent with lancamentos_.
 * sort rewrites only linhas_ and moves the persistent indexes, so selections stay on their
 * entries. data and headerData take texts, alignment and titles from the shared ColunasExtrato
 * table, passing each entry's context (branch code, account text).
 */
#include "client/razuda/extratos/modelo_lancamentos.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "client/razuda/extratos/colunas_extrato.h"

namespace {

// The colour of a debit's sign and value.
const QColor kCorDebito(0x8B, 0x00, 0x00);

// The rows in `linhas` ordered by the keys of their entries; equal keys keep their order.
template <typename Chave>
std::vector<int> OrdenaPorChaves(std::vector<int> linhas, const std::vector<Chave>& chaves,
                                 Qt::SortOrder ordem) {
    // stable_sort works on the rows in their current shown order, so entries with equal keys keep
    // the order they had on screen.
    if (ordem == Qt::AscendingOrder) {
        std::stable_sort(linhas.begin(), linhas.end(),
                         [&chaves](int a, int b) { return chaves[a] < chaves[b]; });
    } else {
        // Descending swaps the comparison's arguments instead of reversing the result, so ties
        // keep their shown order in this direction too.
        std::stable_sort(linhas.begin(), linhas.end(),
                         [&chaves](int a, int b) { return chaves[b] < chaves[a]; });
    }
    return linhas;
}

}  // namespace

Qt::Alignment ModeloLancamentos::AlinhamentoDaColuna(int id) {
    // id is a column identity, not a shown position, and indexes ColunasExtrato directly.
    switch (ColunasExtrato()[static_cast<std::size_t>(id)].alinhamento) {
        case AlinhamentoColuna::Direita:
            return Qt::AlignRight | Qt::AlignVCenter;
        case AlinhamentoColuna::Centro:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

ModeloLancamentos::ModeloLancamentos(QObject* pai) : QAbstractTableModel(pai) {
    // The model starts with the default layout's visible columns.
    colunas_ = LayoutPadrao().visiveis;
}

void ModeloLancamentos::SetCodigoFilial(CodigoFilial codigoFilial) {
    codigoFilial_ = std::move(codigoFilial);
}

void ModeloLancamentos::SetConta(std::string conta) {
    conta_ = std::move(conta);
}

void ModeloLancamentos::SetColunas(std::vector<int> colunas) {
    // A full reset is needed because both the column count and the meaning of each column change.
    beginResetModel();
    colunas_ = std::move(colunas);
    endResetModel();
}

void ModeloLancamentos::Carrega(std::vector<tagREGEXT_BANPS> lancamentos) {
    beginResetModel();
    lancamentos_ = std::move(lancamentos);
    // Row i shows entry i. idOrdenado_ = -1 forgets the last sort, so the next header click on any
    // column sorts ascending.
    linhas_.resize(lancamentos_.size());
    std::iota(linhas_.begin(), linhas_.end(), 0);
    idOrdenado_ = -1;
    endResetModel();
}

void ModeloLancamentos::Limpa() {
    Carrega({});
}

int ModeloLancamentos::Adiciona(const tagREGEXT_BANPS& e) {
    // The new row goes at the end of the shown order even when the rows are sorted. It is not
    // placed by the current sort.
    const int linha = static_cast<int>(linhas_.size());
    beginInsertRows(QModelIndex(), linha, linha);
    lancamentos_.push_back(e);
    linhas_.push_back(static_cast<int>(lancamentos_.size()) - 1);
    endInsertRows();
    return linha;
}

// Only the first entry with the same Posicao is replaced. When no entry matches, nothing changes.
bool ModeloLancamentos::Substitui(const tagREGEXT_BANPS& e) {
    const auto mesma =
        std::find_if(lancamentos_.begin(), lancamentos_.end(),
                     [&e](const tagREGEXT_BANPS& x) { return x.Posicao == e.Posicao; });
    if (mesma == lancamentos_.end()) {
        return false;
    }
    *mesma = e;
    const int indice = static_cast<int>(mesma - lancamentos_.begin());
    // The row showing that entry is refreshed across every column and keeps its place; it is not
    // re-sorted.
    const int linha =
        static_cast<int>(std::find(linhas_.begin(), linhas_.end(), indice) - linhas_.begin());
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    return true;
}

void ModeloLancamentos::Remove(int indice) {
    // indice counts in load order, not in shown rows.
    if (indice < 0 || indice >= static_cast<int>(lancamentos_.size())) {
        return;
    }
    const int linha =
        static_cast<int>(std::find(linhas_.begin(), linhas_.end(), indice) - linhas_.begin());
    beginRemoveRows(QModelIndex(), linha, linha);
    lancamentos_.erase(lancamentos_.begin() + indice);
    linhas_.erase(linhas_.begin() + linha);
    // Entries after the removed one move down one place in lancamentos_, so every row that pointed
    // past indice is renumbered. Example: linhas_ {3,1,2,0} with indice 1 becomes {3,2,0}, then
    // {2,1,0}.
    for (int& l : linhas_) {
        l -= l > indice ? 1 : 0;
    }
    endRemoveRows();
}

void ModeloLancamentos::RemovePosicoes(const std::vector<uint32_t>& posicoes) {
    // The positions go into a set, so duplicate positions, or positions no entry has, are simply
    // ignored.
    const std::unordered_set<uint32_t> removidas(posicoes.begin(), posicoes.end());
    beginResetModel();
    // novoIndice maps each old index to its new one, or to -1 when the entry is removed. A reset
    // is used because the removed rows may be scattered.
    std::vector<int> novoIndice(lancamentos_.size(), -1);
    std::vector<tagREGEXT_BANPS> ficam;
    for (std::size_t i = 0; i < lancamentos_.size(); ++i) {
        if (!removidas.contains(lancamentos_[i].Posicao)) {
            novoIndice[i] = static_cast<int>(ficam.size());
            ficam.push_back(lancamentos_[i]);
        }
    }
    std::vector<int> linhas;
    // The surviving rows are walked in shown order, so the remaining rows keep that order.
    for (int indice : linhas_) {
        if (novoIndice[static_cast<std::size_t>(indice)] >= 0) {
            linhas.push_back(novoIndice[static_cast<std::size_t>(indice)]);
        }
    }
    lancamentos_ = std::move(ficam);
    linhas_ = std::move(linhas);
    endResetModel();
}

const tagREGEXT_BANPS& ModeloLancamentos::LancamentoDaLinha(int linha) const {
    // There is no bounds check: linha must be below rowCount().
    return lancamentos_[static_cast<std::size_t>(linhas_[static_cast<std::size_t>(linha)])];
}

Qt::SortOrder ModeloLancamentos::OrdenaPelaColuna(int coluna) {
    // An out-of-range column leaves the rows as they are and reports ascending.
    if (coluna < 0 || coluna >= columnCount()) {
        return Qt::AscendingOrder;
    }
    // The column identity is compared, not the shown position. Repeated clicks on one column go
    // ascending, then descending, then ascending again. A click on another column always starts
    // ascending.
    const bool inverte = colunas_[static_cast<std::size_t>(coluna)] == idOrdenado_ &&
                         ordemAnterior_ == Qt::AscendingOrder;
    const Qt::SortOrder ordem = inverte ? Qt::DescendingOrder : Qt::AscendingOrder;
    sort(coluna, ordem);
    return ordem;
}

std::vector<int> ModeloLancamentos::OrdemDasLinhas(int id, Qt::SortOrder ordem) const {
    // Each entry's key is computed once, in load order, so the comparator never reformats text.
    // Text keys compare as byte strings (std::string <), which makes the order case-sensitive.
    // Other kinds compare ChaveNumerica's 64-bit numbers.
    if (ColunasExtrato()[static_cast<std::size_t>(id)].ordenacao == Ordenacao::Texto) {
        std::vector<std::string> chaves;
        chaves.reserve(lancamentos_.size());
        for (const tagREGEXT_BANPS& e : lancamentos_) {
            chaves.push_back(TextoColuna(id, e, Contexto(id, e)));
        }
        return OrdenaPorChaves(linhas_, chaves, ordem);
    }
    std::vector<int64_t> chaves;
    chaves.reserve(lancamentos_.size());
    for (const tagREGEXT_BANPS& e : lancamentos_) {
        chaves.push_back(ChaveNumerica(id, e, Contexto(id, e)));
    }
    return OrdenaPorChaves(linhas_, chaves, ordem);
}

void ModeloLancamentos::sort(int coluna, Qt::SortOrder ordem) {
    if (coluna < 0 || coluna >= columnCount()) {
        return;
    }
    const int id = colunas_[static_cast<std::size_t>(coluna)];
    // Views must be told before linhas_ changes; VerticalSortHint says only rows move.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> novas = OrdemDasLinhas(id, ordem);
    // linhaDoIndice is the inverse of the new order: it maps an entry index to its new row.
    std::vector<int> linhaDoIndice(lancamentos_.size());
    for (std::size_t linha = 0; linha < novas.size(); ++linha) {
        linhaDoIndice[static_cast<std::size_t>(novas[linha])] = static_cast<int>(linha);
    }
    const QModelIndexList antes = persistentIndexList();
    QModelIndexList depois;
    depois.reserve(antes.size());
    // Each persistent index goes from its old row, through the old linhas_, to its entry, then to
    // that entry's new row. Its column is unchanged. This must run before linhas_ is replaced
    // below.
    for (const QModelIndex& i : antes) {
        const int indice = linhas_[static_cast<std::size_t>(i.row())];
        depois.append(index(linhaDoIndice[static_cast<std::size_t>(indice)], i.column()));
    }
    linhas_ = std::move(novas);
    changePersistentIndexList(antes, depois);
    // These two fields drive the ascending/descending toggle in OrdenaPelaColuna.
    idOrdenado_ = id;
    ordemAnterior_ = ordem;
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

ContextoLinha ModeloLancamentos::Contexto(int id, const tagREGEXT_BANPS& e) const {
    // Only the "Filial" column needs the branch's code.
    const uint16_t codigo =
        id == kColFilial && codigoFilial_ ? codigoFilial_(e.iFilial) : e.iFilial;
    // The context points at the model's own conta_, so it stays valid only while the model lives.
    return ContextoLinha{codigo, &conta_};
}

int ModeloLancamentos::rowCount(const QModelIndex& pai) const {
    // As a flat table, no valid parent index has child rows.
    return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int ModeloLancamentos::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : static_cast<int>(colunas_.size());
}

QVariant ModeloLancamentos::data(const QModelIndex& indice, int papel) const {
    // A stale or out-of-range index gives an empty QVariant instead of reading past the vectors.
    if (!indice.isValid() || indice.row() >= rowCount() || indice.column() >= columnCount()) {
        return {};
    }
    const int id = colunas_[static_cast<std::size_t>(indice.column())];
    const tagREGEXT_BANPS& e = LancamentoDaLinha(indice.row());
    switch (papel) {
        case Qt::DisplayRole:
            return QString::fromStdString(TextoColuna(id, e, Contexto(id, e)));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(AlinhamentoDaColuna(id));
        case Qt::ForegroundRole:
            // Only the Valor and Sinal cells of debits get the dark red brush. Every other case
            // returns an empty QVariant, so the view uses its default colour.
            if ((id == kColValor || id == kColSinal) && LancamentoDebito(e)) {
                return QBrush(kCorDebito);
            }
            return {};
        default:
            return {};
    }
}

QVariant ModeloLancamentos::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 &&
        secao < columnCount()) {
        // Titles come from the column table as UTF-8. Other orientations and roles fall back to
        // the base class.
        return QString::fromUtf8(
            ColunasExtrato()[static_cast<std::size_t>(colunas_[static_cast<std::size_t>(secao)])]
                .titulo);
    }
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}
