/*
 * Runs the treasury reconciliation tab: the statement and treasury lists of a period, each side's
 * totals and the selected totals, suggestions, and the automatic, manual and undo actions. Carrega
 * stores the period; Recarrega fetches it, feeds both models through Mostra and reloads the
 * suggestions. Each action reloads and emits Alterado when done, so the screen and any listener
 * see the store's new state. Any selection change refreshes the selected totals and their
 * difference. A manual reconciliation is checked first locally, then against a fresh fetch, before
 * the store is asked to write. The treasury server and the history connection are opened only when
 * first needed, then kept.
 */
#include "client/razuda/conciliacao/painel_tesouraria.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <set>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/comum/cursor_espera.h"
#include "client/razuda/conciliacao/quadro_sugestao.h"
#include "client/razuda/conciliacao/tabela_conciliacao.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/dates.h"
#include "foundation/text.h"

namespace {

// Passed to the document's TrataErro. Each error code identifies the action that failed.
constexpr uint32_t kComponente = 42;
constexpr const char* kFonte = "ConciliacaoTesouraria";
constexpr uint32_t kErroBusca = 203319;
constexpr uint32_t kErroAutomatica = 203327;
constexpr uint32_t kErroManual = 203335;
constexpr uint32_t kErroTesouraria = 203343;
constexpr uint32_t kErroReabreTesouraria = 203351;
constexpr uint32_t kErroReabreExtrato = 203360;

// Colour for the difference text whenever the difference is not zero.
const QColor kCorDiferenca(0x8B, 0x00, 0x00);

// The minimum width fits the widest expected amount plus 8 pixels, so the totals columns keep
// their width as the numbers change.
QLabel* Valor(QWidget* pai) {
    auto* rotulo = new QLabel(pai);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rotulo->setMinimumWidth(
        rotulo->fontMetrics().horizontalAdvance(QStringLiteral("-9.999.999.999,99")) + 8);
    return rotulo;
}

QLabel* Titulo(const QString& texto, QWidget* pai) {
    auto* rotulo = new QLabel(texto, pai);
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    return rotulo;
}

QPushButton* Botao(const QString& texto, QWidget* pai) {
    auto* botao = new QPushButton(texto, pai);
    // Not auto-default, so the button does not become the default button when it gets focus.
    botao->setAutoDefault(false);
    return botao;
}

// Filled in the order of the header row: count, credits, debits, net.
void MostraLado(QLabel* const (&rotulos)[4], const TotaisLado& totais) {
    rotulos[0]->setText(QString::number(totais.quantidade));
    rotulos[1]->setText(QString::fromStdString(TextoSoma(totais.creditos)));
    rotulos[2]->setText(QString::fromStdString(TextoSoma(totais.debitos)));
    rotulos[3]->setText(QString::fromStdString(TextoSoma(totais.Liquido())));
}

int Abertos(const ModeloExtratoConciliacao& modelo) {
    const auto& extratos = modelo.Lista();
    return static_cast<int>(std::count_if(extratos.begin(), extratos.end(),
                                          [](const auto& e) { return !ExtratoConciliado(e); }));
}

// A treasury entry's reconciled state depends on the account, so the model's own account decides
// it.
int Abertos(const ModeloTesourariaConciliacao& modelo) {
    const auto& lancamentos = modelo.Lista();
    return static_cast<int>(
        std::count_if(lancamentos.begin(), lancamentos.end(),
                      [&](const auto& t) { return !TesourariaConciliada(t, modelo.Conta()); }));
}

// The set is already sorted and distinct, so {7, 3} prints "3, 7".
QString Numeros(const std::set<uint32_t>& numeros) {
    QStringList textos;
    for (uint32_t n : numeros) {
        textos << QString::number(n);
    }
    return textos.join(QStringLiteral(", "));
}

}  // namespace

