/*
 * Shows the statement entries of the branch, account and period held by the document's selection
 * in a table view. It reads them from the server's statement object in three calls (count,
 * pointers, records) and drops those that fail the filter before handing them to the entry model.
 * The model owns the rows and the column order, while the view keeps the widths of every column, a
 * branch-code cache and the filter. Session signals drive reloads and row updates, and row clicks
 * feed back into the session through LinhaSelecionada, which SemReagir silences during the grid's
 * own changes. The column layout and filter are read from the profile at construction, and the
 * layout is written back on destruction.
 */
#include "client/razuda/extratos/grade_extratos.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <cstring>
#include <string>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/app/perfil.h"
#include "client/razuda/comum/cursor_espera.h"
#include "client/razuda/comum/dialogo_confirmacao.h"
#include "client/razuda/extratos/dialogo_colunas.h"
#include "client/razuda/extratos/dialogo_filtro.h"
#include "client/razuda/extratos/lancamento_conferido.h"
#include "client/razuda/extratos/modelo_lancamentos.h"
#include "client/razuda/janela/impressao_grade.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/money_text.h"
#include "foundation/text.h"

namespace {

// Component and source passed to TrataErro with each error code below; each code names which
// server call or step failed.
constexpr uint32_t kComponente = 39;
constexpr const char* kFonte = "RAZUDAGrid";
constexpr uint32_t kErroQuantidade = 203114;
constexpr uint32_t kErroPonteiros = 203122;
constexpr uint32_t kErroRegistros = 203131;
constexpr uint32_t kErroLe = 203149;
constexpr uint32_t kErroExclui = 203157;
constexpr uint32_t kNenhumSelecionado = 5809;

// Profile sections: the first holds the column count and one text per column id, the second the
// keep flag and the saved filter bytes.
constexpr const char* kSecaoColunas = "GridExt";
constexpr const char* kSecaoFiltro = "Filtro Extratos";

// Profile key of a column id, e.g. id 2 gives "Coluna2".
std::string NomeColuna(int id) {
    return "Coluna" + std::to_string(id);
}

// Precondition: at least one entry, since front() is read otherwise; ExcluiSelecionados only calls
// it after an empty selection has returned. Several entries give a count; one gives its document
// zero-padded to 8 digits, value and nature, e.g. 852, 1.250,00, '-' gives "00000852 1.250,00(-)".
QString PerguntaExclusao(const std::vector<tagREGEXT_BANPS>& escolhidos) {
    if (escolhidos.size() > 1) {
        return QStringLiteral("Tem certeza de que deseja excluir estes %1 lançamentos?")
            .arg(escolhidos.size());
    }
    const tagREGEXT_BANPS& e = escolhidos.front();
    return QString::asprintf("Tem certeza de que deseja excluir o lançamento \"%08d %s(%c)\"?",
                             e.Documento, FormataValor(e.Valor).c_str(), e.Natureza);
}

}  // namespace

CRAZUDAGrid::CRAZUDAGrid(CRAZUDADoc* documento, QWidget* pai)
    : QTableView(pai), doc_(documento), modelo_(new ModeloLancamentos(this)) {
    // The model asks the grid for branch codes, which are cached per load in codigosFiliais_.
    modelo_->SetCodigoFilial([this](uint16_t filial) { return CodigoFilial(filial); });
    setModel(modelo_);
    // Whole rows, several at a time with Ctrl/Shift, never edited in place.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height: font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* cabecalho = horizontalHeader();
    cabecalho->setSectionsClickable(true);
    cabecalho->setHighlightSections(false);
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    cabecalho->setFont(negrito);
    connect(cabecalho, &QHeaderView::sectionClicked, this, &CRAZUDAGrid::CabecalhoClicado);
    // Every selection change reports the current row; LinhaSelecionada ignores it while
    // reagirSelecao_ is false.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { LinhaSelecionada(currentIndex().row()); });
    SelecaoSessao* selecao = &doc_->Selecao();
    connect(selecao, &SelecaoSessao::FilialEscolhida, this, [this] { clearSelection(); });
    // The filter is cleared before the reload so the new statement is already loaded without a
    // filter that was not kept.
    connect(selecao, &SelecaoSessao::ExtratoEscolhido, this, [this] {
        LimpaFiltroSeNaoMantido();
        Recarrega();
    });
    connect(selecao, &SelecaoSessao::RecargaPedida, this, &CRAZUDAGrid::Recarrega);
    connect(selecao, &SelecaoSessao::LancamentoAlterado, this, &CRAZUDAGrid::SubstituiLinha);
    connect(selecao, &SelecaoSessao::LancamentoIncluido, this, &CRAZUDAGrid::AdicionaLinha);
    connect(selecao, &SelecaoSessao::LinhaPedida, this, &CRAZUDAGrid::MostraLinhaPedida);
    CarregaColunas();
    CarregaFiltro();
}

