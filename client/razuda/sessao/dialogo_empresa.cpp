/*
 * Builds the company selection dialog: a list filled with the companies registered for module
 * "CL", a spin box for the user number, and OK and Cancel buttons. A warning label is added under
 * the list's caption when the companies can't be read or none is found. EscolheEmpresaDialogo runs
 * the dialog modally and writes the chosen company and user back only when the dialog is accepted
 * with a company selected.
 */
#include "client/razuda/sessao/dialogo_empresa.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "client/sessao/sessao_cliente.h"
#include "suite/inicializacao.h"

DialogoEmpresa::DialogoEmpresa(uint16_t usuario, QWidget* pai)
    : QDialog(pai), lista_(new QListWidget(this)), usuario_(new QSpinBox(this)) {
    setWindowTitle(QStringLiteral("Selecionar Empresa"));
    auto* layout = new QVBoxLayout(this);
    auto* rotulo = new QLabel(QStringLiteral("&Empresas cadastradas:"), this);
    rotulo->setBuddy(lista_);
    layout->addWidget(rotulo);
    std::vector<std::string> empresas;
    const HRESULT hr = EmpresasDoModulo("CL", empresas);
    for (const std::string& nome : empresas) {
        lista_->addItem(QString::fromStdString(nome));
    }
    // With an empty list no row is selected, so Empresa() returns an empty string.
    lista_->setCurrentRow(0);
    layout->addWidget(lista_);
    auto* formulario = new QFormLayout;
    usuario_->setRange(1, 65535);
    // A user of 0 is outside the 1–65535 range, so the dialog starts at 1 instead.
    usuario_->setValue(usuario == 0 ? 1 : usuario);
    formulario->addRow(QStringLiteral("&Usuário:"), usuario_);
    layout->addLayout(formulario);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    // With no companies OK stays disabled; a double click can't accept either, because there is no
    // item to click.
    botoes->button(QDialogButtonBox::Ok)->setEnabled(lista_->count() > 0);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lista_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(botoes);
    QString aviso;
    if (FAILED(hr)) {
        aviso = QStringLiteral("Não foi possível ler as empresas cadastradas.\n%1")
                    .arg(QString::fromStdString(DescreveErro(hr)));
    } else if (lista_->count() == 0) {
        aviso = QStringLiteral(
            "Nenhuma empresa está cadastrada para a conciliação bancária nesta instalação.");
    }
    if (!aviso.isEmpty()) {
        auto* rotuloAviso = new QLabel(aviso, this);
        rotuloAviso->setWordWrap(true);
        // Index 1 places the warning between the caption and the list.
        layout->insertWidget(1, rotuloAviso);
    }
    resize(360, 300);
}

std::string DialogoEmpresa::Empresa() const {
    const QListWidgetItem* item = lista_->currentItem();
    return item ? item->text().toStdString() : std::string();
}

uint16_t DialogoEmpresa::Usuario() const {
    // The spin box's range of 1–65535 keeps this cast lossless.
    return static_cast<uint16_t>(usuario_->value());
}

bool EscolheEmpresaDialogo(QWidget* dono, std::string* empresa, uint16_t* usuario) {
    // `usuario` must not be null: its value seeds the spin box.
    DialogoEmpresa dialogo(*usuario, dono);
    // Accepting with nothing selected also counts as a cancel; on false, `*empresa` and `*usuario`
    // are left untouched.
    if (dialogo.exec() != QDialog::Accepted || dialogo.Empresa().empty()) {
        return false;
    }
    *empresa = dialogo.Empresa();
    *usuario = dialogo.Usuario();
    return true;
}