PainelTesouraria::PainelTesouraria(CRAZUDADoc* documento, QWidget* pai)
    : QWidget(pai),
      doc_(documento),
      extratos_(new ModeloExtratoConciliacao(this)),
      tesouraria_(new ModeloTesourariaConciliacao(this)),
      tabelaExtrato_(new TabelaConciliacao(this)),
      tabelaTesouraria_(new TabelaConciliacao(this)),
      totaisExtrato_(new QLabel(this)),
      totaisTesouraria_(new QLabel(this)),
      diferenca_(Valor(this)),
      situacao_(new QLabel(this)),
      verificarDocumento_(
          new QCheckBox(QStringLiteral("&Verificar o documento também nos créditos"), this)),
      quadro_(new QuadroSugestao(this)) {
    // Treasury descriptions come from this panel, which reaches the treasury server and the
    // history table.
    tesouraria_->SetDescricao([this](const auto& t) { return Descricao(t); });
    tabelaExtrato_->SetModelo(extratos_);
    tabelaTesouraria_->SetModelo(tesouraria_);
    // A selection change in either list refreshes the selected totals and the difference.
    for (ModeloFiltrado* modelo :
         {static_cast<ModeloFiltrado*>(extratos_), static_cast<ModeloFiltrado*>(tesouraria_)}) {
        connect(modelo, &ModeloFiltrado::EscolhaMudou, this, &PainelTesouraria::SelecaoMudou);
    }
    // A table's own request leads to the same manual reconciliation as the button.
    for (TabelaConciliacao* tabela : {tabelaExtrato_, tabelaTesouraria_}) {
        connect(tabela, &TabelaConciliacao::ConciliacaoPedida, this,
                &PainelTesouraria::ConciliaEscolhidos);
    }

    QSplitter* divisor =
        DoisLados(QStringLiteral("Extrato bancário"), tabelaExtrato_, totaisExtrato_,
                  QStringLiteral("Tesouraria"), tabelaTesouraria_, totaisTesouraria_, this);

    auto* selecao = new QGroupBox(QStringLiteral("Selecionados"), this);
    auto* grade = new QGridLayout(selecao);
    const QString cabecalhos[] = {QStringLiteral("Lançamentos"),
                                  QStringLiteral("Créditos / Entradas"),
                                  QStringLiteral("Débitos / Saídas"), QStringLiteral("Líquido")};
    // Row 0 holds the headers in columns 1 to 4, row 1 the statement side and row 2 the treasury
    // side. Column 0 holds the row captions added after the loop.
    for (int c = 0; c < 4; ++c) {
        auto* cabecalho = Titulo(cabecalhos[c], selecao);
        cabecalho->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade->addWidget(cabecalho, 0, c + 1);
        selecaoExtrato_[c] = Valor(selecao);
        selecaoTesouraria_[c] = Valor(selecao);
        grade->addWidget(selecaoExtrato_[c], 1, c + 1);
        grade->addWidget(selecaoTesouraria_[c], 2, c + 1);
    }
    grade->addWidget(new QLabel(QStringLiteral("Extrato:"), selecao), 1, 0);
    grade->addWidget(new QLabel(QStringLiteral("Tesouraria:"), selecao), 2, 0);
    auto* rotuloDiferenca =
        new QLabel(QStringLiteral("Diferença entre extrato e tesouraria:"), selecao);
    rotuloDiferenca->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caption spans columns 0 to 3, so the difference sits under the net column.
    grade->addWidget(rotuloDiferenca, 3, 0, 1, 4);
    // Valor created it with the panel as parent; it moves into the group box that lays it out.
    diferenca_->setParent(selecao);
    QFont negrito = diferenca_->font();
    negrito.setBold(true);
    diferenca_->setFont(negrito);
    grade->addWidget(diferenca_, 3, 4);

    auto* automatica = Botao(QStringLiteral("Conciliação &automática"), this);
    auto* manual = Botao(QStringLiteral("&Conciliar selecionados (Enter)"), this);
    auto* desfazer = Botao(QStringLiteral("&Desfazer conciliação"), this);
    connect(automatica, &QPushButton::clicked, this, &PainelTesouraria::ConciliaAutomatico);
    connect(manual, &QPushButton::clicked, this, &PainelTesouraria::ConciliaEscolhidos);
    connect(desfazer, &QPushButton::clicked, this, &PainelTesouraria::DesfazConciliacao);
    auto* acoes = new QVBoxLayout;
    acoes->addWidget(verificarDocumento_);
    acoes->addWidget(automatica);
    acoes->addSpacing(12);
    acoes->addWidget(manual);
    acoes->addWidget(desfazer);
    acoes->addStretch(1);
    auto* base = new QHBoxLayout;
    base->addWidget(selecao);
    base->addSpacing(12);
    base->addLayout(acoes);
    base->addStretch(1);

    // Copied before accepting, because accepting reloads the suggestions and replaces the one
    // quadro_ points at.
    connect(quadro_, &QuadroSugestao::AceitePedido, this, [this] {
        if (const SugestaoConciliacao* s = quadro_->Atual()) {
            AceitaSugestao(SugestaoConciliacao(*s));
        }
    });
    connect(quadro_, &QuadroSugestao::RejeicaoPedida, this, &PainelTesouraria::RejeitaSugestao);
    connect(quadro_, &QuadroSugestao::ListaPedida, this, &PainelTesouraria::ListaSugestoes);
    // Moving through the statement rows shows the best suggestion for the current row.
    connect(tabelaExtrato_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PainelTesouraria::MostraSugestaoAtual);

    situacao_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(divisor, 1);
    layout->addWidget(quadro_);
    layout->addLayout(base);
    layout->addWidget(situacao_);
    // Fills the selection labels with zeros before anything is loaded.
    SelecaoMudou();
}