// Widths the user dragged are saved on every destruction, so the next opening restores them.
CRAZUDAGrid::~CRAZUDAGrid() {
    SalvaColunas();
}

// Restoring the previous value instead of setting true keeps an outer SemReagir in force when
// calls nest.
template <typename Mudanca>
void CRAZUDAGrid::SemReagir(Mudanca mudanca) {
    const bool reagia = reagirSelecao_;
    reagirSelecao_ = false;
    mudanca();
    reagirSelecao_ = reagia;
}

void CRAZUDAGrid::CarregaLancamentos(uint16_t filial, uint16_t conta, uint16_t inicio,
                                     uint16_t fim) {
    if (inicio == 0 || doc_->Extrato() == nullptr) {
        // Nothing selected (or no server): rows of an earlier selection must not stay.
        LimpaGrade();
        return;
    }
    // Busy cursor for the whole load.
    CursorEspera espera;
    filial_ = filial;
    conta_ = conta;
    // The account code is a fixed-size char array that may fill its whole size; strnlen bounds it
    // before the CP1252 to UTF-8 conversion.
    REG_CONTA_PLANO registro{};
    doc_->ConexaoPlano().Le(conta, registro);
    modelo_->SetConta(Cp1252ParaUtf8(
        std::string_view(registro.cCodigo, strnlen(registro.cCodigo, sizeof registro.cCodigo))));
    // Branch codes are re-read on each load instead of kept across loads.
    codigosFiliais_.clear();
    // Clearing, loading and clearing the selection all fire selection changes; inside SemReagir
    // none of them loads the form.
    SemReagir([&] {
        modelo_->Limpa();
        std::vector<tagREGEXT_BANPS> lancamentos = LeMovimento(filial, conta, inicio, fim);
        // The filter is applied here on the client, so the model only ever holds passing entries.
        std::erase_if(lancamentos,
                      [this](const tagREGEXT_BANPS& e) { return !PassaFiltro(filtro_, e); });
        modelo_->Carrega(std::move(lancamentos));
        // Rows arrive in server order, so no column is marked as sorted.
        horizontalHeader()->setSortIndicatorShown(false);
        clearSelection();
    });
    // With nothing selected, nothing is reconciled; the signal lets commands re-evaluate their
    // enabling.
    selecaoConciliada_ = false;
    emit SelecaoMudou();
}

