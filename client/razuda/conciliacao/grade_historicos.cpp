/*
 * Shows history picks in a three-column table whose rows always mirror the registros_ vector.
 * Loading, adding, replacing, removing and sorting each change the vector first and then rebuild
 * every row through Preenche, so a row number is also the vector index. Carrega needs the object
 * given by SetPropriedades and asks it for the count, then the positions, then the records,
 * reporting each failure through the document. Column widths are read from the profile when the
 * grid is built and written back only by SalvaColunas.
 */
#include "client/razuda/conciliacao/grade_historicos.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/razuda/app/perfil.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/text.h"

namespace {

// Profile section, plus the component, source and message numbers handed to TrataErro with the
// failing line.
constexpr const char* kSecao = "GridHis";
constexpr int kColunas = 3;
// Used whenever the profile's saved column count is not kColunas or a column's saved width is
// missing or not positive.
constexpr int kLargurasPadrao[kColunas] = {50, 235, 75};
constexpr uint32_t kComponente = 41;
constexpr const char* kFonte = "GridHistoricos";
constexpr uint32_t kErroQuantidade = 203181;
constexpr uint32_t kErroPonteiros = 203190;
constexpr uint32_t kErroRegistros = 203203;

// Profile key of one column; for example, 2 gives "Coluna2".
std::string NomeColuna(int coluna) {
    return "Coluna" + std::to_string(coluna);
}

}  // namespace

// The code and description are fixed char arrays that may fill their whole size with no
// terminator, so strnlen bounds each length by its array; any column other than 0 or 1 gives the
// complement number.
QString TextoHistorico(const _REGEXTHISPS& registro, int coluna) {
    switch (coluna) {
        case 0:
            return QString::fromStdString(Cp1252ParaUtf8(
                {registro.Codigo, strnlen(registro.Codigo, sizeof registro.Codigo)}));
        case 1:
            return QString::fromStdString(Cp1252ParaUtf8(
                {registro.Descricao, strnlen(registro.Descricao, sizeof registro.Descricao)}));
        default:
            return QString::number(registro.iNroComplemento);
    }
}

CGridHistoricos::CGridHistoricos(CRAZUDADoc* documento, QWidget* pai)
    : QTableWidget(0, kColunas, pai), doc_(documento) {
    setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Complemento")});
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CGridHistoricos::Ordena);
    // Only the row is passed on; the clicked column is dropped.
    connect(this, &QTableWidget::cellClicked, this,
            [this](int linha) { emit LinhaClicada(linha); });
    CarregaColunas();
}

void CGridHistoricos::Carrega() {
    if (propriedades_ == nullptr) {
        return;
    }
    registros_.clear();
    uint16_t quantidade = 0;
    HRESULT hr = propriedades_->BuscaQuantidadeHistoricos(&quantidade);
    if (FAILED(hr)) {
        doc_->TrataErro(hr, kErroQuantidade, kComponente, kFonte, __LINE__);
        quantidade = 0;
    }
    if (quantidade > 0) {
        // The positions filled by the second call pick the records read by the third. registros_
        // takes the records only when both calls succeed, and stays empty otherwise, as it was
        // cleared above.
        std::vector<int32_t> posicoes(quantidade);
        std::vector<_REGEXTHISPS> registros(quantidade);
        hr = propriedades_->BuscaApenasPonteirosHistoricos(quantidade, posicoes.data());
        if (FAILED(hr)) {
            doc_->TrataErro(hr, kErroPonteiros, kComponente, kFonte, __LINE__);
        } else if (hr = propriedades_->BuscaRegistrosHistorico(quantidade, posicoes.data(),
                                                               registros.data());
                   FAILED(hr)) {
            doc_->TrataErro(hr, kErroRegistros, kComponente, kFonte, __LINE__);
        } else {
            registros_ = std::move(registros);
        }
    }
    // Forgetting the sorted column makes the next header click sort ascending, whatever the last
    // direction was.
    colunaOrdenada_ = -1;
    Preenche();
}

