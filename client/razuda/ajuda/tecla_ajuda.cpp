/*
 * Installs one application-wide event filter that takes F1 before any widget sees it and opens the
 * help window at that widget's page, and adds a "Conteúdo" menu item that opens the first page.
 */
#include "client/razuda/ajuda/tecla_ajuda.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include "client/razuda/ajuda/guia_ajuda.h"
#include "client/razuda/ajuda/janela_ajuda.h"
#include "client/razuda/ajuda/paginas_ajuda.h"

namespace {

// Takes F1 before the widget it goes to, and opens the page of that widget.
class FiltroF1 : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        auto* widget = qobject_cast<QWidget*>(alvo);
        // Only plain F1 counts, with the keypad flag ignored; Shift+F1 and the like, and targets
        // that are not widgets, go on unchanged, while a plain F1 is consumed so the widget never
        // handles it.
        if (tecla->key() != Qt::Key_F1 ||
            (tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || widget == nullptr) {
            return false;
        }
        CJanelaAjuda::Abre(PaginaDoWidget(widget), widget);
        return true;
    }
};

}  // namespace

void InstalaAjudaF1() {
    // The static pointer makes later calls do nothing, so the filter is installed once.
    static FiltroF1* filtro = nullptr;
    if (filtro == nullptr) {
        filtro = new FiltroF1(qApp);
        qApp->installEventFilter(filtro);
    }
}

void AdicionaConteudoAjuda(QMenu* ajuda, QWidget* janela) {
    QAction* conteudo = ajuda->addAction(QStringLiteral("&Conteúdo"));
    conteudo->setObjectName(QStringLiteral("ajudaConteudo"));
    conteudo->setToolTip(
        QStringLiteral("Abre o guia da Conciliação Bancária (F1 abre a página da "
                       "janela em uso)"));
    // With janela as context, the connection ends when that window is destroyed.
    QObject::connect(conteudo, &QAction::triggered, janela,
                     [janela] { CJanelaAjuda::Abre(QString::fromLatin1(kPaginaInicial), janela); });
    ajuda->addSeparator();
}
