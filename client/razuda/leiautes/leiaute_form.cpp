/*
 * Shows the layout page and the "Complementos" page on two tabs above a footer holding the mode
 * label, OK and Cancelar, and keeps in posicao_ the store position of the layout being edited (0
 * for a new one). Grava checks the name and the counts, refuses a name that another layout holds,
 * writes the name record, emits LeiauteGravado and then writes the fields. NovoLeiaute,
 * MostraLeiaute and Habilita reset or fill both pages and set the mode text, and the first two
 * also set the document's inclusion flag. Key handling sends Enter and Escape to the buttons or to
 * the save, and wraps Tab focus between the buttons and the tabs.
 */
#include "client/razuda/leiautes/leiaute_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/comum/campo_inteiro.h"
#include "client/razuda/comum/cursor_espera.h"
#include "client/razuda/leiautes/campos_leiaute.h"
#include "client/razuda/leiautes/leiaute_complementos.h"
#include "client/razuda/leiautes/leiaute_pagina.h"
#include "client/razuda/sessao/documento.h"

namespace {

constexpr const char* kFonte = "LeiauteForm";
constexpr const char* kInclusao = "Inclusão";
constexpr const char* kConsultaAlteracao = "Consulta/Alteração";
constexpr int kAbaLeiaute = 0;
constexpr int kAbaComplementos = 1;
// The counts are cast to uint16_t in Grava, so 65535 is the largest one accepted; 70000 would
// otherwise wrap round to 4464.
constexpr int64_t kMaiorContagem = 65535;

constexpr uint32_t kNomeVazio = 5813;
constexpr uint32_t kCabecalhoGrande = 5814;
constexpr uint32_t kRodapeGrande = 5815;
constexpr uint32_t kCabecalhoNegativo = 5816;
constexpr uint32_t kRodapeNegativo = 5817;

constexpr uint32_t kErroGravaNome = 203068;

}  // namespace

