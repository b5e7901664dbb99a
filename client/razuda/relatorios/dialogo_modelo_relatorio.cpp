/*
 * Offers the models that ModelosDoRelatorio returns for one report code and records which model
 * file was chosen and whether to view or print it. The list starts on the code's default model
 * (NomeModeloPadrao). The three action buttons are enabled only while an item is selected.
 * Visualizar, Imprimir and a double-click all go through Escolhe, which fills escolha_ before
 * accepting. Colunas runs the column dialog over the selected file and, when it is accepted,
 * reloads the list with the saved file selected.
 */
#include "client/razuda/relatorios/dialogo_modelo_relatorio.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/razuda/relatorios/dialogo_colunas_modelo.h"
#include "client/razuda/relatorios/modelos_relatorio.h"

CModeloRelatorioDlg::CModeloRelatorioDlg(CRAZUDADoc* documento, std::string codigo,
                                         const QString& titulo, QWidget* pai)
    : QDialog(pai),
      doc_(documento),
      codigo_(std::move(codigo)),
      lista_(new QListWidget(this)),
      aviso_(new QLabel(this)),
      visualizar_(new QPushButton(QStringLiteral("&Visualizar"), this)),
      imprimir_(new QPushButton(QStringLiteral("&Imprimir"), this)),
      colunas_(new QPushButton(QStringLiteral("&Colunas..."), this)) {
    setWindowTitle(QStringLiteral("Modelo do Relatório - %1").arg(titulo));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // Enter and the double-click both mean Visualizar.
    visualizar_->setDefault(true);
    lista_->setMinimumSize(lista_->fontMetrics().averageCharWidth() * 60,
                           lista_->fontMetrics().height() * 10);
    aviso_->setWordWrap(true);
    aviso_->setText(
        QStringLiteral("Nenhum modelo deste relatório foi encontrado na pasta "
                       "Relatorios da instalação."));

    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {visualizar_, imprimir_, colunas_, cancelar}) {
        botoes->addWidget(b);
    }
    botoes->addStretch();
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(lista_, 1);
    corpo->addLayout(botoes);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(new QLabel(QStringLiteral("Escolha o modelo do relatório:"), this));
    principal->addLayout(corpo);
    principal->addWidget(aviso_);

    lista_->setObjectName(QStringLiteral("modelos"));
    visualizar_->setObjectName(QStringLiteral("visualizar"));
    imprimir_->setObjectName(QStringLiteral("imprimir"));
    colunas_->setObjectName(QStringLiteral("colunas"));
    connect(visualizar_, &QPushButton::clicked, this,
            [this] { Escolhe(AcaoRelatorio::Visualizar); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { Escolhe(AcaoRelatorio::Imprimir); });
    connect(colunas_, &QPushButton::clicked, this, &CModeloRelatorioDlg::Colunas);
    connect(cancelar, &QPushButton::clicked, this, &CModeloRelatorioDlg::reject);
    connect(lista_, &QListWidget::itemDoubleClicked, this,
            [this] { Escolhe(AcaoRelatorio::Visualizar); });
    // Keeps the buttons' enabled state in step with the selection whenever the current row
    // changes.
    connect(lista_, &QListWidget::currentRowChanged, this, &CModeloRelatorioDlg::SelecaoMudou);
    // Runs after the connections exist; Carrega also calls SelecaoMudou itself, so the buttons are
    // right even when no row change is signalled.
    Carrega(NomeModeloPadrao(codigo_));
}

// Each item shows "title (file)", with ", modelo padrão" added inside the parentheses for the
// default model. The file name is kept under Qt::UserRole for Escolhe and Colunas. The first item
// is selected as soon as it is added, and a later item whose file equals arquivo takes over.
// Example: files A and B with arquivo B select A and then B; with no match, A stays selected.
void CModeloRelatorioDlg::Carrega(const std::string& arquivo) {
    lista_->clear();
    for (const ModeloDisponivel& m : ModelosDoRelatorio(codigo_)) {
        QString texto = QString::fromStdString(m.titulo + " (" + m.arquivo) +
                        (m.padrao ? QStringLiteral(", modelo padrão)") : QStringLiteral(")"));
        auto* item = new QListWidgetItem(texto, lista_);
        item->setData(Qt::UserRole, QString::fromStdString(m.arquivo));
        if (m.arquivo == arquivo || lista_->count() == 1) {
            lista_->setCurrentItem(item);
        }
    }
    // The warning about the missing models is shown only when the list is empty.
    aviso_->setVisible(lista_->count() == 0);
    SelecaoMudou();
}

void CModeloRelatorioDlg::SelecaoMudou() {
    const bool escolhido = lista_->currentItem() != nullptr;
    for (QPushButton* b : {visualizar_, imprimir_, colunas_}) {
        b->setEnabled(escolhido);
    }
}

// The column dialog is modal. When it is rejected the list is left as it was; when it is accepted
// the list is rebuilt so the newly saved file appears and is selected.
void CModeloRelatorioDlg::Colunas() {
    if (lista_->currentItem() == nullptr) {
        return;
    }
    CColunasModeloDlg colunas(
        doc_, codigo_, lista_->currentItem()->data(Qt::UserRole).toString().toStdString(), this);
    if (colunas.exec() == QDialog::Accepted) {
        Carrega(colunas.ArquivoGravado());
    }
}

// Returns without closing when nothing is selected; otherwise stores the selected item's file and
// the action, then accepts.
void CModeloRelatorioDlg::Escolhe(AcaoRelatorio acao) {
    if (lista_->currentItem() == nullptr) {
        return;
    }
    escolha_.arquivo = lista_->currentItem()->data(Qt::UserRole).toString().toStdString();
    escolha_.acao = acao;
    accept();
}
