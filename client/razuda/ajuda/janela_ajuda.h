// CJanelaAjuda: the window of the user's guide. The pages in a browser of their own (no outside
// program, no network), with "Voltar", "Avançar" and "Conteúdo", the table of contents beside
// them and a search box whose results open their page. There is one such window; opening a page
// brings it forward. While a modal dialog is open the window belongs to that dialog, so the
// person can read and use it without closing the dialog.
#pragma once

#include <QWidget>

class BuscaAjuda;
class NavegadorAjuda;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QUrl;

class CJanelaAjuda : public QWidget {
    Q_OBJECT

  public:
    // Shows `pagina` ("arquivo.html" or "arquivo.html#ancora") of the guide, for the person
    // working in `contexto`.
    static CJanelaAjuda* Abre(const QString& pagina, QWidget* contexto);
    // The open window, or null.
    static CJanelaAjuda* Aberta();

    ~CJanelaAjuda() override;

    // The page shown: its file name and, when it was opened at one, "#" and the anchor.
    QString Pagina() const;
    void MostraPagina(const QString& pagina);

    NavegadorAjuda* Navegador() const { return navegador_; }
    QLineEdit* CampoBusca() const { return busca_; }
    QListWidget* Resultados() const { return resultados_; }
    QTreeWidget* Conteudo() const { return conteudo_; }

  private:
    explicit CJanelaAjuda(QWidget* pai);
    void MontaConteudo();
    void Procura();
    void PaginaMudou(const QUrl& endereco);

    QString pasta_;
    NavegadorAjuda* navegador_;
    QTreeWidget* conteudo_;
    QLineEdit* busca_;
    QListWidget* resultados_;
    BuscaAjuda* buscaAjuda_;
};
