/*
 * Builds the yes/no deletion question. The layout places a question icon beside a word-wrapped
 * question above two centred buttons, and the dialog keeps a fixed size. Each button ends the
 * dialog with its own identifier. exec() makes "Não" the default and focused button each time it
 * runs, and reject() maps Escape and the close box to "Não", so the result is always one of the
 * two identifiers.
 */
#include "client/razuda/comum/dialogo_confirmacao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CConfirmaExclusaoDlg::CConfirmaExclusaoDlg(QWidget* pai) : QDialog(pai) {
    setWindowTitle(QStringLiteral("Vuziviz Conciliação"));

    auto* icone = new QLabel(this);
    const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icone->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(lado, lado));
    icone->setAlignment(Qt::AlignTop);
    pergunta_ = new QLabel(this);
    pergunta_->setWordWrap(true);
    // A minimum of about 40 characters, so a short question does not make a narrow box and a long
    // one wraps.
    pergunta_->setMinimumWidth(fontMetrics().averageCharWidth() * 40);

    sim_ = new QPushButton(QStringLiteral("&Sim"), this);
    nao_ = new QPushButton(QStringLiteral("&Não"), this);
    // Both buttons are autoDefault so Enter presses whichever has the focus.
    sim_->setAutoDefault(true);
    nao_->setAutoDefault(true);
    connect(sim_, &QPushButton::clicked, this, [this] { done(kBotaoSim); });
    connect(nao_, &QPushButton::clicked, this, [this] { done(kBotaoNao); });

    auto* texto = new QHBoxLayout;
    texto->addWidget(icone);
    texto->addSpacing(12);
    texto->addWidget(pergunta_, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(sim_);
    botoes->addSpacing(6);
    botoes->addWidget(nao_);
    botoes->addStretch();
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(texto);
    principal->addSpacing(12);
    principal->addLayout(botoes);
    // The dialog takes the size of its contents and cannot be resized.
    principal->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(sim_, nao_);
}

void CConfirmaExclusaoDlg::SetTitulo(const QString& titulo) {
    if (!titulo.isEmpty()) {
        setWindowTitle(titulo);
    }
}

void CConfirmaExclusaoDlg::SetPergunta(const QString& pergunta) {
    pergunta_->setText(pergunta);
}

int CConfirmaExclusaoDlg::exec() {
    // Reset on every run, so Enter answers "Não" unless the user moves to "Sim".
    nao_->setDefault(true);
    nao_->setFocus();
    return QDialog::exec();
}

void CConfirmaExclusaoDlg::reject() {
    // Uses done rather than the base reject, so exec() returns kBotaoNao instead of
    // QDialog::Rejected.
    done(kBotaoNao);
}