PainelTesouraria::~PainelTesouraria() {
    // Only a connection that opened is finalized.
    if (historicosProntos_) {
        historicos_.Finaliza();
    }
}

ITQCL_Extrato* PainelTesouraria::Extrato() {
    ITQCL_Extrato* extrato = doc_->Extrato();
    // A missing store is reported here as disconnected, so callers only need to check for null.
    if (extrato == nullptr) {
        doc_->TrataErro(RPC_E_DISCONNECTED, kErroBusca, kComponente, kFonte, __LINE__);
    }
    return extrato;
}

bool PainelTesouraria::Carrega(const PeriodoConciliacao& periodo) {
    periodo_ = periodo;
    // Clears the status message left by the previous period.
    Informa(QString());
    return Recarrega();
}

bool PainelTesouraria::Recarrega() {
    CursorEspera espera;
    tagARRAY_CONCILIACAO lista;
    ITQCL_Extrato* extrato = Extrato();
    // A missing store was already reported by Extrato(), so only a failed fetch is reported here.
    HRESULT hr = extrato == nullptr ? RPC_E_DISCONNECTED : BuscaPeriodo(*extrato, periodo_, &lista);
    if (extrato != nullptr && FAILED(hr)) {
        doc_->TrataErro(hr, kErroBusca, kComponente, kFonte, __LINE__);
    }
    // On failure both lists are emptied, so the screen never shows an older period's entries.
    Mostra(SUCCEEDED(hr) ? std::move(lista) : tagARRAY_CONCILIACAO{});
    CarregaSugestoes();
    return SUCCEEDED(hr);
}

void PainelTesouraria::CarregaSugestoes() {
    // Calls doc_->Extrato directly instead of Extrato(), so a missing store is not reported a
    // second time.
    ITQCL_Extrato* extrato = doc_->Extrato();
    // Suggestions help and never stand in the way: a period they cannot be worked out for simply
    // has none.
    if (extrato == nullptr ||
        FAILED(sugestoes_.Carrega(*extrato,
                                  {periodo_.filial, periodo_.conta, periodo_.inicio, periodo_.fim},
                                  [this](const tagREG_TESOURARIA_CONCILIACAO& t) {
                                      return Descricao(t).toStdString();
                                  }))) {
        sugestoes_ = SugestoesConciliacao();
    }
    MostraSugestaoAtual();
}

void PainelTesouraria::MostraSugestaoAtual() {
    const QModelIndex atual = tabelaExtrato_->currentIndex();
    const SugestaoConciliacao* sugestao = nullptr;
    // The row check guards against an index left over from an older list. The view row is mapped
    // to a list index because the filter can hide rows. A reconciled entry gets no suggestion.
    if (atual.isValid() && atual.row() < extratos_->rowCount()) {
        const tagREGEXT_BANPS& e =
            extratos_->Lista()[static_cast<std::size_t>(extratos_->IndiceDaLinha(atual.row()))];
        sugestao = ExtratoConciliado(e) ? nullptr : sugestoes_.Melhor(e);
    }
    quadro_->Mostra(sugestao);
}