// Precondition: doc_->Extrato() is not null, as checked by CarregaLancamentos. Each step sizes the
// next: a count of 12 gives 12 pointers, then 12 records. Any failed call is reported and yields
// an empty list, so no partial rows are shown. A count of zero or below returns empty without
// further calls.
std::vector<tagREGEXT_BANPS> CRAZUDAGrid::LeMovimento(uint16_t filial, uint16_t conta,
                                                      uint16_t inicio, uint16_t fim) {
    ITQCL_Extrato* extrato = doc_->Extrato();
    int32_t quantidade = 0;
    HRESULT hr = extrato->BuscaQuantidadeMovimento(filial, conta, inicio, fim, &quantidade);
    if (FAILED(hr)) {
        doc_->TrataErro(hr, kErroQuantidade, kComponente, kFonte, __LINE__);
        return {};
    }
    if (quantidade <= 0) {
        return {};
    }
    std::vector<int32_t> ponteiros(static_cast<std::size_t>(quantidade));
    hr = extrato->BuscaApenasPonteirosMovimento(filial, conta, inicio, fim, quantidade,
                                                ponteiros.data());
    if (FAILED(hr)) {
        doc_->TrataErro(hr, kErroPonteiros, kComponente, kFonte, __LINE__);
        return {};
    }
    std::vector<tagREGEXT_BANPS> registros(static_cast<std::size_t>(quantidade));
    hr = extrato->BuscaRegistrosMovimento(filial, conta, quantidade, ponteiros.data(),
                                          registros.data());
    if (FAILED(hr)) {
        doc_->TrataErro(hr, kErroRegistros, kComponente, kFonte, __LINE__);
        return {};
    }
    return registros;
}

// The first lookup of a branch reads its record and caches the code; later lookups of the same
// branch return the cached code without a read.
uint16_t CRAZUDAGrid::CodigoFilial(uint16_t filial) {
    const auto conhecida = codigosFiliais_.find(filial);
    if (conhecida != codigosFiliais_.end()) {
        return conhecida->second;
    }
    REG_FILIAL registro{};
    doc_->ConexaoFilial().Le(filial, registro);
    codigosFiliais_.emplace(filial, registro.iCodigo);
    return registro.iCodigo;
}

void CRAZUDAGrid::LimpaGrade() {
    SemReagir([this] { modelo_->Limpa(); });
    selecaoConciliada_ = false;
    emit SelecaoMudou();
}

// The new row becomes current without being selected (NoUpdate); under SemReagir this loads no
// form, so the session keeps its state.
void CRAZUDAGrid::AdicionaLinha(const tagREGEXT_BANPS& e) {
    const QModelIndex nova = modelo_->index(modelo_->Adiciona(e), 0);
    SemReagir([&] { selectionModel()->setCurrentIndex(nova, QItemSelectionModel::NoUpdate); });
    scrollTo(nova);
}

// Only the model changes; the selection and form are left as they are.
void CRAZUDAGrid::SubstituiLinha(const tagREGEXT_BANPS& e) {
    modelo_->Substitui(e);
}

void CRAZUDAGrid::RemoveLinha(int indice) {
    SemReagir([&] { modelo_->Remove(indice); });
}

// Disabling first empties the grid, then paints the base with the palette's button colour;
// enabling restores the base colour.
void CRAZUDAGrid::Habilita(bool habilitado) {
    if (!habilitado) {
        LimpaGrade();
    }
    setEnabled(habilitado);
    QPalette cores = palette();
    const QPalette padrao = QApplication::palette(this);
    cores.setColor(QPalette::Base, padrao.color(habilitado ? QPalette::Base : QPalette::Button));
    setPalette(cores);
}

// Several selected rows also give null, as does none.
const tagREGEXT_BANPS* CRAZUDAGrid::LancamentoSelecionado() const {
    const QModelIndexList linhas = selectionModel()->selectedRows();
    return linhas.size() == 1 ? &modelo_->LancamentoDaLinha(linhas.front().row()) : nullptr;
}

const std::vector<tagREGEXT_BANPS>& CRAZUDAGrid::Lancamentos() const {
    return modelo_->Lancamentos();
}

