/*
 * Shows one reconciliation suggestion in a group box and lets the user pick one from a full list.
 * QuadroSugestao keeps a pointer to the suggestion on display. Mostra sets that pointer and
 * enables the accept and reject buttons only when it is non-null. The buttons and the F7/F8 keys
 * only emit signals, so the reconciliation itself is left to whoever listens. EscolheSugestao is
 * separate: it shows a modal table of the given suggestions and returns a pointer into the
 * caller's vector, or null.
 */
#include "client/razuda/conciliacao/quadro_sugestao.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/sugestoes/textos_sugestao.h"

namespace {

// One side on one line: the date, then "doc. " with the document only when there is one, then the
// value and the history, each part set off by two spaces.
QString Lado(const LadoSugestao& lado) {
    return QString::fromStdString(lado.data + "  " +
                                  (lado.documento.empty() ? "" : "doc. " + lado.documento + "  ") +
                                  lado.valor + "  " + lado.historico);
}

}  // namespace

QuadroSugestao::QuadroSugestao(QWidget* pai)
    : QGroupBox(QStringLiteral("Sugestão para o lançamento do extrato"), pai),
      texto_(new QLabel(this)),
      aceitar_(new QPushButton(QStringLiteral("Aceitar sugestão (F7)"), this)),
      rejeitar_(new QPushButton(QStringLiteral("Rejeitar sugestão (F8)"), this)) {
    setObjectName(QStringLiteral("quadroSugestao"));
    texto_->setObjectName(QStringLiteral("sugestao"));
    texto_->setWordWrap(true);
    texto_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    aceitar_->setObjectName(QStringLiteral("aceitarSugestao"));
    rejeitar_->setObjectName(QStringLiteral("rejeitarSugestao"));
    auto* lista = new QPushButton(QStringLiteral("Sugestões..."), this);
    lista->setObjectName(QStringLiteral("listaSugestoes"));
    for (QPushButton* b : {aceitar_, rejeitar_, lista}) {
        // Not auto-default, so Enter does not press these buttons when the box sits inside a
        // dialog.
        b->setAutoDefault(false);
    }
    connect(aceitar_, &QPushButton::clicked, this, &QuadroSugestao::AceitePedido);
    connect(rejeitar_, &QPushButton::clicked, this, &QuadroSugestao::RejeicaoPedida);
    connect(lista, &QPushButton::clicked, this, &QuadroSugestao::ListaPedida);
    // The keys work wherever the focus is in the screen.
    auto* teclaAceitar = new QShortcut(QKeySequence(Qt::Key_F7), pai);
    auto* teclaRejeitar = new QShortcut(QKeySequence(Qt::Key_F8), pai);
    teclaAceitar->setContext(Qt::WidgetWithChildrenShortcut);
    teclaRejeitar->setContext(Qt::WidgetWithChildrenShortcut);
    connect(teclaAceitar, &QShortcut::activated, this, [this] {
        // A shortcut is not stopped by the disabled buttons, so it checks for a shown suggestion
        // itself; with none, the key does nothing.
        if (atual_ != nullptr) {
            emit AceitePedido();
        }
    });
    connect(teclaRejeitar, &QShortcut::activated, this, [this] {
        if (atual_ != nullptr) {
            emit RejeicaoPedida();
        }
    });

    auto* botoes = new QVBoxLayout;
    botoes->addWidget(aceitar_);
    botoes->addWidget(rejeitar_);
    botoes->addWidget(lista);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(texto_, 1);
    layout->addLayout(botoes);
    // Starts in the empty state, with both buttons off and the no-suggestion text.
    Mostra(nullptr);
}

void QuadroSugestao::Mostra(const SugestaoConciliacao* sugestao) {
    // The pointer is kept, not copied, so the suggestion must stay alive until Mostra is called
    // again.
    atual_ = sugestao;
    aceitar_->setEnabled(sugestao != nullptr);
    rejeitar_->setEnabled(sugestao != nullptr);
    if (sugestao == nullptr) {
        texto_->setText(QStringLiteral("Nenhuma sugestão para o lançamento escolhido."));
        return;
    }
    // The label is rich text, so the reasons and the treasury side are HTML-escaped before they go
    // in; the statement side is not shown here.
    texto_->setText(QStringLiteral("<b>Pontuação %1</b> (%2)<br>Tesouraria: %3")
                        .arg(sugestao->pontuacao)
                        .arg(QString::fromStdString(MotivosSugestao(*sugestao)).toHtmlEscaped(),
                             Lado(LadoTesouraria(*sugestao)).toHtmlEscaped()));
}

QString QuadroSugestao::Texto() const {
    return texto_->text();
}

const SugestaoConciliacao* EscolheSugestao(const std::vector<SugestaoConciliacao>& sugestoes,
                                           QWidget* dono) {
    QDialog dialogo(dono);
    dialogo.setObjectName(QStringLiteral("dialogoSugestoes"));
    dialogo.setWindowTitle(QStringLiteral("Sugestões de conciliação"));
    auto* tabela = new QTableWidget(static_cast<int>(sugestoes.size()), 4, &dialogo);
    tabela->setObjectName(QStringLiteral("sugestoes"));
    tabela->setHorizontalHeaderLabels({QStringLiteral("Pontuação"), QStringLiteral("Extrato"),
                                       QStringLiteral("Tesouraria"), QStringLiteral("Motivos")});
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->verticalHeader()->hide();
    // Rows follow the vector's order one to one; the table is read-only and selects one whole row
    // at a time.
    for (int i = 0; i < tabela->rowCount(); ++i) {
        const SugestaoConciliacao& s = sugestoes[static_cast<size_t>(i)];
        auto* pontos = new QTableWidgetItem(QString::number(s.pontuacao));
        pontos->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tabela->setItem(i, 0, pontos);
        tabela->setItem(i, 1, new QTableWidgetItem(Lado(LadoExtrato(s))));
        tabela->setItem(i, 2, new QTableWidgetItem(Lado(LadoTesouraria(s))));
        tabela->setItem(i, 3, new QTableWidgetItem(QString::fromStdString(MotivosSugestao(s))));
    }
    tabela->resizeColumnsToContents();
    tabela->horizontalHeader()->setStretchLastSection(true);
    // The first row is preselected, so OK alone accepts the first suggestion.
    if (tabela->rowCount() > 0) {
        tabela->selectRow(0);
    }
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceitar a escolhida"));
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    QObject::connect(tabela, &QTableWidget::cellDoubleClicked, &dialogo, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addWidget(new QLabel(
        sugestoes.empty()
            ? QStringLiteral("Nenhuma sugestão para os lançamentos em aberto do período.")
            : QStringLiteral("%1 sugestão(ões), da mais provável para a menos provável.")
                  .arg(sugestoes.size()),
        &dialogo));
    layout->addWidget(tabela, 1);
    layout->addWidget(botoes);
    dialogo.resize(1100, 500);
    // Null on cancel, or when no valid row is current; an empty list accepted with OK has
    // currentRow -1. With three suggestions and the second row chosen, currentRow is 1 and
    // &sugestoes[1] is returned.
    if (dialogo.exec() != QDialog::Accepted || tabela->currentRow() < 0 ||
        static_cast<size_t>(tabela->currentRow()) >= sugestoes.size()) {
        return nullptr;
    }
    // The pointer points into the caller's vector and is valid only while that vector is not
    // changed or destroyed.
    return &sugestoes[static_cast<size_t>(tabela->currentRow())];
}