void PainelTesouraria::AceitaSugestao(const SugestaoConciliacao& sugestao) {
    std::vector<int> extratos;
    std::vector<int> tesouraria;
    // The suggestion's entries are looked up by identity in the current lists. One can be missing
    // when another session changed the store.
    if (!IndicesDoGrupo(extratos_->Lista(), tesouraria_->Lista(),
                        {sugestao.extratos, sugestao.tesouraria}, &extratos, &tesouraria)) {
        Recarrega();
        MostraAviso(
            QStringLiteral("Os lançamentos da sugestão não estão mais na tela. A tela foi "
                           "atualizada; confira as sugestões."));
        return;
    }
    // Selecting the entries refreshes the totals through the models' signal. ConciliaEscolhidos
    // then runs every check it runs for a selection made by hand.
    tabelaExtrato_->Escolhe(extratos);
    tabelaTesouraria_->Escolhe(tesouraria);
    ConciliaEscolhidos();
}

void PainelTesouraria::RejeitaSugestao() {
    if (const SugestaoConciliacao* s = quadro_->Atual()) {
        // Afterwards the box shows whatever is now best for the current row.
        sugestoes_.Rejeita(*s);
    }
    MostraSugestaoAtual();
}

void PainelTesouraria::ListaSugestoes() {
    // Copied for the same reason as in the accept handler: accepting reloads the suggestions.
    if (const SugestaoConciliacao* s = EscolheSugestao(sugestoes_.Sugestoes(), this)) {
        AceitaSugestao(SugestaoConciliacao(*s));
    }
}

void PainelTesouraria::Mostra(tagARRAY_CONCILIACAO lista) {
    extratos_->Carrega(std::move(lista.pListaExtratos));
    // The account is set before the treasury list is loaded, because each entry's reconciled state
    // is judged against it.
    tesouraria_->SetConta(periodo_.conta);
    tesouraria_->Carrega(std::move(lista.pListaTesouraria));
    AtualizaTotais();
}

void PainelTesouraria::AtualizaTotais() {
    totaisExtrato_->setText(TextoTotais(extratos_->TotaisVisiveis(), QStringLiteral("Créditos"),
                                        QStringLiteral("Débitos")));
    totaisTesouraria_->setText(TextoTotais(tesouraria_->TotaisVisiveis(),
                                           QStringLiteral("Entradas"), QStringLiteral("Saídas")));
    // A reload or filter can change what is selected, so the selected totals are recomputed too.
    SelecaoMudou();
}

void PainelTesouraria::Filtra(FiltroSituacao filtro) {
    extratos_->Filtra(filtro);
    tesouraria_->Filtra(filtro);
    AtualizaTotais();
}

void PainelTesouraria::Destaca(const tagREGEXT_BANPS& e) {
    const auto& extratos = extratos_->Lista();
    // Same identity as elsewhere: statement position and branch.
    const auto achado = std::find_if(extratos.begin(), extratos.end(), [&](const auto& x) {
        return x.Posicao == e.Posicao && x.iFilial == e.iFilial;
    });
    if (achado == extratos.end()) {
        return;
    }
    std::vector<int> daTesouraria;
    // Only a reconciled entry with a number pulls in its treasury partners. Otherwise the treasury
    // selection is cleared.
    if (ExtratoConciliado(*achado) && achado->lNumeroConciliacao != 0) {
        const auto& lancamentos = tesouraria_->Lista();
        for (std::size_t i = 0; i < lancamentos.size(); ++i) {
            if (TesourariaConciliada(lancamentos[i], periodo_.conta) &&
                NumeroConciliacao(lancamentos[i], periodo_.conta) == achado->lNumeroConciliacao) {
                daTesouraria.push_back(static_cast<int>(i));
            }
        }
    }
    // Escolhe takes list indices, not view rows.
    tabelaExtrato_->Escolhe({static_cast<int>(achado - extratos.begin())});
    tabelaTesouraria_->Escolhe(daTesouraria);
    tabelaExtrato_->setFocus();
}

TotaisSelecao PainelTesouraria::Selecao() const {
    return TotalizaSelecao(extratos_->Lista(), tabelaExtrato_->Escolhidos(), tesouraria_->Lista(),
                           tabelaTesouraria_->Escolhidos(), periodo_.conta);
}

QString PainelTesouraria::TextoDiferenca() const {
    return diferenca_->text();
}

QString PainelTesouraria::Situacao() const {
    return situacao_->text();
}

