/*
 * Builds the dialog that collects the branch, bank account, period and options of a one-account
 * report, plus three helpers that the customer-reconciliation dialog reuses: the period check, the
 * starting period and the Enter-advances rule. The constructor creates only the widgets the chosen
 * report kind needs, fills them from the document's current branch, account and period, and
 * refreshes the two description labels. Those labels are refreshed again each time the branch or
 * account field finishes editing. OK and Enter both reach accept, which first lets AvancaComEnter
 * move the focus and only then runs Valida. Pedido reads the widgets after the dialog is accepted;
 * option fields whose widgets were never created keep the struct's defaults.
 */
#include "client/razuda/relatorios/dialogo_concilia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/comum/campos.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/dates.h"

namespace {

// Message numbers shown through MostraMensagemCL by Valida and PeriodoDoRelatorioValido. Unlike
// the two period messages declared in the header, they are visible only in this file.
constexpr uint32_t kFilialInvalida = 507;
constexpr uint32_t kContaVazia = 522;
constexpr uint32_t kContaInvalida = 506;
constexpr uint32_t kInicioAposFim = 5839;

// Gives the label a minimum width of 52 average characters of its own font, so the description
// column has room before any text is set.
QLabel* Descricao(QWidget* pai) {
    auto* rotulo = new QLabel(pai);
    rotulo->setMinimumWidth(rotulo->fontMetrics().averageCharWidth() * 52);
    return rotulo;
}

// Conciliacao breaks out of the switch and shares the final return, so any value not listed also
// gets the reconciliation title.
QString Titulo(RelatorioDaConta relatorio) {
    switch (relatorio) {
        case RelatorioDaConta::Extrato:
            return QStringLiteral("Relatório do Extrato Bancário");
        case RelatorioDaConta::Tesouraria:
            return QStringLiteral("Pendências de Tesouraria e Extrato");
        case RelatorioDaConta::Conciliacao:
            break;
    }
    return QStringLiteral("Conciliação Bancária");
}

// Selecting all the text after focusing lets the user's next keystroke replace the rejected value
// instead of appending to it.
void Foca(QLineEdit* campo) {
    campo->setFocus();
    campo->selectAll();
}

}  // namespace

// Checks run in a fixed order (start, then end, then their order), and only the first failure is
// reported. A date of 0 counts as no date. Example: a valid start and an end of 0 give
// kDataFinalInvalidaRelatorio with the focus on the end field; the order is compared only after
// both dates lie inside the company period.
bool PeriodoDoRelatorioValido(CRAZUDADoc* doc, CampoData* inicio, CampoData* fim) {
    const uint16_t primeiro = doc->InicioEmpresa();
    const uint16_t ultimo = doc->FimEmpresa();
    const uint16_t de = inicio->Data();
    const uint16_t ate = fim->Data();
    // A null field means no error; the first member is the message number to show.
    std::pair<uint32_t, CampoData*> erro{0, nullptr};
    if (de == 0 || !DataNoPeriodo(de, primeiro, ultimo)) {
        erro = {kDataInicialInvalidaRelatorio, inicio};
    } else if (ate == 0 || !DataNoPeriodo(ate, primeiro, ultimo)) {
        erro = {kDataFinalInvalidaRelatorio, fim};
    } else if (DataAntes(ate, de)) {
        erro = {kInicioAposFim, inicio};
    }
    if (erro.second != nullptr) {
        MostraMensagemCL(erro.first);
        Foca(erro.second);
    }
    return erro.second == nullptr;
}

// The current period is taken only as a whole: both ends must be nonzero and inside the company
// period. Otherwise both fields get the company period, so a start from one range is never paired
// with an end from the other.
void PeriodoInicialDoRelatorio(CRAZUDADoc* doc, CampoData* inicio, CampoData* fim) {
    const bool atual = doc->InicioAtual() != 0 && doc->FimAtual() != 0 &&
                       DataNoPeriodo(doc->InicioAtual(), doc->InicioEmpresa(), doc->FimEmpresa()) &&
                       DataNoPeriodo(doc->FimAtual(), doc->InicioEmpresa(), doc->FimEmpresa());
    inicio->SetData(atual ? doc->InicioAtual() : doc->InicioEmpresa());
    fim->SetData(atual ? doc->FimAtual() : doc->FimEmpresa());
}

