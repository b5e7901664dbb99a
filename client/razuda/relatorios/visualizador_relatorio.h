// CVisualizadorRelatorio: the window that shows a report the server wrote. It shows the PDF's
// pages one below the other, zooms in and out or to the window's width, prints the pages, saves a
// copy of the PDF, the spreadsheet or the CSV, opens the spreadsheet in the desktop's program for
// it, and follows the report's drill-down links in the main window (never running them). "Fechar"
// and Esc close it; it deletes itself and the report's files when closed.
#pragma once

#include <QMainWindow>
#include <QString>

#include <string>
#include <vector>

#include "client/razuda/relatorios/links_pdf.h"

class CRAZUDADoc;
class QPdfDocument;
class QPdfView;

class CVisualizadorRelatorio : public QMainWindow {
    Q_OBJECT

  public:
    // The report whose files are `base` followed by ".pdf", ".xlsx" and ".csv"; `titulo` names it.
    CVisualizadorRelatorio(CRAZUDADoc* documento, const QString& base, const QString& titulo,
                           QWidget* dono);
    ~CVisualizadorRelatorio() override;

    // The PDF could be read.
    bool Carregado() const;
    // The report's files without the extension.
    const QString& Base() const { return base_; }
    QPdfDocument* Documento() const { return pdf_; }
    QPdfView* Vista() const { return vista_; }

    void Amplia();
    void Reduz();
    void AjustaLargura();
    // The print dialog, then the pages.
    void Imprime();
    // "Salvar como...": a copy of the PDF, the spreadsheet or the CSV, by the type chosen; the
    // dialog starts in the folder that holds the report.
    void SalvaComo();
    // The spreadsheet in the desktop's program for it.
    void AbrePlanilha();

    // Where `pontos` (points from the top-left corner of page `pagina`) shows in the view's
    // viewport.
    QRect NaVista(int pagina, const QRectF& pontos) const;
    // The link under a point of the view's viewport; empty when none.
    std::string LinkEm(const QPoint& ponto) const;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    // Each page's rectangle in the viewport, as the view lays the pages out.
    std::vector<QRect> PaginasNaVista() const;
    void DefineZoom(double zoom);

    CRAZUDADoc* doc_;
    QString base_;
    QString titulo_;
    QPdfDocument* pdf_;
    QPdfView* vista_;
    std::vector<std::vector<LinkPdf>> links_;
    bool ajustarLargura_ = true;
};