void PainelTesouraria::Informa(const QString& texto) {
    situacao_->setText(texto);
}

void PainelTesouraria::SelecaoMudou() {
    const TotaisSelecao totais = Selecao();
    MostraLado(selecaoExtrato_, totais.extrato);
    MostraLado(selecaoTesouraria_, totais.tesouraria);
    const SomaVerificada diferenca = totais.Diferenca();
    diferenca_->setText(QString::fromStdString(TextoSoma(diferenca)));
    QPalette cores = palette();
    // An overflowed sum, or any nonzero difference such as 1.000,00 against 990,00 giving 10,00,
    // is coloured. Otherwise the panel's own palette puts back the normal colour.
    if (diferenca.estourou || diferenca.valor != 0) {
        cores.setColor(QPalette::WindowText, kCorDiferenca);
    }
    diferenca_->setPalette(cores);
}

GrupoEscolhido PainelTesouraria::Escolhido() const {
    GrupoEscolhido grupo;
    // Escolhidos gives list indices, so they index Lista() directly.
    for (int i : tabelaExtrato_->Escolhidos()) {
        grupo.extratos.push_back(extratos_->Lista()[static_cast<std::size_t>(i)]);
    }
    for (int i : tabelaTesouraria_->Escolhidos()) {
        grupo.tesouraria.push_back(tesouraria_->Lista()[static_cast<std::size_t>(i)]);
    }
    return grupo;
}

void PainelTesouraria::ConciliaAutomatico() {
    ITQCL_Extrato* extrato = Extrato();
    // Without an account no automatic run is attempted. A missing store was already reported by
    // Extrato().
    if (extrato == nullptr || periodo_.conta == 0) {
        return;
    }
    // Counted before the run so the message can say how many entries became reconciled.
    const int abertosAntes = Abertos(*extratos_);
    HRESULT hr;
    {
        // The wait cursor covers only the server call; its scope ends before any message box
        // opens.
        CursorEspera espera;
        int32_t restantes = 0;
        hr = extrato->ProcessaConciliacaoAutomatica(
            periodo_.inicio, periodo_.fim, periodo_.inicio, periodo_.conta, periodo_.filial,
            verificarDocumento_->isChecked() ? 1 : 0, &restantes);
    }
    if (FAILED(hr)) {
        doc_->TrataErro(hr, kErroAutomatica, kComponente, kFonte, __LINE__);
    }
    // Reloaded even after a failure, so the screen shows whatever the server did write.
    const bool lido = Recarrega();
    emit Alterado();
    if (FAILED(hr) || !lido) {
        return;
    }
    // Clamped at 0 because the reload can bring more open entries than before. For example, 40
    // before and 31 after gives 9; 40 before and 42 after gives 0.
    const int conciliados = std::max(0, abertosAntes - Abertos(*extratos_));
    const QString texto =
        QStringLiteral(
            "Conciliação automática concluída: %1 lançamento(s) do extrato conciliado(s) agora.\n"
            "Ficaram em aberto no período %2 lançamento(s) do extrato e %3 da tesouraria.")
            .arg(conciliados)
            .arg(Abertos(*extratos_))
            .arg(Abertos(*tesouraria_));
    Informa(texto);
    MostraCaixa(texto.toStdString(), kTituloMensagens, MB_OK | MB_ICONINFORMATION, true);
}

