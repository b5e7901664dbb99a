/*
 * Opens a text file in a viewer window that runs on its own and deletes itself when closed. Abre
 * reads the whole file and converts it from Windows-1252 to UTF-8. It then builds the dialog and
 * shows it without blocking the caller. The text lives only in the read-only editor, which is
 * where Texto reads it back.
 */
#include "client/razuda/importacao/visualizador_texto.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/razuda/app/mensagens_qt.h"
#include "foundation/text.h"

VisualizadorTexto* VisualizadorTexto::Abre(const QString& caminho, QWidget* pai) {
    QFile arquivo(caminho);
    // A file that cannot be opened gives a warning box and nullptr, and no window is created.
    if (!arquivo.open(QIODevice::ReadOnly)) {
        MostraAviso(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(caminho));
        return nullptr;
    }
    const QByteArray bytes = arquivo.readAll();
    const QString texto = QString::fromStdString(
        Cp1252ParaUtf8(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
    // The constructor is private, so Abre is the only way to build the viewer.
    auto* janela = new VisualizadorTexto(caminho, texto, pai);
    janela->show();
    return janela;
}

VisualizadorTexto::VisualizadorTexto(const QString& caminho, const QString& texto, QWidget* pai)
    : QDialog(pai) {
    // Closing deletes the dialog, so the pointer Abre returned must not be used after the window
    // is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caminho);
    setObjectName(QStringLiteral("visualizadorTexto"));
    texto_ = new QPlainTextEdit(this);
    texto_->setReadOnly(true);
    texto_->setLineWrapMode(QPlainTextEdit::NoWrap);
    texto_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    texto_->setPlainText(texto);
    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
    // The only button has RejectRole, so pressing it emits rejected, and close then deletes the
    // window.
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(texto_);
    principal->addWidget(botoes);
    // The window starts about 110 average characters wide and 30 lines tall, measured in the
    // dialog's own font.
    resize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 30);
}

QString VisualizadorTexto::Texto() const {
    return texto_->toPlainText();
}
