/*
 * Collects the period and options of the customer or supplier reconciliation report. It reuses the
 * helpers from dialogo_concilia for the starting period, the Enter-advances rule and the period
 * check, so the dates behave as they do in the bank-account dialog. The constructor lays out three
 * labelled fields and three check boxes, then fills the dates. accept closes only when Enter is
 * not being used to move the focus and the period passes the check. Pedido copies the widget
 * states into a PedidoRelatorioClientes.
 */
#include "client/razuda/relatorios/dialogo_relatorio_clientes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/razuda/comum/campos.h"
#include "client/razuda/relatorios/dialogo_concilia.h"

CRelatorioClientesDlg::CRelatorioClientesDlg(CRAZUDADoc* documento, bool fornecedores, QWidget* pai)
    : QDialog(pai),
      doc_(documento),
      inicio_(new CampoData(this)),
      fim_(new CampoData(this)),
      situacao_(new QComboBox(this)),
      periodoAnterior_(new QCheckBox(
          QStringLiteral("Conciliar também os lançamentos do período anterior"), this)),
      alfabetica_(new QCheckBox(QStringLiteral("Contas em ordem alfabética"), this)),
      porDocumento_(new QCheckBox(QStringLiteral("Ordenar pelo número do documento"), this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)) {
    // fornecedores only chooses the title; Pedido does not carry it.
    setWindowTitle(fornecedores ? QStringLiteral("Conciliação de Fornecedores")
                                : QStringLiteral("Conciliação de Clientes"));
    // The item order gives the indices 0, 1 and 2 that Pedido stores as situacao.
    situacao_->addItems({QStringLiteral("Todos os lançamentos"), QStringLiteral("Conciliados"),
                         QStringLiteral("Pendentes")});
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // Leaving a date field with an invalid date is refused with the same messages the final period
    // check uses.
    inicio_->RecusaDataInvalidaAoSair(kDataInicialInvalidaRelatorio);
    fim_->RecusaDataInvalidaAoSair(kDataFinalInvalidaRelatorio);
    ok_->setDefault(true);

    auto* grade = new QGridLayout;
    // The label and field arrays are walked in parallel by index, so both must keep the same three
    // entries in the same order as the loop bound.
    const QString rotulos[] = {QStringLiteral("Data Inicial:"), QStringLiteral("Data Final:"),
                               QStringLiteral("Situação:")};
    QWidget* campos[] = {inicio_, fim_, situacao_};
    for (int i = 0; i < 3; ++i) {
        auto* rotulo = new QLabel(rotulos[i], this);
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade->addWidget(rotulo, i, 0);
        grade->addWidget(campos[i], i, 1, Qt::AlignLeft);
    }
    // The check boxes continue below the three fields, from row 3, in the field column only.
    int linha = 3;
    for (QCheckBox* caixa : {periodoAnterior_, alfabetica_, porDocumento_}) {
        grade->addWidget(caixa, linha++, 1);
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(cancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(grade);
    principal->addLayout(botoes);
    principal->setSizeConstraint(QLayout::SetFixedSize);

    inicio_->setObjectName(QStringLiteral("inicio"));
    fim_->setObjectName(QStringLiteral("fim"));
    ok_->setObjectName(QStringLiteral("ok"));
    connect(ok_, &QPushButton::clicked, this, &CRelatorioClientesDlg::accept);
    connect(cancelar, &QPushButton::clicked, this, &CRelatorioClientesDlg::reject);
    // Starts on the tree's current period when it lies inside the company period, and on the
    // company period otherwise.
    PeriodoInicialDoRelatorio(doc_, inicio_, fim_);
}

// AvancaComEnter runs first, so Enter in a field moves the focus on; only Enter on OK, or a click
// on it, reaches the period check.
void CRelatorioClientesDlg::accept() {
    if (AvancaComEnter(doc_, this, ok_) || !PeriodoDoRelatorioValido(doc_, inicio_, fim_)) {
        return;
    }
    QDialog::accept();
}

PedidoRelatorioClientes CRelatorioClientesDlg::Pedido() const {
    PedidoRelatorioClientes p;
    p.inicio = inicio_->Data();
    p.fim = fim_->Data();
    p.situacao = situacao_->currentIndex();
    p.conciliarPeriodoAnterior = periodoAnterior_->isChecked();
    p.ordemAlfabetica = alfabetica_->isChecked();
    p.ordenarPorDocumento = porDocumento_->isChecked();
    return p;
}