void PainelTesouraria::ConciliaEscolhidos() {
    const GrupoEscolhido escolhido = Escolhido();
    // A selection holding any entry already reconciled for this account is refused by
    // AvaliaGrupoManual below.
    const bool algumConciliado =
        std::any_of(escolhido.extratos.begin(), escolhido.extratos.end(), ExtratoConciliado) ||
        std::any_of(escolhido.tesouraria.begin(), escolhido.tesouraria.end(),
                    [this](const auto& t) { return TesourariaConciliada(t, periodo_.conta); });
    const TotaisSelecao totais = Selecao();
    switch (AvaliaGrupoManual(totais, algumConciliado)) {
        case RecusaGrupo::Vazio:
            MostraAviso(QStringLiteral(
                "Nenhum lançamento selecionado. Selecione (Espaço ou clique) os lançamentos do "
                "extrato e da tesouraria que se correspondem."));
            return;
        case RecusaGrupo::JaConciliado:
            MostraAviso(QStringLiteral(
                "A seleção tem lançamentos já conciliados. Desfaça a conciliação deles antes de "
                "conciliá-los de novo."));
            return;
        case RecusaGrupo::Estouro:
            MostraAviso(QStringLiteral(
                "Os totais da seleção são grandes demais para uma conciliação. Selecione menos "
                "lançamentos."));
            return;
        case RecusaGrupo::Desequilibrado:
            MostraAviso(QStringLiteral("Os lançamentos selecionados não se equilibram: a diferença "
                                       "entre o extrato e a tesouraria é de %1.\nAjuste a seleção "
                                       "até a diferença ficar em 0,00.")
                            .arg(QString::fromStdString(TextoSoma(totais.Diferenca()))));
            return;
        case RecusaGrupo::Nenhuma:
            break;
    }
    ITQCL_Extrato* extrato = Extrato();
    if (extrato == nullptr) {
        return;
    }
    CursorEspera espera;
    tagARRAY_CONCILIACAO atual;
    // The period is fetched again right before writing, because the lists on screen may be out of
    // date.
    if (const HRESULT hr = BuscaPeriodo(*extrato, periodo_, &atual); FAILED(hr)) {
        doc_->TrataErro(hr, kErroBusca, kComponente, kFonte, __LINE__);
        return;
    }
    GrupoEscolhido copias;
    if (!CopiasAtuais(atual, escolhido, periodo_.conta, &copias)) {
        // On a mismatch the lists just fetched are shown directly, without a second fetch.
        Mostra(std::move(atual));
        MostraAviso(QStringLiteral(
            "Lançamentos selecionados foram alterados ou conciliados em outra sessão. A tela foi "
            "atualizada; confira a seleção."));
        return;
    }
    // Sends the store's current copies, not the screen's.
    const HRESULT hr = extrato->ProcessaConciliacaoManual(
        static_cast<int32_t>(copias.extratos.size()), copias.extratos.data(),
        static_cast<int32_t>(copias.tesouraria.size()), copias.tesouraria.data(), periodo_.conta);
    if (FAILED(hr)) {
        doc_->TrataErro(hr, kErroManual, kComponente, kFonte, __LINE__);
    }
    Recarrega();
    emit Alterado();
    if (SUCCEEDED(hr)) {
        Informa(
            QStringLiteral("Conciliação manual nº %1 registrada: %2 lançamento(s) do extrato "
                           "e %3 da tesouraria.")
                .arg(NumeroAtual(extratos_->Lista(), tesouraria_->Lista(), copias, periodo_.conta))
                .arg(copias.extratos.size())
                .arg(copias.tesouraria.size()));
    }
}

ITreasury* PainelTesouraria::Tesouraria(bool informar) {
    // Returns the cached server when there is one. After a failure, silent callers get null with
    // no new attempt; a caller passing informar tries again and reports.
    if (servidorTesouraria_ || (tesourariaFalhou_ && !informar)) {
        return servidorTesouraria_.get();
    }
    const HRESULT hr = CriaEInicializa(servidorTesouraria_, [this](ITreasury& t) {
        return t.Inicializa(doc_->Empresa(), doc_->Usuario(), doc_->Sessao());
    });
    tesourariaFalhou_ = FAILED(hr);
    if (FAILED(hr) && informar) {
        doc_->TrataErro(hr, kErroTesouraria, kComponente, kFonte, __LINE__);
    }
    return servidorTesouraria_.get();
}

QString PainelTesouraria::Descricao(const tagREG_TESOURARIA_CONCILIACAO& t) {
    std::string complemento;
    // Asked silently: without the treasury server the description only goes without its
    // complement.
    if (ITreasury* servidor = Tesouraria(false)) {
        tagREG_TESOURARIA_CONCILIACAO lido{};
        servidor->BuscaComplementoLancamento(t.lPosicaoReg, MesAnoDaData(t.iDataLancamento), &lido,
                                             &complemento);
    }
    // Only the complement's first line, up to '\n', is used.
    const QString linha = QString::fromStdString(complemento.substr(0, complemento.find('\n')));
    // A nonblank complement line wins. Without a history pointer, that line, possibly empty, is
    // all there is.
    if (!linha.trimmed().isEmpty() || t.iPonteiroHistorico == 0) {
        return linha.trimmed();
    }
    if (!historicosProntos_) {
        historicosProntos_ =
            historicos_.Inicializa(doc_->Empresa(), doc_->Usuario(), doc_->Sessao()) >= 0;
    }
    REG_HISTORICO historico{};
    // A history that cannot be opened or read gives an empty description.
    if (!historicosProntos_ || historicos_.Le(t.iPonteiroHistorico, historico) != 0) {
        return QString();
    }
    return QString::fromStdString(Cp1252ParaUtf8(std::string_view(
        historico.cDescricao, strnlen(historico.cDescricao, sizeof historico.cDescricao))));
}

