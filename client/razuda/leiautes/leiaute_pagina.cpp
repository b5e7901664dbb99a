/*
 * Builds the layout form's page: a header with name and kind, the field grid over campos_, and a
 * row of inputs with Adicionar, Alterar and Remover. Mostra reads a layout's fields from the
 * document's store into campos_ and keeps their record positions in posicoes_; Novo and Limpa
 * reset the page. Each button has campos_ judge the inputs, asks for confirmation when the
 * judgement requires it, applies the change to campos_, then refreshes the grid and resets the
 * inputs. When focus leaves the name, order or size input, checks run: the name is looked up among
 * the other layouts, a typed order loads its row, and size 0 is refused.
 */
#include "client/razuda/leiautes/leiaute_pagina.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/comum/campo_inteiro.h"
#include "client/razuda/leiautes/grade_campos_leiaute.h"
#include "client/razuda/sessao/documento.h"

namespace {

constexpr const char* kFonte = "LeiauteDlg";
constexpr int kTamanhoNome = 30;
constexpr int kDigitosOrdem = 3;
// Rows of the field grid always in sight.
constexpr int kLinhasVisiveis = 5;
constexpr int kMaiorTamanho = 255;

constexpr uint32_t kErroQuantidadeCampos = 203025;
constexpr uint32_t kErroPonteirosCampos = 203017;
constexpr uint32_t kErroRegistrosCampos = 203033;

// The index in this list is the layout kind: Mostra selects it from cSeparador and Separador()
// returns it, so the order of the entries matters.
const char* const kSeparadores[] = {"Tamanho", ",", ";", ":", "|", "-", "OFC/OFX", "Febraban-240"};
constexpr int kQuantidadeSeparadores = static_cast<int>(std::size(kSeparadores));

constexpr const char* kTituloInsercao = "Ordem de Campo já Existe";
constexpr const char* kTextoInsercao =
    "Esta ordem de campo já está sendo utilizada. Ao confirmar a adição \no sistema incrementará "
    "em 1 toda a sequência da lista. Confirma?";
constexpr const char* kTituloSubstituicao = "Campo já existe";
constexpr const char* kTextoSubstituicao =
    "Esta ordem de campo já está sendo utilizada. \nDeseja realmente substituí-la?";
constexpr const char* kTituloRemocao = "Vuziviz Conciliação";
constexpr const char* kTamanhoZero = "O tamanho do campo deve ser maior que zero.";

bool Pergunta(const QString& texto, const char* titulo) {
    return MostraCaixa(texto.toStdString(), titulo, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

QLabel* Rotulo(const char* texto, QWidget* campo, QWidget* pai) {
    auto* rotulo = new QLabel(QString::fromUtf8(texto), pai);
    rotulo->setBuddy(campo);
    return rotulo;
}

// The focus left for another control of the window, not for a message box or another window.
bool SaidaPropria(QEvent* evento) {
    if (evento->type() != QEvent::FocusOut) {
        return false;
    }
    const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
    // Popup focus changes (a combo list opening) and active-window changes (a message box or
    // another window) are excluded, so the handlers' own warnings do not run the checks again.
    return razao != Qt::PopupFocusReason && razao != Qt::ActiveWindowFocusReason;
}

}  // namespace

// grade_ receives the address of campos_, which the header declares before the widgets, so campos_
// already exists when the grid is built.
CLeiauteDlg::CLeiauteDlg(CRAZUDADoc* documento, QWidget* pai)
    : QWidget(pai),
      doc_(documento),
      nome_(new QLineEdit(this)),
      separador_(new QComboBox(this)),
      grade_(new CLeiauteDlgGrid(&campos_, this)),
      ordem_(new CampoInteiro(this, kDigitosOrdem)),
      tipo_(new QComboBox(this)),
      tamanho_(new CampoInteiro(this, kDigitosOrdem, kMaiorTamanho)),
      adicionar_(new QPushButton(QStringLiteral("&Adicionar"), this)),
      alterar_(new QPushButton(QStringLiteral("A&lterar"), this)),
      remover_(new QPushButton(QStringLiteral("&Remover"), this)) {
    nome_->setObjectName(QStringLiteral("nomeLeiaute"));
    separador_->setObjectName(QStringLiteral("separador"));
    grade_->setObjectName(QStringLiteral("gradeCampos"));
    ordem_->setObjectName(QStringLiteral("ordemCampo"));
    tipo_->setObjectName(QStringLiteral("nomeCampo"));
    tamanho_->setObjectName(QStringLiteral("tamanhoCampo"));
    adicionar_->setObjectName(QStringLiteral("adicionar"));
    alterar_->setObjectName(QStringLiteral("alterar"));
    remover_->setObjectName(QStringLiteral("remover"));

    nome_->setMaxLength(kTamanhoNome);
    for (const char* s : kSeparadores) {
        separador_->addItem(QString::fromUtf8(s));
    }
    std::vector<std::pair<QString, int>> tipos;
    for (int t = 0; t < kQuantidadeTipos; ++t) {
        tipos.emplace_back(QString::fromStdString(NomeTipoCampo(t)), t);
    }
    // The kinds are sorted by locale-aware name with their code as item data, so a combo index is
    // not a kind code. TipoEscolhido and EscolheTipo therefore go through the data.
    std::sort(tipos.begin(), tipos.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a.first, b.first) < 0;
    });
    for (const auto& [texto, codigo] : tipos) {
        tipo_->addItem(texto, codigo);
    }

