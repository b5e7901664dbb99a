/*
 * Edits the opening and closing balance of one account, branch and month of the bank statement.
 * Carrega fetches both balances from the document's statement interface whenever the branch,
 * account or month changes. OK validates that key and writes the two balances back. Verificar sums
 * the month's entries, credits minus debits, and shows opening plus that sum minus closing, so 0
 * means the balances agree with the entries. Editing either balance clears a difference already
 * shown.
 */
#include "client/razuda/extratos/dialogo_saldo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/comum/campos.h"
#include "client/razuda/sessao/documento.h"
#include "client/sessao/sessao_cliente.h"
#include "foundation/dates.h"
#include "foundation/money_text.h"

CSaldoExtrato::CSaldoExtrato(CRAZUDADoc* documento, uint16_t filial, uint16_t conta,
                             uint16_t mesAno, QWidget* pai)
    : QDialog(pai), doc_(documento) {
    setWindowTitle(QStringLiteral("Saldo do Extrato Bancário"));

    filial_ = new CampoFilial(doc_, this);
    nomeFilial_ = RotuloDiscreto(this, 48);
    conta_ = new CampoConta(doc_, CampoConta::Tipos::AnaliticasESinteticas, this);
    nomeConta_ = RotuloDiscreto(this, 48);
    mes_ = new CampoMes(this);
    inicial_ = new CampoValor(this, 2, 10, true);
    final_ = new CampoValor(this, 2, 10, true);
    diferenca_ = new QLabel(this);
    diferenca_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    diferenca_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Each value box fits the widest amount text plus a margin, so the three boxes line up.
    const int larguraValor =
        fontMetrics().horizontalAdvance(QStringLiteral("-9.999.999.999,99")) + 16;
    for (QWidget* campo : {static_cast<QWidget*>(inicial_), static_cast<QWidget*>(final_),
                           static_cast<QWidget*>(diferenca_)}) {
        campo->setFixedWidth(larguraValor);
    }
    auto* verificar = new QPushButton(QStringLiteral("&Verificar"), this);
    // Verificar is not an auto-default button, so Enter still activates OK.
    verificar->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);

    auto* grade = new QGridLayout;
    grade->addWidget(RotuloCampo(QStringLiteral("Filial:"), this), 0, 0);
    grade->addWidget(filial_, 0, 1);
    grade->addWidget(nomeFilial_, 0, 2);
    grade->addWidget(RotuloCampo(QStringLiteral("Conta:"), this), 1, 0);
    grade->addWidget(conta_, 1, 1);
    grade->addWidget(nomeConta_, 1, 2);
    grade->addWidget(RotuloCampo(QStringLiteral("Mês/Ano:"), this), 2, 0);
    grade->addWidget(mes_, 2, 1, Qt::AlignLeft);
    grade->setColumnStretch(2, 1);

    auto* saldo = new QGroupBox(QStringLiteral("Saldo"), this);
    auto* valores = new QGridLayout(saldo);
    valores->addWidget(RotuloCampo(QStringLiteral("Inicial:"), saldo), 0, 0);
    valores->addWidget(inicial_, 0, 1);
    valores->addWidget(RotuloCampo(QStringLiteral("Final:"), saldo), 1, 0);
    valores->addWidget(final_, 1, 1);
    valores->addWidget(RotuloCampo(QStringLiteral("Diferença:"), saldo), 2, 0);
    valores->addWidget(diferenca_, 2, 1);
    valores->addWidget(verificar, 2, 2);
    valores->setColumnStretch(3, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(grade);
    principal->addWidget(saldo);
    principal->addLayout(botoes);
    // The dialog takes its layout's size and cannot be resized.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    const std::pair<QWidget*, const char*> nomes[] = {{filial_, "filial"},
                                                      {nomeFilial_, "nomeFilial"},
                                                      {conta_, "conta"},
                                                      {nomeConta_, "nomeConta"},
                                                      {mes_, "mes"},
                                                      {inicial_, "inicial"},
                                                      {final_, "final"},
                                                      {diferenca_, "diferenca"},
                                                      {verificar, "verificar"},
                                                      {ok, "ok"},
                                                      {cancelar, "cancelar"}};
    for (const auto& [campo, nome] : nomes) {
        campo->setObjectName(QString::fromLatin1(nome));
    }

    // Only leaving a key field can reload. CampoDeixado skips the reload when the key is
    // unchanged, so balances typed in the meantime are kept.
    connect(filial_, &QLineEdit::editingFinished, this, &CSaldoExtrato::CampoDeixado);
    connect(conta_, &QLineEdit::editingFinished, this, &CSaldoExtrato::CampoDeixado);
    connect(mes_, &QLineEdit::editingFinished, this, &CSaldoExtrato::CampoDeixado);
    // A difference shown belongs to the values it was computed from.
    for (QLineEdit* campo : {static_cast<QLineEdit*>(inicial_), static_cast<QLineEdit*>(final_)}) {
        connect(campo, &QLineEdit::textEdited, diferenca_, &QLabel::clear);
    }
    connect(verificar, &QPushButton::clicked, this, &CSaldoExtrato::Verifica);
    connect(ok, &QPushButton::clicked, this, &CSaldoExtrato::accept);
    connect(cancelar, &QPushButton::clicked, this, &CSaldoExtrato::reject);

    // A zero argument leaves its field empty; Carrega then finds an incomplete key and reads
    // nothing.
    if (filial > 0) {
        filial_->SetFilial(filial);
    }
    if (conta > 0) {
        conta_->SetConta(conta);
    }
    if (mesAno > 0) {
        mes_->SetMesAno(mesAno);
    }
    Carrega();
}