void PainelTesouraria::DesfazConciliacao() {
    // A set, so a reconciliation selected on both sides, or through several entries, counts once.
    std::set<uint32_t> numeros;
    const GrupoEscolhido escolhido = Escolhido();
    for (const tagREGEXT_BANPS& e : escolhido.extratos) {
        if (ExtratoConciliado(e) && e.lNumeroConciliacao != 0) {
            numeros.insert(e.lNumeroConciliacao);
        }
    }
    for (const tagREG_TESOURARIA_CONCILIACAO& t : escolhido.tesouraria) {
        if (TesourariaConciliada(t, periodo_.conta) && NumeroConciliacao(t, periodo_.conta) != 0) {
            numeros.insert(NumeroConciliacao(t, periodo_.conta));
        }
    }
    if (numeros.empty()) {
        MostraAviso(QStringLiteral(
            "Selecione um lançamento conciliado para desfazer a conciliação a que ele pertence."));
        return;
    }
    const bool uma = numeros.size() == 1;
    const QString pergunta =
        QStringLiteral(
            "Desfazer %1 nº %2?\nTodos os lançamentos %3, no extrato e na tesouraria, "
            "voltam a ficar em aberto.")
            .arg(uma ? QStringLiteral("a conciliação") : QStringLiteral("as conciliações"),
                 Numeros(numeros), uma ? QStringLiteral("dela") : QStringLiteral("delas"));
    if (MostraCaixa(pergunta.toStdString(), kTituloMensagens, MB_YESNO | MB_ICONQUESTION, true) !=
        IDYES) {
        return;
    }
    ITQCL_Extrato* extrato = Extrato();
    // The treasury server is sought only when the store is there; Tesouraria(true) reports a
    // failure to open it.
    ITreasury* tesouraria = extrato == nullptr ? nullptr : Tesouraria(true);
    if (tesouraria == nullptr) {
        return;
    }
    CursorEspera espera;
    tagARRAY_CONCILIACAO todos;
    // The whole account is fetched, not just the period, because members of a reconciliation can
    // lie outside the shown period.
    HRESULT hr = BuscaContaInteira(*extrato, periodo_.filial, periodo_.conta, &todos);
    if (FAILED(hr)) {
        doc_->TrataErro(hr, kErroBusca, kComponente, kFonte, __LINE__);
        return;
    }
    int extratos = 0;
    int daTesouraria = 0;
    for (uint32_t numero : numeros) {
        const GrupoEscolhido membros = MembrosDaConciliacao(todos, periodo_.conta, numero);
        bool naTesouraria = false;
        // Works number by number and stops at the first failure, reporting the error code of the
        // side that failed.
        hr = ReabreConciliacao(*extrato, *tesouraria, membros, periodo_.conta, doc_->Sessao(),
                               &naTesouraria);
        if (FAILED(hr)) {
            doc_->TrataErro(hr, naTesouraria ? kErroReabreTesouraria : kErroReabreExtrato,
                            kComponente, kFonte, __LINE__);
            break;
        }
        // Counts only the reconciliations that were fully reopened.
        extratos += static_cast<int>(membros.extratos.size());
        daTesouraria += static_cast<int>(membros.tesouraria.size());
    }
    // Reloaded even after a failure, so whatever was reopened shows on screen.
    Recarrega();
    emit Alterado();
    if (SUCCEEDED(hr)) {
        Informa(QStringLiteral("Conciliação nº %1 desfeita: %2 lançamento(s) do extrato e %3 da "
                               "tesouraria voltaram a ficar em aberto.")
                    .arg(Numeros(numeros))
                    .arg(extratos)
                    .arg(daTesouraria));
    }
}