    auto* cabecalho = new QGridLayout;
    cabecalho->addWidget(Rotulo("Nome do Leiaute:", nome_, this), 0, 0, Qt::AlignRight);
    cabecalho->addWidget(nome_, 0, 1);
    cabecalho->addWidget(Rotulo("Separador:", separador_, this), 0, 2, Qt::AlignRight);
    cabecalho->addWidget(separador_, 0, 3);
    cabecalho->setColumnStretch(1, 1);
    cabecalho->setColumnMinimumWidth(1, nome_->fontMetrics().averageCharWidth() * kTamanhoNome);

    auto* entradas = new QGridLayout;
    entradas->addWidget(Rotulo("Ordem do Campo:", ordem_, this), 0, 0, Qt::AlignRight);
    entradas->addWidget(ordem_, 0, 1, Qt::AlignLeft);
    entradas->addWidget(Rotulo("Nome do Campo:", tipo_, this), 0, 2, Qt::AlignRight);
    entradas->addWidget(tipo_, 0, 3);
    entradas->addWidget(Rotulo("Tamanho:", tamanho_, this), 0, 4, Qt::AlignRight);
    entradas->addWidget(tamanho_, 0, 5, Qt::AlignLeft);
    entradas->setColumnStretch(6, 1);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {adicionar_, alterar_, remover_}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    entradas->addLayout(botoes, 0, 7);

    // Five whole rows of fields stay in sight however small the pane.
    grade_->setMinimumHeight(grade_->horizontalHeader()->sizeHint().height() +
                             grade_->verticalHeader()->defaultSectionSize() * kLinhasVisiveis +
                             2 * grade_->frameWidth());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addWidget(grade_, 1);
    layout->addLayout(entradas);

    // eventFilter sends focus leaving these three inputs to SaiuDoNome, SaiuDaOrdem and
    // SaiuDoTamanho.
    for (QWidget* w : {static_cast<QWidget*>(nome_), static_cast<QWidget*>(ordem_),
                       static_cast<QWidget*>(tamanho_)}) {
        w->installEventFilter(this);
    }
    connect(separador_, &QComboBox::currentIndexChanged, this, &CLeiauteDlg::SeparadorEscolhido);
    connect(grade_, &CLeiauteDlgGrid::LinhaEscolhida, this, &CLeiauteDlg::MostraLinha);
    // The order input starts disabled and is disabled again each time focus leaves it; a click on
    // a grid row re-enables it.
    connect(grade_, &CLeiauteDlgGrid::LinhaClicada, this, [this] { ordem_->setEnabled(true); });
    connect(adicionar_, &QPushButton::clicked, this, &CLeiauteDlg::Adicionar);
    connect(alterar_, &QPushButton::clicked, this, &CLeiauteDlg::Alterar);
    connect(remover_, &QPushButton::clicked, this, &CLeiauteDlg::Remover);