// Returns true whenever the setting is on and the focus is on some widget other than ok, even when
// there is no enabled next widget and the focus stays put. The caller treats true as "Enter
// consumed" and does not validate.
bool AvancaComEnter(CRAZUDADoc* doc, QDialog* dialogo, QPushButton* ok) {
    QWidget* foco = dialogo->focusWidget();
    if (!doc->TestarEnter() || foco == nullptr || foco == ok) {
        return false;
    }
    QWidget* proximo = foco->nextInFocusChain();
    if (proximo != nullptr && proximo->isEnabled()) {
        proximo->setFocus(Qt::TabFocusReason);
    }
    return true;
}

CConciliaDlg::CConciliaDlg(CRAZUDADoc* documento, RelatorioDaConta relatorio, QWidget* pai)
    : QDialog(pai),
      doc_(documento),
      filial_(new CampoFilial(documento, this)),
      nomeFilial_(Descricao(this)),
      conta_(new CampoConta(documento, CampoConta::Tipos::Analiticas, this)),
      descricaoConta_(Descricao(this)),
      inicio_(new CampoData(this)),
      fim_(new CampoData(this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)) {
    setWindowTitle(Titulo(relatorio));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // Each date field is told which message to show when it is left holding an invalid date; these
    // are the same numbers the final period check uses.
    inicio_->RecusaDataInvalidaAoSair(kDataInicialInvalidaRelatorio);
    fim_->RecusaDataInvalidaAoSair(kDataFinalInvalidaRelatorio);
    // As the default button, OK receives Enter pressed in any field, which routes that key through
    // accept and so through AvancaComEnter.
    ok_->setDefault(true);

    auto* grade = new QGridLayout;
    grade->addWidget(RotuloCampo(QStringLiteral("Filial:"), this), 0, 0);
    grade->addWidget(filial_, 0, 1);
    grade->addWidget(nomeFilial_, 0, 2);
    grade->addWidget(RotuloCampo(QStringLiteral("Conta:"), this), 1, 0);
    grade->addWidget(conta_, 1, 1);
    grade->addWidget(descricaoConta_, 1, 2);
    grade->addWidget(RotuloCampo(QStringLiteral("Data Inicial:"), this), 2, 0);
    grade->addWidget(inicio_, 2, 1, Qt::AlignLeft);
    grade->addWidget(RotuloCampo(QStringLiteral("Data Final:"), this), 3, 0);
    grade->addWidget(fim_, 3, 1, Qt::AlignLeft);
    grade->setColumnStretch(2, 1);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(grade);
    // The total check box exists only for Conciliacao and Tesouraria. For Extrato the pointer
    // stays null and Pedido reports totalizacao false, not the struct's default of true.
    if (relatorio != RelatorioDaConta::Extrato) {
        totalizacao_ = new QCheckBox(QStringLiteral("Imprimir Totalização"), this);
        totalizacao_->setChecked(true);
        totalizacao_->setObjectName(QStringLiteral("totalizacao"));
        grade->addWidget(totalizacao_, 4, 1, 1, 2);
    }
    // The combo box and the four check boxes are created together and only here, which is why
    // Pedido tests situacao_ alone before reading all five.
    if (relatorio == RelatorioDaConta::Tesouraria) {
        auto* opcoes = new QGroupBox(QStringLiteral("Opções"), this);
        auto* linhas = new QGridLayout(opcoes);
        situacao_ = new QComboBox(opcoes);
        situacao_->addItems({QStringLiteral("Todos os lançamentos"), QStringLiteral("Conciliados"),
                             QStringLiteral("Pendentes")});
        somenteResumo_ = new QCheckBox(QStringLiteral("Somente o resumo do período"), opcoes);
        resumoSimplificado_ =
            new QCheckBox(QStringLiteral("Resumo simplificado (sem cheques e diferenças)"), opcoes);
        conciliacoesPosteriores_ = new QCheckBox(
            QStringLiteral("Considerar as conciliações feitas depois do período"), opcoes);
        extratosPosteriores_ = new QCheckBox(
            QStringLiteral("Considerar os lançamentos do extrato posteriores ao período"), opcoes);
        conciliacoesPosteriores_->setChecked(true);
        extratosPosteriores_->setChecked(true);
        linhas->addWidget(RotuloCampo(QStringLiteral("Situação:"), opcoes), 0, 0);
        linhas->addWidget(situacao_, 0, 1, Qt::AlignLeft);
        // The check boxes start at row 1, under Situação, and each spans both columns of the
        // group.
        int linha = 1;
        for (QCheckBox* caixa : {somenteResumo_, resumoSimplificado_, conciliacoesPosteriores_,
                                 extratosPosteriores_}) {
            linhas->addWidget(caixa, linha++, 0, 1, 2);
        }
        linhas->setColumnStretch(1, 1);
        principal->addWidget(opcoes);
    }

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(cancelar);
    principal->addLayout(botoes);
    // The dialog takes the layout's size hint and cannot be resized; it grows or shrinks when the
    // label texts change.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    // The object names let the widgets be looked up by name.
    const std::pair<QWidget*, const char*> nomes[] = {
        {filial_, "filial"}, {nomeFilial_, "nomeFilial"},
        {conta_, "conta"},   {descricaoConta_, "descricaoConta"},
        {inicio_, "inicio"}, {fim_, "fim"},
        {ok_, "ok"},         {cancelar, "cancelar"}};
    for (const auto& [campo, nome] : nomes) {
        campo->setObjectName(QString::fromLatin1(nome));
    }

    // editingFinished fires when the focus leaves a field or Return is pressed, so each
    // description label follows what was typed.
    connect(filial_, &QLineEdit::editingFinished, this, &CConciliaDlg::FilialDeixada);
    connect(conta_, &QLineEdit::editingFinished, this, &CConciliaDlg::ContaDeixada);
    connect(ok_, &QPushButton::clicked, this, &CConciliaDlg::accept);
    connect(cancelar, &QPushButton::clicked, this, &CConciliaDlg::reject);

    // Setting the text from code does not emit editingFinished, so the two refresh slots are
    // called explicitly once the fields are filled.
    filial_->SetFilial(doc_->FilialAtual());
    conta_->SetConta(doc_->ContaAtual());
    PeriodoInicialDoRelatorio(doc_, inicio_, fim_);
    FilialDeixada();
    ContaDeixada();
}