// With several rows selected, or one that is not the current row, the session is told whether any
// of them or the current row is reconciled. With exactly the current row selected, its entry is
// loaded into the session and selecaoConciliada_ follows its reconciliation number. With an empty
// selection or an out-of-range row, only the signal is emitted.
void CRAZUDAGrid::LinhaSelecionada(int linha) {
    if (!reagirSelecao_) {
        return;
    }
    selecaoConciliada_ = false;
    const QModelIndexList linhas = selectionModel()->selectedRows();
    if (!linhas.isEmpty() && linha >= 0 && linha < modelo_->rowCount()) {
        const tagREGEXT_BANPS& clicado = modelo_->LancamentoDaLinha(linha);
        if (linhas.size() > 1 || linhas.front().row() != linha) {
            const bool algumConciliado =
                clicado.lNumeroConciliacao > 0 ||
                std::any_of(linhas.begin(), linhas.end(), [this](const QModelIndex& i) {
                    return modelo_->LancamentoDaLinha(i.row()).lNumeroConciliacao > 0;
                });
            doc_->Selecao().SelecionaVarios(algumConciliado);
        } else {
            selecaoConciliada_ = clicado.lNumeroConciliacao > 0;
            doc_->Selecao().CarregaLancamento(filial_, conta_, clicado);
        }
    }
    emit SelecaoMudou();
}

// The model picks the order per click (ascending first, then reversed on the same column) and
// reorders only its rows; Lancamentos() keeps server order. SemReagir keeps the moved selection
// from reloading the form.
void CRAZUDAGrid::CabecalhoClicado(int coluna) {
    SemReagir([&] {
        const Qt::SortOrder ordem = modelo_->OrdenaPelaColuna(coluna);
        horizontalHeader()->setSortIndicatorShown(true);
        horizontalHeader()->setSortIndicator(coluna, ordem);
    });
}

int CRAZUDAGrid::ExcluiSelecionados() {
    QModelIndexList linhas = selectionModel()->selectedRows();
    if (linhas.isEmpty()) {
        MostraMensagemCL(kNenhumSelecionado);
        return 0;
    }
    if (doc_->Extrato() == nullptr) {
        return 0;
    }
    // Sorted by row so the question and the deletions follow the order shown.
    std::sort(linhas.begin(), linhas.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    // Entries are copied so the checks and the deletion use the data that was shown, independent
    // of later row changes.
    std::vector<tagREGEXT_BANPS> escolhidos;
    for (const QModelIndex& i : linhas) {
        escolhidos.push_back(modelo_->LancamentoDaLinha(i.row()));
    }
    CConfirmaExclusaoDlg confirmacao(this);
    confirmacao.SetTitulo(QStringLiteral("Confirmar exclusão de lançamentos"));
    confirmacao.SetPergunta(PerguntaExclusao(escolhidos));
    // Any answer but Sim, including closing the dialog, returns 0 with nothing checked.
    if (confirmacao.exec() != CConfirmaExclusaoDlg::kBotaoSim) {
        return 0;
    }

    CursorEspera espera;
    // Every entry is checked in its own statement before any is deleted: one that differs from
    // what is stored refuses the whole deletion.
    for (const tagREGEXT_BANPS& e : escolhidos) {
        if (!Confere(e)) {
            return 0;
        }
    }
    std::vector<uint32_t> excluidos;
    // Each entry is checked again just before its deletion. A lost statement object or a mismatch
    // stops the loop, but entries already deleted are still removed from the grid. A failed delete
    // is reported and the next entry is tried.
    for (const tagREGEXT_BANPS& e : escolhidos) {
        // A lost connection releases the statement object.
        ITQCL_Extrato* extrato = doc_->Extrato();
        if (extrato == nullptr || !Confere(e)) {
            break;
        }
        if (const HRESULT hr = extrato->Exclui(static_cast<int32_t>(e.Posicao)); FAILED(hr)) {
            doc_->TrataErro(hr, kErroExclui, kComponente, kFonte, __LINE__);
            continue;
        }
        excluidos.push_back(e.Posicao);
    }
    // Rows are removed by stored position, not by row number, because the rows may be sorted
    // differently from the entries. For example, deleting 2 of 12 leaves 10 rows and returns 2.
    SemReagir([&] { modelo_->RemovePosicoes(excluidos); });
    selecaoConciliada_ = false;
    emit SelecaoMudou();
    return static_cast<int>(excluidos.size());
}

// A missing statement object refuses without any message. A failed call reports an error, and a
// stored record that differs shows a warning.
bool CRAZUDAGrid::Confere(const tagREGEXT_BANPS& e) {
    ITQCL_Extrato* extrato = doc_->Extrato();
    if (extrato == nullptr) {
        return false;
    }
    bool confere = false;
    if (const HRESULT hr = ConfereLancamento(*extrato, e.iFilial, e.iConta, e, &confere);
        FAILED(hr)) {
        doc_->TrataErro(hr, kErroLe, kComponente, kFonte, __LINE__);
        return false;
    }
    if (!confere) {
        AvisaLancamentoDiferente(e.iFilial, e.iConta, e);
    }
    return confere;
}

// Del with no modifier (the keypad flag is ignored, so keypad Del counts) only emits the request;
// the window's command does the deletion. Other keys keep the table's handling.
void CRAZUDAGrid::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Delete &&
        (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        emit ExclusaoPedida();
        evento->accept();
        return;
    }
    QTableView::keyPressEvent(evento);
}