CLeiauteForm::CLeiauteForm(CRAZUDADoc* documento, QWidget* pai)
    : QWidget(pai),
      doc_(documento),
      abas_(new QTabWidget(this)),
      leiaute_(new CLeiauteDlg(documento, abas_)),
      complementos_(new CTraillerDlg(abas_)),
      modo_(new QLabel(this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)),
      cancelar_(new QPushButton(QStringLiteral("Cancelar"), this)) {
    abas_->addTab(leiaute_, QStringLiteral("Leiaute"));
    abas_->addTab(complementos_, QStringLiteral("Complementos"));
    abas_->setObjectName(QStringLiteral("abas"));
    modo_->setObjectName(QStringLiteral("modoLeiaute"));
    ok_->setObjectName(QStringLiteral("ok"));
    cancelar_->setObjectName(QStringLiteral("cancelar"));
    QFont negrito = modo_->font();
    negrito.setBold(true);
    modo_->setFont(negrito);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(modo_);
    rodape->addStretch(1);
    rodape->addWidget(ok_);
    rodape->addWidget(cancelar_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(abas_, 1);
    layout->addLayout(rodape);

    // The filters let eventFilter move Tab and Shift+Tab from these buttons onto the other tab.
    ok_->installEventFilter(this);
    cancelar_->installEventFilter(this);
    connect(ok_, &QPushButton::clicked, this, &CLeiauteForm::Grava);
    connect(cancelar_, &QPushButton::clicked, this, &CLeiauteForm::Cancelar);
    // A layout found by "Procurar..." is offered to the list first, which shows it by selecting
    // its row; only when no handler reports it shown is it shown here directly.
    connect(leiaute_, &CLeiauteDlg::LeiauteEncontrado, this, [this](const _REGEXTNOMEPS& l) {
        bool mostrado = false;
        emit PosicaoPedida(static_cast<int32_t>(l.Posicao), &mostrado);
        if (!mostrado) {
            MostraLeiaute(l);
        }
    });

    // The form starts ready for a new layout.
    NovoLeiaute();
}

CLeiauteForm::~CLeiauteForm() = default;

void CLeiauteForm::SetModo(const QString& modo) {
    modo_->setText(modo);
}

void CLeiauteForm::NovoLeiaute() {
    // Position 0 marks the form as creating a layout, which Grava's name check and save rely on.
    posicao_ = 0;
    leiaute_->Novo();
    complementos_->Limpa();
    abas_->setCurrentIndex(kAbaLeiaute);
    SetModo(QString::fromUtf8(kInclusao));
    // The document's inclusion flag follows the mode; the tests read it through EmInclusao.
    doc_->Selecao().SetLeiauteEmInclusao(true);
}

void CLeiauteForm::Limpa() {
    leiaute_->Limpa();
    complementos_->Limpa();
}

void CLeiauteForm::Habilita(bool habilitado) {
    // Disabling repeats NovoLeiaute's resets but clears the mode text instead of showing
    // "Inclusão", and leaves the document's flag alone.
    if (!habilitado) {
        posicao_ = 0;
        leiaute_->Novo();
        complementos_->Limpa();
        abas_->setCurrentIndex(kAbaLeiaute);
        modo_->clear();
    }
    abas_->setEnabled(habilitado);
    ok_->setEnabled(habilitado);
}

bool CLeiauteForm::MostraLeiaute(const _REGEXTNOMEPS& leiaute) {
    // When the page cannot show the layout, the form falls back to a new one, so posicao_ never
    // points at a layout that is not shown.
    if (!leiaute_->Mostra(leiaute)) {
        NovoLeiaute();
        return false;
    }
    // The position is kept only once the page has shown the layout.
    posicao_ = static_cast<int32_t>(leiaute.Posicao);
    complementos_->Mostra(leiaute.iLinhasIniDesc, leiaute.iLinhasFinDesc);
    SetModo(QString::fromUtf8(kConsultaAlteracao));
    doc_->Selecao().SetLeiauteEmInclusao(false);
    return true;
}

bool CLeiauteForm::ConfereEntradas() {
    // Each refusal shows the numbered message, switches to the tab holding the field at fault and
    // focuses it, so every check is a single return.
    const auto recusa = [this](uint32_t mensagem, int aba, QWidget* campo) {
        MostraMensagemCL(mensagem);
        abas_->setCurrentIndex(aba);
        campo->setFocus();
        return false;
    };
    // A name of blanks only counts as empty.
    if (leiaute_->Nome().trimmed().isEmpty()) {
        return recusa(kNomeVazio, kAbaLeiaute, leiaute_->EditNome());
    }
    const int64_t cabecalho = complementos_->Cabecalho();
    const int64_t rodape = complementos_->Rodape();
    // The checks run in a fixed order (header then footer, negative then too large) and the first
    // failure stops them, so one click shows one message.
    if (cabecalho < 0) {
        return recusa(kCabecalhoNegativo, kAbaComplementos, complementos_->EditCabecalho());
    }
    if (cabecalho > kMaiorContagem) {
        return recusa(kCabecalhoGrande, kAbaComplementos, complementos_->EditCabecalho());
    }
    if (rodape < 0) {
        return recusa(kRodapeNegativo, kAbaComplementos, complementos_->EditRodape());
    }
    if (rodape > kMaiorContagem) {
        return recusa(kRodapeGrande, kAbaComplementos, complementos_->EditRodape());
    }
    return true;
}

bool CLeiauteForm::Grava() {
    // The wait cursor is held until Grava returns, whichever path it takes.
    CursorEspera espera;
    if (!ConfereEntradas()) {
        return false;
    }
    ITQCL_ImportacaoCBN* leiautes = doc_->Leiautes();
    // With no store connection the save is reported as a disconnection and nothing is written.
    if (!leiautes) {
        doc_->TrataErro(RPC_E_DISCONNECTED, kErroGravaNome, kComponenteLeiautes, kFonte, __LINE__);
        return false;
    }
    const QString nome = leiaute_->Nome().trimmed();
    // The store answers a new layout named as an existing one with that layout, and its fields
    // would be appended to it: a name taken by another layout is refused here.
    int32_t existente = 0;
    _REGEXTNOMEPS outro{};
    if (HRESULT hr = leiautes->ExisteLayout(nome.toStdString(), &existente, &outro); FAILED(hr)) {
        doc_->TrataErro(hr, kErroExisteLayout, kComponenteExisteLayout, kFonte, __LINE__);
        return false;
    }
    // A match at posicao_ is the layout being edited: editing position 5 with the store answering
    // 5 is allowed, answering 9 is refused; a new layout (posicao_ 0) is refused on any match.
    if (existente != 0 && existente != posicao_) {
        MostraAviso(QStringLiteral("Já existe um leiaute com o nome \"%1\". Informe outro nome.")
                        .arg(QString::fromStdString(NomeLeiaute(outro))));
        abas_->setCurrentIndex(kAbaLeiaute);
        leiaute_->EditNome()->setFocus();
        return false;
    }

    // A reference to the page's list of stored field positions, which is also passed to
    // GravaCamposLeiaute; the name record takes its first element, or 0 when none is stored yet.
    std::vector<int32_t>& posicoes = leiaute_->PosicoesArmazenadas();
    _REGEXTNOMEPS registro =
        MontaLeiaute(nome.toStdString(), posicoes.empty() ? 0 : posicoes.front(),
                     static_cast<uint16_t>(complementos_->Cabecalho()),
                     static_cast<uint16_t>(complementos_->Rodape()),
                     static_cast<uint32_t>(posicao_), static_cast<uint8_t>(leiaute_->Separador()));
    int32_t gravado = 0;
    HRESULT hr = leiautes->GravaNomeLeiaute(posicao_, registro, &gravado);
    // A success that returns no positive position is treated as a failure.
    if (SUCCEEDED(hr) && gravado <= 0) {
        hr = E_UNEXPECTED;
    }
    if (FAILED(hr)) {
        doc_->TrataErro(hr, kErroGravaNome, kComponenteLeiautes, kFonte, __LINE__);
        return false;
    }
    // From here on the layout exists: a failure below leaves the form editing it, so that OK
    // again finishes the save without creating it twice.
    posicao_ = gravado;
    // The emitted record carries the position the store gave, so the list can show the saved
    // layout.
    registro.Posicao = static_cast<uint32_t>(gravado);
    emit LeiauteGravado(registro);
    SetModo(QString::fromUtf8(kConsultaAlteracao));
    uint32_t codigo = 0;
    hr = GravaCamposLeiaute(*leiautes, gravado, leiaute_->Campos().Linhas(), posicoes, &codigo);
    if (FAILED(hr)) {
        // The layout now exists, so the inclusion flag is turned off; the form keeps posicao_ and
        // the "Consulta/Alteração" mode for a second OK.
        doc_->Selecao().SetLeiauteEmInclusao(false);
        doc_->TrataErro(hr, codigo, kComponenteLeiautes, kFonte, __LINE__);
        return false;
    }
    // Only a complete save empties the form for the next layout.
    NovoLeiaute();
    return true;
}

void CLeiauteForm::Cancelar() {
    // The top-level window is closed only when the form sits inside one; a form that is its own
    // window is left open.
    if (QWidget* janela = window(); janela != this) {
        janela->close();
    }
}

void CLeiauteForm::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter clicks a focused button; otherwise, when the document's TestarEnter holds,
            // focus moves on, and failing both the layout is saved while OK is enabled.
            if (auto* botao = qobject_cast<QPushButton*>(QApplication::focusWidget())) {
                botao->click();
            } else if (doc_->TestarEnter()) {
                focusNextChild();
            } else if (ok_->isEnabled()) {
                Grava();
            }
            return;
        case Qt::Key_Escape:
            Cancelar();
            return;
        default:
            QWidget::keyPressEvent(evento);
    }
}

bool CLeiauteForm::eventFilter(QObject* objeto, QEvent* evento) {
    // The wrapping applies only while the form is enabled.
    if (evento->type() == QEvent::KeyPress && abas_->isEnabled()) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool shift = tecla->modifiers() & Qt::ShiftModifier;
        const bool tab = tecla->key() == Qt::Key_Tab && !shift;
        const bool voltar =
            tecla->key() == Qt::Key_Backtab || (tecla->key() == Qt::Key_Tab && shift);
        // Tab from Cancelar wraps to the name on the first tab and Shift+Tab from OK goes back to
        // the footer count on the second; returning true consumes the key.
        if (objeto == cancelar_ && tab) {
            abas_->setCurrentIndex(kAbaLeiaute);
            leiaute_->EditNome()->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (objeto == ok_ && voltar) {
            abas_->setCurrentIndex(kAbaComplementos);
            complementos_->EditRodape()->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