// The comparison is with the key last loaded, not with the values given at construction.
void CSaldoExtrato::CampoDeixado() {
    if (filial_->Filial() != filialMostrada_ || conta_->Conta() != contaMostrada_ ||
        mes_->MesAno() != mesMostrado_) {
        Carrega();
    }
}

void CSaldoExtrato::Carrega() {
    // The key is recorded before the early return, so an incomplete or unreadable key is not read
    // again until one of its fields changes.
    filialMostrada_ = filial_->Filial();
    contaMostrada_ = conta_->Conta();
    mesMostrado_ = mes_->MesAno();
    nomeFilial_->setText(filial_->Nome(filialMostrada_));
    nomeConta_->setText(conta_->Descricao(contaMostrada_));
    diferenca_->clear();
    ITQCL_Extrato* extrato = doc_->Extrato();
    // When any part of the key is missing, or there is no statement interface, the balance fields
    // keep whatever they showed before.
    if (filialMostrada_ == 0 || contaMostrada_ == 0 || mesMostrado_ == 0 || extrato == nullptr) {
        return;
    }
    CURRENCY anterior{};
    CURRENCY atual{};
    // On a failed read both balances keep their previous values, and no message is shown.
    if (SUCCEEDED(
            extrato->GetSaldo(contaMostrada_, mesMostrado_, filialMostrada_, &anterior, &atual))) {
        inicial_->SetValor(anterior);
        final_->SetValor(atual);
    }
}

bool CSaldoExtrato::Valida() {
    QLineEdit* campo = nullptr;
    // The checks run in the order account, month, branch; only the first missing one is reported,
    // focused and selected.
    if (conta_->Conta() == 0) {
        MostraAviso(QStringLiteral("Falta informar a conta"), windowTitle());
        campo = conta_;
    } else if (mes_->MesAno() == 0) {
        MostraAviso(QStringLiteral("Falta informar o Mês/Ano"), windowTitle());
        campo = mes_;
    } else if (filial_->Filial() == 0) {
        MostraAviso(QStringLiteral("Falta informar a filial"), windowTitle());
        campo = filial_;
    }
    if (campo != nullptr) {
        campo->setFocus();
        campo->selectAll();
    }
    return campo == nullptr;
}

