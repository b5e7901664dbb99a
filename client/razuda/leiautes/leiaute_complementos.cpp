/*
 * Builds the form's second page: a titled group holding two integer edits, one for the lines to
 * skip at the top of a file and one for those at the bottom, each with a right-aligned label
 * beside it. Mostra and Limpa fill or empty both edits, and Cabecalho and Rodape read them back as
 * whole numbers for CLeiauteForm to check and save.
 */
#include "client/razuda/leiautes/leiaute_complementos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

#include "client/razuda/comum/campo_inteiro.h"

namespace {

// The digit count passed to each CampoInteiro.
constexpr int kDigitosLinhas = 6;

}  // namespace

CTraillerDlg::CTraillerDlg(QWidget* pai)
    : QWidget(pai),
      cabecalho_(new CampoInteiro(this, kDigitosLinhas)),
      rodape_(new CampoInteiro(this, kDigitosLinhas)) {
    // The form's tests look these edits up by object name.
    cabecalho_->setObjectName(QStringLiteral("cabecalho"));
    rodape_->setObjectName(QStringLiteral("rodape"));
    auto* grupo = new QGroupBox(QStringLiteral(" Número de linhas a desconsiderar "), this);
    auto* grade = new QGridLayout(grupo);
    int linha = 0;
    // Each pair puts a label in column 0 and its edit in column 1 of the next grid row.
    for (auto [texto, campo] :
         {std::pair{"Cabeçalho:", cabecalho_}, std::pair{"Rodapé:", rodape_}}) {
        auto* rotulo = new QLabel(QString::fromUtf8(texto), grupo);
        rotulo->setBuddy(campo);
        grade->addWidget(rotulo, linha, 0, Qt::AlignRight);
        grade->addWidget(campo, linha, 1, Qt::AlignLeft);
        ++linha;
    }
    // Column 2 takes all the spare width, so the labels and edits stay packed at the left.
    grade->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addStretch(1);
    // A new page starts with both counts at 0 rather than empty.
    Mostra(0, 0);
}

void CTraillerDlg::Mostra(uint16_t cabecalho, uint16_t rodape) {
    cabecalho_->SetNumero(cabecalho);
    rodape_->SetNumero(rodape);
}

void CTraillerDlg::Limpa() {
    cabecalho_->clear();
    rodape_->clear();
}

int64_t CTraillerDlg::Cabecalho() const {
    return cabecalho_->Numero();
}

int64_t CTraillerDlg::Rodape() const {
    return rodape_->Numero();
}