void CConciliaDlg::FilialDeixada() {
    nomeFilial_->setText(filial_->Nome(filial_->Filial()));
}

// An account value of 0 clears the label. Otherwise SetConta rewrites the field from that value,
// and the label is built from the rewritten text plus the account's description.
void CConciliaDlg::ContaDeixada() {
    const uint16_t conta = conta_->Conta();
    if (conta == 0) {
        descricaoConta_->clear();
        return;
    }
    conta_->SetConta(conta);
    descricaoConta_->setText(conta_->text() + QStringLiteral(" - ") + conta_->Descricao(conta));
}

// Checks the branch (by its name being empty), then an empty account field, then an account text
// that yields no account, and only after these the period, which shows its own message. Only the
// first failure is shown, and the focus goes to that field.
bool CConciliaDlg::Valida() {
    std::pair<uint32_t, QLineEdit*> erro{0, nullptr};
    if (filial_->Nome(filial_->Filial()).isEmpty()) {
        erro = {kFilialInvalida, filial_};
    } else if (conta_->text().trimmed().isEmpty()) {
        erro = {kContaVazia, conta_};
    } else if (conta_->Conta() == 0) {
        erro = {kContaInvalida, conta_};
    }
    if (erro.second != nullptr) {
        MostraMensagemCL(erro.first);
        Foca(erro.second);
        return false;
    }
    return PeriodoDoRelatorioValido(doc_, inicio_, fim_);
}

// Runs for OK clicks and for Enter on the default button. AvancaComEnter comes first, so Enter in
// a field moves the focus on without validating; the dialog closes only when Valida passes.
void CConciliaDlg::accept() {
    if (AvancaComEnter(doc_, this, ok_) || !Valida()) {
        return;
    }
    QDialog::accept();
}

// Meant to be read after the dialog is accepted. Without the treasury widgets the option fields
// keep their defaults (situacao 0, both "posteriores" true). The combo box index 0, 1 or 2 becomes
// situacao as it is.
PedidoRelatorioConta CConciliaDlg::Pedido() const {
    PedidoRelatorioConta p;
    p.filial = filial_->Filial();
    p.conta = conta_->Conta();
    p.inicio = inicio_->Data();
    p.fim = fim_->Data();
    p.totalizacao = totalizacao_ != nullptr && totalizacao_->isChecked();
    if (situacao_ != nullptr) {
        p.situacao = static_cast<uint8_t>(situacao_->currentIndex());
        p.somenteResumo = somenteResumo_->isChecked();
        p.resumoSimplificado = resumoSimplificado_->isChecked();
        p.conciliacoesPosteriores = conciliacoesPosteriores_->isChecked();
        p.extratosPosteriores = extratosPosteriores_->isChecked();
    }
    return p;
}