// A missing count reads as -1. When LeLayoutColunas gives no layout, the default one is used with
// widths from fonts: the larger of title width plus 24 and sample text width plus 12, and never
// below kLarguraPadraoColuna. A saved layout's widths are used as stored.
void CRAZUDAGrid::CarregaColunas() {
    std::array<std::string, kColunasExtrato> valores;
    for (int id = 0; id < kColunasExtrato; ++id) {
        valores[static_cast<std::size_t>(id)] =
            PerfilAplicacao::LeTexto(kSecaoColunas, NomeColuna(id));
    }
    const std::optional<LayoutColunas> salvo =
        LeLayoutColunas(PerfilAplicacao::LeInteiro(kSecaoColunas, "QtdeColunas", -1), valores);
    LayoutColunas layout = salvo.value_or(LayoutPadrao());
    if (!salvo) {
        // Wide enough for the title and the usual content.
        const QFontMetrics titulo(horizontalHeader()->font());
        for (int id = 0; id < kColunasExtrato; ++id) {
            const ColunaExtrato& coluna = ColunasExtrato()[static_cast<std::size_t>(id)];
            const int largura =
                std::max(titulo.horizontalAdvance(QString::fromUtf8(coluna.titulo)) + 24,
                         fontMetrics().horizontalAdvance(QString::fromUtf8(coluna.amostra)) + 12);
            layout.larguras[static_cast<std::size_t>(id)] = std::max(kLarguraPadraoColuna, largura);
        }
    }
    larguras_ = layout.larguras;
    AplicaColunas(layout.visiveis);
}

// colunas lists column ids in display order; view column i gets the stored width of id colunas[i].
// Changed columns drop any sort marking.
void CRAZUDAGrid::AplicaColunas(const std::vector<int>& colunas) {
    modelo_->SetColunas(colunas);
    horizontalHeader()->setSortIndicatorShown(false);
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        setColumnWidth(static_cast<int>(i), larguras_[static_cast<std::size_t>(colunas[i])]);
    }
}

// Widths of the shown columns are copied into the array indexed by id; hidden columns keep their
// last width. One text is written per id, shown or not.
void CRAZUDAGrid::SalvaColunas() const {
    LayoutColunas layout{modelo_->Colunas(), larguras_};
    for (std::size_t i = 0; i < layout.visiveis.size(); ++i) {
        layout.larguras[static_cast<std::size_t>(layout.visiveis[i])] =
            columnWidth(static_cast<int>(i));
    }
    PerfilAplicacao::GravaInteiro(kSecaoColunas, "QtdeColunas",
                                  static_cast<int>(layout.visiveis.size()));
    for (int id = 0; id < kColunasExtrato; ++id) {
        PerfilAplicacao::GravaTexto(kSecaoColunas, NomeColuna(id), TextoLayoutColuna(layout, id));
    }
}

