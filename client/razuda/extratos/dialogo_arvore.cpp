/*
 * Edits the month range of the statement tree. The constructor fills both month fields from dates
 * kept in the profile. accept rejects a reversed range, or one outside the company's period. It
 * then stores the first day of the start month and day 31 of the end month, as dates, in the
 * document and in the profile. An empty month stores 0, which leaves that side open.
 */
#include "client/razuda/extratos/dialogo_arvore.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/app/perfil.h"
#include "client/razuda/comum/campos.h"
#include "client/razuda/sessao/documento.h"
#include "foundation/dates.h"

namespace {

constexpr const char* kSecao = "Configurar Arvore";

}  // namespace

CConfiguraArvoreDlg::CConfiguraArvoreDlg(CRAZUDADoc* documento, QWidget* pai)
    : QDialog(pai), doc_(documento), inicial_(new CampoMes(this)), final_(new CampoMes(this)) {
    setWindowTitle(QStringLiteral("Configurar Árvore"));
    auto* formulario = new QFormLayout(this);
    formulario->setLabelAlignment(Qt::AlignRight);
    formulario->addRow(QStringLiteral("&Inicial (mês/ano):"), inicial_);
    formulario->addRow(QStringLiteral("&Final (mês/ano):"), final_);
    // The profile keeps full dates, not month/year values, so each one is converted back to a
    // month; a missing key reads as 0.
    inicial_->SetMesAno(MesAnoDaData(
        static_cast<uint16_t>(PerfilAplicacao::LeInteiro(kSecao, "Periodo Inicial", 0))));
    final_->SetMesAno(MesAnoDaData(
        static_cast<uint16_t>(PerfilAplicacao::LeInteiro(kSecao, "Periodo Final", 0))));
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &CConfiguraArvoreDlg::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    formulario->addRow(botoes);
}

void CConfiguraArvoreDlg::accept() {
    const QString titulo = QStringLiteral("Configurar Árvore");
    const uint16_t s = inicial_->MesAno();
    const uint16_t e = final_->MesAno();
    // Order is checked only when both months are filled; an empty side can never be out of order.
    if (s != 0 && e != 0 && s > e) {
        MostraAviso(QStringLiteral("Período inicial deve ser menor ou igual ao período final."),
                    titulo);
        inicial_->setFocus();
        return;
    }
    const uint16_t inicio = s != 0 ? DataDoMesAno(1, s) : 0;
    const uint16_t fim = e != 0 ? DataDoMesAno(31, e) : 0;
    // Only a filled start is compared with the company's start date.
    if (inicio != 0 && DataAntes(inicio, doc_->InicioEmpresa())) {
        MostraAviso(QStringLiteral("Data inicial fora do período."), titulo);
        inicial_->setFocus();
        return;
    }
    // A company end of 0 counts as open, and then the end month is not limited.
    if (fim != 0 && doc_->FimEmpresa() != 0 && DataAntes(doc_->FimEmpresa(), fim)) {
        MostraAviso(QStringLiteral("Data final fora do período."), titulo);
        final_->setFocus();
        return;
    }
    // Nothing is stored until every check passes; after a failed check the dialog stays open with
    // focus on the field at fault.
    doc_->SetPeriodoArvore(inicio, fim);
    PerfilAplicacao::GravaInteiro(kSecao, "Periodo Inicial", inicio);
    PerfilAplicacao::GravaInteiro(kSecao, "Periodo Final", fim);
    QDialog::accept();
}
