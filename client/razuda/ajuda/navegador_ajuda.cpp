/*
 * Serves the guide's pages from local files only and sends each clicked link through Segue, which
 * scrolls within the page or loads another existing local file and drops anything else.
 */
#include "client/razuda/ajuda/navegador_ajuda.h"

#include <QFile>
#include <QFileInfo>

#include "client/razuda/ajuda/guia_ajuda.h"

NavegadorAjuda::NavegadorAjuda(QWidget* pai) : QTextBrowser(pai) {
    // With this off, a click only emits anchorClicked, so Segue decides every link.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &NavegadorAjuda::Segue);
}

QVariant NavegadorAjuda::loadResource(int tipo, const QUrl& endereco) {
    if (!endereco.isLocalFile()) {
        return {};
    }
    if (tipo != QTextDocument::HtmlResource) {
        return QTextBrowser::loadResource(tipo, endereco);
    }
    QFile arquivo(endereco.toLocalFile());
    if (!arquivo.open(QIODevice::ReadOnly)) {
        return {};
    }
    return PaginaSemFigurasAusentes(QString::fromUtf8(arquivo.readAll()),
                                    QFileInfo(arquivo).absolutePath());
}

void NavegadorAjuda::Segue(const QUrl& endereco) {
    if (endereco.isRelative() && endereco.path().isEmpty()) {
        scrollToAnchor(endereco.fragment());
        return;
    }
    // Resolved against the page shown; a missing file or a non-local target leaves the page
    // unchanged.
    const QUrl destino = source().resolved(endereco);
    if (destino.isLocalFile() && QFileInfo(destino.toLocalFile()).isFile()) {
        setSource(destino);
    }
}