// Current widths are captured before the dialog so drags survive the change. Selected rows are
// re-selected across all new columns under SemReagir, so the form is not reloaded. A cancel
// changes nothing.
void CRAZUDAGrid::ConfiguraLista() {
    const std::vector<int> atuais = modelo_->Colunas();
    for (std::size_t i = 0; i < atuais.size(); ++i) {
        larguras_[static_cast<std::size_t>(atuais[i])] = columnWidth(static_cast<int>(i));
    }
    DialogoColunas dialogo(atuais, this);
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    std::vector<int> selecionadas;
    for (const QModelIndex& i : selectionModel()->selectedRows()) {
        selecionadas.push_back(i.row());
    }
    SemReagir([&] {
        AplicaColunas(dialogo.Colunas());
        QItemSelection selecao;
        for (int linha : selecionadas) {
            selecao.select(modelo_->index(linha, 0),
                           modelo_->index(linha, modelo_->columnCount() - 1));
        }
        selectionModel()->select(selecao, QItemSelectionModel::ClearAndSelect);
    });
}

// The saved filter is restored only when the keep flag is exactly 1; otherwise it starts empty.
void CRAZUDAGrid::CarregaFiltro() {
    manterFiltro_ = PerfilAplicacao::LeInteiro(kSecaoFiltro, "Manter Filtro Ativo", 0) == 1;
    filtro_ = manterFiltro_ ? FiltroDosBytes(PerfilAplicacao::LeBinario(kSecaoFiltro, "Filtro"))
                            : REG_FILTRO_EXTRATOS{};
    emit FiltroAtivo(!FiltroVazio(filtro_));
}

void CRAZUDAGrid::LimpaFiltroSeNaoMantido() {
    if (manterFiltro_) {
        return;
    }
    filtro_ = REG_FILTRO_EXTRATOS{};
    emit FiltroAtivo(false);
}

// Keeping only sticks to a non-empty filter. The grid is reloaded even when the dialog is
// cancelled.
void CRAZUDAGrid::Filtro() {
    DialogoFiltro dialogo(filtro_, manterFiltro_, this);
    if (dialogo.exec() == QDialog::Accepted) {
        filtro_ = dialogo.Filtro();
        manterFiltro_ = !FiltroVazio(filtro_) && dialogo.Manter();
        emit FiltroAtivo(!FiltroVazio(filtro_));
    }
    Recarrega();
}

void CRAZUDAGrid::Recarrega() {
    const SelecaoSessao& selecao = doc_->Selecao();
    CarregaLancamentos(selecao.Filial(), selecao.Conta(), selecao.Inicio(), selecao.Fim());
}

// The first row matching position, branch and account is selected and the window raised. The
// selection is not under SemReagir, so it loads the entry into the session like a click. *mostrado
// is only written when a row matches, so the caller must initialise it.
void CRAZUDAGrid::MostraLinhaPedida(uint16_t filial, uint16_t conta, uint32_t posicao,
                                    bool* mostrado) {
    for (int linha = 0; linha < modelo_->rowCount(); ++linha) {
        const tagREGEXT_BANPS& e = modelo_->LancamentoDaLinha(linha);
        if (e.Posicao != posicao || e.iFilial != filial || e.iConta != conta) {
            continue;
        }
        const QModelIndex indice = modelo_->index(linha, 0);
        selectionModel()->setCurrentIndex(indice, QItemSelectionModel::NoUpdate);
        selectionModel()->select(indice,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(indice);
        window()->raise();
        window()->activateWindow();
        setFocus();
        *mostrado = true;
        return;
    }
}

// Widths are those of the view's columns as shown, and the model's rows print in their current
// sort order.
void CRAZUDAGrid::Imprime(bool visualizar) {
    std::vector<int> larguras;
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        larguras.push_back(columnWidth(c));
    }
    ImpressaoGrade(*modelo_, std::move(larguras), empresaImpressao_,
                   QStringLiteral("Extratos Bancários"))
        .Imprime(this, visualizar);
}