    ordem_->setEnabled(false);
    Novo();
}

QString CLeiauteDlg::Nome() const {
    return nome_->text();
}

int CLeiauteDlg::Separador() const {
    // An empty selection (-1) reads as kind 0.
    return std::max(separador_->currentIndex(), 0);
}

bool CLeiauteDlg::BotaoDeCampo(const QWidget* w) const {
    return w == adicionar_ || w == alterar_ || w == remover_;
}

bool CLeiauteDlg::Mostra(const _REGEXTNOMEPS& leiaute) {
    std::vector<_REGEXTLAYFIXOPS> campos;
    // If the read fails, Novo empties the page, so the previous layout's fields never stay on
    // screen. nomeCarregado_ keeps the loaded name so that leaving the name edit unchanged does
    // not trigger a lookup.
    if (!CarregaCampos(static_cast<int32_t>(leiaute.Posicao), campos)) {
        Novo();
        return false;
    }
    nomeCarregado_ = QString::fromStdString(NomeLeiaute(leiaute));
    nome_->setText(nomeCarregado_);
    campos_.Carrega(campos);
    AtualizaGrade(-1);
    ResetaEntradas();
    // A stored kind beyond the list shows as 0.
    separador_->setCurrentIndex(leiaute.cSeparador < kQuantidadeSeparadores ? leiaute.cSeparador
                                                                            : 0);
    // Called directly because currentIndexChanged fires only when the index actually changes;
    // without this, the size input could keep the previous layout's state.
    SeparadorEscolhido(separador_->currentIndex());
    return true;
}

// Reads the count, then the record positions, then the records at those positions. posicoes_ is
// cleared first and set only after the last read succeeds, so any failure leaves no positions. A
// count of 0 succeeds with no fields.
bool CLeiauteDlg::CarregaCampos(int32_t leiaute, std::vector<_REGEXTLAYFIXOPS>& campos) {
    posicoes_.clear();
    ITQCL_ImportacaoCBN* leiautes = doc_->Leiautes();
    if (!leiautes) {
        return false;
    }
    uint16_t quantidade = 0;
    if (HRESULT hr = leiautes->BuscaQuantidadeCamposLayFixo(leiaute, &quantidade); FAILED(hr)) {
        doc_->TrataErro(hr, kErroQuantidadeCampos, kComponenteLeiautes, kFonte, __LINE__);
        return false;
    }
    if (quantidade == 0) {
        return true;
    }
    std::vector<int32_t> posicoes(quantidade);
    if (HRESULT hr = leiautes->BuscaApenasPonteirosLayFixo(leiaute, quantidade, posicoes.data());
        FAILED(hr)) {
        doc_->TrataErro(hr, kErroPonteirosCampos, kComponenteLeiautes, kFonte, __LINE__);
        return false;
    }
    campos.assign(quantidade, _REGEXTLAYFIXOPS{});
    if (HRESULT hr =
            leiautes->BuscaRegistrosLayFixo(leiaute, quantidade, posicoes.data(), campos.data());
        FAILED(hr)) {
        doc_->TrataErro(hr, kErroRegistrosCampos, kComponenteLeiautes, kFonte, __LINE__);
        campos.clear();
        return false;
    }
    posicoes_ = std::move(posicoes);
    return true;
}

// Unlike Limpa, this also clears the rows, the positions and the loaded name.
void CLeiauteDlg::Novo() {
    nomeCarregado_.clear();
    nome_->clear();
    campos_.Limpa();
    posicoes_.clear();
    AtualizaGrade(-1);
    ResetaEntradas();
    separador_->setCurrentIndex(0);
}

void CLeiauteDlg::Limpa() {
    nome_->clear();
    ResetaEntradas();
    separador_->setCurrentIndex(0);
}

