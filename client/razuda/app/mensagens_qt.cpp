/*
 * Shows the system's message boxes as Qt message boxes: the style's icon bits pick the Qt icon,
 * its button bits pick a set of Portuguese-labelled buttons, and the button pressed maps back to
 * the system's answer code; the two helpers show numbered module messages and plain warnings.
 */
#include "client/razuda/app/mensagens_qt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "foundation/messages.h"
#include "foundation/systems_table.h"

namespace {

QMessageBox::Icon Icone(uint32_t estilo) {
    // Bits 0xF0 carry the icon; an unlisted value shows no icon.
    switch (estilo & 0xF0) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

int ApresentadorQt::Mostra(const std::string& texto, const std::string& titulo, uint32_t estilo,
                           bool /*comDono*/) {
    // An empty title takes the client's caption; the box sits over the active window, and comDono
    // is not used.
    QMessageBox caixa(
        Icone(estilo), QString::fromStdString(titulo.empty() ? kTituloMensagens : titulo),
        QString::fromStdString(texto), QMessageBox::NoButton, QApplication::activeWindow());
    struct Botao {
        QMessageBox::StandardButton qt;
        int resposta;
        const char* texto;
    };
    // Static tables; each button pairs Qt's standard button with the answer code returned and its
    // Portuguese label.
    static const Botao ok[] = {{QMessageBox::Ok, IDOK, "OK"}};
    static const Botao okCancelar[] = {{QMessageBox::Ok, IDOK, "OK"},
                                       {QMessageBox::Cancel, IDCANCEL, "Cancelar"}};
    static const Botao simNao[] = {{QMessageBox::Yes, IDYES, "&Sim"},
                                   {QMessageBox::No, IDNO, "&Não"}};
    static const Botao simNaoCancelar[] = {{QMessageBox::Yes, IDYES, "&Sim"},
                                           {QMessageBox::No, IDNO, "&Não"},
                                           {QMessageBox::Cancel, IDCANCEL, "Cancelar"}};
    static const Botao repetirCancelar[] = {{QMessageBox::Retry, IDRETRY, "&Repetir"},
                                            {QMessageBox::Cancel, IDCANCEL, "Cancelar"}};
    const Botao* inicio = ok;
    const Botao* fim = ok + 1;
    // The low four bits choose the set; any value not listed, MB_OK included, gets OK alone. For
    // example, MB_YESNO | MB_ICONQUESTION shows "Sim" and "Não" with the question icon.
    switch (estilo & 0x0F) {
        case MB_OKCANCEL:
            inicio = okCancelar, fim = okCancelar + 2;
            break;
        case MB_YESNO:
            inicio = simNao, fim = simNao + 2;
            break;
        case MB_YESNOCANCEL:
            inicio = simNaoCancelar, fim = simNaoCancelar + 3;
            break;
        case MB_RETRYCANCEL:
            inicio = repetirCancelar, fim = repetirCancelar + 2;
            break;
        default:
            break;
    }
    for (const Botao* b = inicio; b != fim; ++b) {
        caixa.addButton(b->qt)->setText(QString::fromUtf8(b->texto));
    }
    // For standard buttons, exec returns the one pressed.
    const auto escolhido = static_cast<QMessageBox::StandardButton>(caixa.exec());
    for (const Botao* b = inicio; b != fim; ++b) {
        if (b->qt == escolhido) {
            return b->resposta;
        }
    }
    // Reached when the box closed without one of its listed buttons: a plain OK box answers IDOK,
    // any other answers IDCANCEL.
    return (estilo & 0x0F) == MB_OK ? IDOK : IDCANCEL;
}

void MostraMensagemCL(uint32_t numero, uint32_t estilo) {
    CDEVuzeagem::MostraMensagem(numero, kSistemaConciliacao, 0, estilo);
}

void MostraAviso(const QString& texto, const QString& titulo) {
    MostraCaixa(texto.toStdString(), titulo.isEmpty() ? kTituloMensagens : titulo.toStdString(),
                MB_OK | MB_ICONEXCLAMATION);
}