void CGridHistoricos::Preenche() {
    // Rebuilds every cell from registros_; setRowCount also trims rows left over after a removal.
    setRowCount(static_cast<int>(registros_.size()));
    for (int linha = 0; linha < rowCount(); ++linha) {
        for (int coluna = 0; coluna < kColunas; ++coluna) {
            auto* item = new QTableWidgetItem(
                TextoHistorico(registros_[static_cast<size_t>(linha)], coluna));
            item->setTextAlignment((coluna == 2 ? Qt::AlignHCenter : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
            setItem(linha, coluna, item);
        }
    }
}

void CGridHistoricos::Adiciona(const _REGEXTHISPS& registro) {
    registros_.push_back(registro);
    Preenche();
}

void CGridHistoricos::Substitui(int linha, const _REGEXTHISPS& registro) {
    registros_.at(static_cast<size_t>(linha)) = registro;
    Preenche();
}

_REGEXTHISPS CGridHistoricos::Remove(int linha) {
    // Copied before erase, which would invalidate a reference to it.
    const _REGEXTHISPS registro = registros_.at(static_cast<size_t>(linha));
    registros_.erase(registros_.begin() + linha);
    Preenche();
    return registro;
}

int CGridHistoricos::LinhaDoCodigo(const QString& codigo) const {
    for (size_t i = 0; i < registros_.size(); ++i) {
        // Compares the shown code text exactly, letter case included, and gives the first match in
        // the current row order, which sorting changes.
        if (TextoHistorico(registros_[i], 0) == codigo) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CGridHistoricos::Ordena(int coluna) {
    // Ascending unless this column is already sorted ascending: three clicks on column 1 sort it
    // ascending, descending, ascending, and a later click on column 0 starts ascending.
    ascendente_ = !(coluna == colunaOrdenada_ && ascendente_);
    colunaOrdenada_ = coluna;
    // stable_sort keeps rows with equal text in their previous order. Every column, the complement
    // included, is compared as text, so complement 10 sorts before 9.
    std::stable_sort(registros_.begin(), registros_.end(),
                     [this, coluna](const _REGEXTHISPS& a, const _REGEXTHISPS& b) {
                         const int ordem =
                             QString::compare(TextoHistorico(a, coluna), TextoHistorico(b, coluna),
                                              Qt::CaseSensitive);
                         return ascendente_ ? ordem < 0 : ordem > 0;
                     });
    Preenche();
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(coluna,
                                         ascendente_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CGridHistoricos::keyPressEvent(QKeyEvent* evento) {
    // Delete on a current row goes to the dialog and not to the table; every other key keeps the
    // default handling.
    if (evento->key() == Qt::Key_Delete && currentRow() >= 0 && !registros_.empty()) {
        emit ExclusaoPedida(currentRow());
        return;
    }
    QTableWidget::keyPressEvent(evento);
}

void CGridHistoricos::CarregaColunas() {
    const bool salvo = PerfilAplicacao::LeInteiro(kSecao, "QtdeColunas", -1) == kColunas;
    for (int coluna = 0; coluna < kColunas; ++coluna) {
        int posicao = -1;
        int largura = 0;
        const std::string texto = PerfilAplicacao::LeTexto(kSecao, NomeColuna(coluna));
        // A saved "1, 235" still parses with "%d,%d" because %d skips the space; only the width is
        // applied.
        const bool lido =
            salvo && std::sscanf(texto.c_str(), "%d,%d", &posicao, &largura) == 2 && largura > 0;
        setColumnWidth(coluna, lido ? largura : kLargurasPadrao[coluna]);
    }
}

void CGridHistoricos::SalvaColunas() const {
    PerfilAplicacao::GravaInteiro(kSecao, "QtdeColunas", kColunas);
    for (int coluna = 0; coluna < kColunas; ++coluna) {
        char texto[32];
        // Each column's visual position and width, written as "position, width".
        std::snprintf(texto, sizeof texto, "%d, %d", horizontalHeader()->visualIndex(coluna),
                      columnWidth(coluna));
        PerfilAplicacao::GravaTexto(kSecao, NomeColuna(coluna), texto);
    }
}