void CLeiauteDlg::ResetaEntradas() {
    SetAlteracao(false);
    // The order input starts at the next order campos_ offers, and ordemTratada_ matches it, so
    // leaving the order untouched triggers no lookup.
    ordemTratada_ = campos_.ProximaOrdem();
    ordem_->SetNumero(ordemTratada_);
    tamanho_->SetNumero(1);
    EscolheTipo(kSemTipo);
    ordem_->setFocus();
}

void CLeiauteDlg::MostraLinha(int linha) {
    if (linha < 0 || linha >= campos_.Quantidade()) {
        return;
    }
    const LinhaCampoLeiaute& l = campos_.Linhas()[static_cast<size_t>(linha)];
    // ordemTratada_ follows the shown row so leaving its order unchanged does not look it up
    // again.
    ordemTratada_ = l.ordem;
    ordem_->SetNumero(l.ordem);
    tamanho_->SetNumero(l.campo.Tamanho);
    EscolheTipo(TipoDoCampo(l.campo));
    SetAlteracao(true);
}

void CLeiauteDlg::AtualizaGrade(int atual) {
    grade_->Atualiza();
    grade_->SetLinhaAtual(atual);
}

void CLeiauteDlg::SetAlteracao(bool alteracao) {
    alteracao_ = alteracao;
    alterar_->setEnabled(alteracao);
}

int CLeiauteDlg::TipoEscolhido() const {
    return tipo_->currentIndex() < 0 ? kSemTipo : tipo_->currentData().toInt();
}

void CLeiauteDlg::EscolheTipo(int tipo) {
    // findData gives -1 for a code with no item, which leaves the combo with no current item;
    // TipoEscolhido then returns kSemTipo.
    tipo_->setCurrentIndex(tipo_->findData(tipo));
}

void CLeiauteDlg::FocaEntrada(EntradaCampo entrada) {
    switch (entrada) {
        case EntradaCampo::Ordem:
            // The order input is disabled outside editing, so it is enabled before it takes focus.
            ordem_->setEnabled(true);
            ordem_->setFocus();
            ordem_->selectAll();
            break;
        case EntradaCampo::Tamanho:
            tamanho_->setFocus();
            tamanho_->selectAll();
            break;
        case EntradaCampo::Tipo:
            tipo_->setFocus();
            break;
    }
}

void CLeiauteDlg::Recusa(const AvaliacaoCampo& avaliacao) {
    MostraMensagemCL(avaliacao.mensagem);
    FocaEntrada(avaliacao.foco);
}

void CLeiauteDlg::Adicionar() {
    // campos_ judges the order, size and kind, and a.indice is where the new row goes. When
    // a.confirmar is set, the question warns that the following orders will shift by 1; declining
    // changes nothing and returns focus to the order. The inserted row becomes the grid's current
    // row.
    const AvaliacaoCampo a = campos_.AvaliaInclusao(
        static_cast<int>(ordem_->Numero()), static_cast<int>(tamanho_->Numero()), TipoEscolhido());
    if (!a.Aceita()) {
        Recusa(a);
        return;
    }
    if (a.confirmar && !Pergunta(QString::fromUtf8(kTextoInsercao), kTituloInsercao)) {
        FocaEntrada(EntradaCampo::Ordem);
        return;
    }
    AtualizaGrade(campos_.Insere(a.indice, a.campo));
    ResetaEntradas();
}

void CLeiauteDlg::Alterar() {
    // The grid's current row is the row being changed. Declining the replacement question leaves
    // every row as it was.
    const AvaliacaoCampo a = campos_.AvaliaAlteracao(static_cast<int>(ordem_->Numero()),
                                                     static_cast<int>(tamanho_->Numero()),
                                                     TipoEscolhido(), grade_->LinhaAtual());
    if (!a.Aceita()) {
        Recusa(a);
        return;
    }
    if (a.confirmar && !Pergunta(QString::fromUtf8(kTextoSubstituicao), kTituloSubstituicao)) {
        FocaEntrada(EntradaCampo::Ordem);
        return;
    }
    campos_.Substitui(a.indice, a.campo);
    AtualizaGrade(a.indice);
    ResetaEntradas();
}