void CSaldoExtrato::accept() {
    if (!Valida()) {
        return;
    }
    ITQCL_Extrato* extrato = doc_->Extrato();
    // A missing statement interface is treated as a disconnection error and reported like any
    // failed write; the dialog stays open in both cases.
    const HRESULT hr = extrato == nullptr
                           ? RPC_E_DISCONNECTED
                           : extrato->SetSaldo(conta_->Conta(), mes_->MesAno(), filial_->Filial(),
                                               inicial_->Valor(), final_->Valor());
    if (FAILED(hr)) {
        MostraAviso(QString::fromStdString("O saldo não foi gravado.\n\n" + DescreveErro(hr)),
                    windowTitle());
        return;
    }
    QDialog::accept();
}

// Reads the month's entries in three calls: the count, then the record positions, then the records
// themselves. All three use day 1 through day 31 of the chosen month, with the current branch and
// account.
bool CSaldoExtrato::SomaDoMes(CURRENCY* soma) {
    ITQCL_Extrato* extrato = doc_->Extrato();
    const uint16_t filial = filial_->Filial();
    const uint16_t conta = conta_->Conta();
    const uint16_t inicio = DataDoMesAno(1, mes_->MesAno());
    const uint16_t fim = DataDoMesAno(31, mes_->MesAno());
    int32_t quantidade = 0;
    HRESULT hr = extrato == nullptr
                     ? RPC_E_DISCONNECTED
                     : extrato->BuscaQuantidadeMovimento(filial, conta, inicio, fim, &quantidade);
    // A negative count is clamped to 0 so the vectors keep a valid size; with 0 entries neither
    // later call runs, and the sum is 0.
    std::vector<int32_t> posicoes(static_cast<std::size_t>(std::max(quantidade, 0)));
    std::vector<tagREGEXT_BANPS> lancamentos(posicoes.size());
    if (SUCCEEDED(hr) && quantidade > 0) {
        hr = extrato->BuscaApenasPonteirosMovimento(filial, conta, inicio, fim, quantidade,
                                                    posicoes.data());
        if (SUCCEEDED(hr)) {
            hr = extrato->BuscaRegistrosMovimento(filial, conta, quantidade, posicoes.data(),
                                                  lancamentos.data());
        }
    }
    if (FAILED(hr)) {
        MostraAviso(QString::fromStdString("Não foi possível ler os lançamentos do mês.\n\n" +
                                           DescreveErro(hr)),
                    windowTitle());
        return false;
    }
    SomaVerificada total;
    // Entries with '-' are subtracted and every other nature is added, which matches
    // LancamentoDebito's test for a debit.
    for (const tagREGEXT_BANPS& e : lancamentos) {
        if (e.Natureza == '-') {
            total.Subtrai(e.Valor.int64);
        } else {
            total.Soma(e.Valor.int64);
        }
    }
    // SomaVerificada reports overflow through estourou, and the sum is then refused with a
    // message.
    if (total.estourou) {
        MostraAviso(QStringLiteral("A soma dos lançamentos do mês é grande demais para ser "
                                   "calculada."),
                    windowTitle());
        return false;
    }
    soma->int64 = total.valor;
    return true;
}

// Example: an opening balance of 100,00 and entries of +30,00 and -10,00 give a sum of 20,00. A
// closing balance of 120,00 then gives a difference of 0,00, while 110,00 would show 10,00.
void CSaldoExtrato::Verifica() {
    CURRENCY soma{};
    // Valida runs first, so an incomplete key never reaches the reads.
    if (!Valida() || !SomaDoMes(&soma)) {
        return;
    }
    SomaVerificada diferenca;
    diferenca.Soma(inicial_->Valor().int64);
    diferenca.Soma(soma.int64);
    diferenca.Subtrai(final_->Valor().int64);
    if (diferenca.estourou) {
        MostraAviso(QStringLiteral("A diferença é grande demais para ser calculada."),
                    windowTitle());
        return;
    }
    // The text stays until a balance is edited or Carrega reloads.
    diferenca_->setText(QString::fromStdString(FormataValor(CURRENCY{diferenca.valor})));
}
