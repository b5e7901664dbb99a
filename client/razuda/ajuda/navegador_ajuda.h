// The browser of the help window: shows the guide's pages from their folder and follows only
// links to the guide's own files; the figures whose screenshot is missing are left out.
#pragma once

#include <QTextBrowser>

class NavegadorAjuda : public QTextBrowser {
    Q_OBJECT

  public:
    explicit NavegadorAjuda(QWidget* pai);

    QVariant loadResource(int tipo, const QUrl& endereco) override;

  private:
    void Segue(const QUrl& endereco);
};