void CLeiauteDlg::Remover() {
    // Needs a current grid row, and names its order in the question.
    const int linha = grade_->LinhaAtual();
    if (linha < 0) {
        return;
    }
    const int ordem = campos_.Linhas()[static_cast<size_t>(linha)].ordem;
    if (!Pergunta(QStringLiteral("Confirma a remoção da ordem nº %1?").arg(ordem),
                  kTituloRemocao)) {
        return;
    }
    campos_.Remove(linha);
    AtualizaGrade(-1);
    ResetaEntradas();
}

void CLeiauteDlg::SeparadorEscolhido(int separador) {
    // The size can be typed only for index 0 ("Tamanho") or for no selection.
    tamanho_->setEnabled(separador <= 0);
}

bool CLeiauteDlg::eventFilter(QObject* objeto, QEvent* evento) {
    if (SaidaPropria(evento)) {
        if (objeto == nome_) {
            SaiuDoNome();
        } else if (objeto == ordem_) {
            SaiuDaOrdem(QApplication::keyboardModifiers() & Qt::ShiftModifier);
        } else if (objeto == tamanho_) {
            SaiuDoTamanho();
        }
    }
    // The event is always passed on, so the inputs keep their own focus handling.
    return QWidget::eventFilter(objeto, evento);
}

void CLeiauteDlg::SaiuDoNome() {
    const QString nome = nome_->text().trimmed();
    ITQCL_ImportacaoCBN* leiautes = doc_->Leiautes();
    // No lookup for an empty name, for the name Mostra loaded (compared ignoring case), or without
    // a store.
    if (nome.isEmpty() || nome.compare(nomeCarregado_, Qt::CaseInsensitive) == 0 || !leiautes) {
        return;
    }
    int32_t posicao = 0;
    _REGEXTNOMEPS encontrado{};
    if (HRESULT hr = leiautes->ExisteLayout(nome.toStdString(), &posicao, &encontrado);
        FAILED(hr)) {
        doc_->TrataErro(hr, kErroExisteLayout, kComponenteExisteLayout, kFonte, __LINE__);
        return;
    }
    // A position of 0 means no layout has that name.
    if (posicao == 0) {
        return;
    }
    // The found record is emitted with its position filled in from posicao.
    encontrado.Posicao = static_cast<uint32_t>(posicao);
    emit LeiauteEncontrado(encontrado);
    separador_->setFocus();
}

void CLeiauteDlg::SaiuDaOrdem(bool shift) {
    // Disabled on every exit, so a new order can be typed only after a grid click or FocaEntrada.
    ordem_->setEnabled(false);
    const int64_t ordem = ordem_->Numero();
    // Nothing to do if the order is unchanged or a row is already being edited.
    if (ordem == ordemTratada_ || alteracao_) {
        return;
    }
    ordemTratada_ = ordem;
    const int linha = campos_.IndiceDaOrdem(static_cast<int>(ordem));
    // An order with no row starts a new field: size 1 and no kind.
    if (linha < 0) {
        tamanho_->SetNumero(1);
        EscolheTipo(kSemTipo);
        return;
    }
    grade_->SetLinhaAtual(linha);
    MostraLinha(linha);
    // Focus moves only when no mouse button is down, so a click on another control keeps its
    // target. With Shift held (Shift+Tab), focus goes back to the name; otherwise to the size when
    // it is enabled, else to the kind.
    if (QApplication::mouseButtons() == Qt::NoButton) {
        QWidget* destino = shift                   ? static_cast<QWidget*>(nome_)
                           : tamanho_->isEnabled() ? static_cast<QWidget*>(tamanho_)
                                                   : tipo_;
        destino->setFocus();
    }
}

void CLeiauteDlg::SaiuDoTamanho() {
    // An empty input and any non-zero size both pass.
    if (tamanho_->text().isEmpty() || tamanho_->Numero() != 0) {
        return;
    }
    MostraAviso(QString::fromUtf8(kTamanhoZero));
    tamanho_->SetNumero(1);
    // Focus is set on the next event-loop pass, once the focus change in progress has completed.
    QTimer::singleShot(0, tamanho_, [this] { tamanho_->setFocus(); });
}
