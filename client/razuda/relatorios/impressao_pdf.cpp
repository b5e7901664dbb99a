/*
 * Prints a PDF by rendering each page to an image and drawing it over the whole printer sheet.
 * Page size and orientation are set for each page before it is started, and the render resolution
 * is capped at kMaiorResolucao.
 */
#include "client/razuda/relatorios/impressao_pdf.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

#include <algorithm>

namespace {

// Enough for sharp text on paper without sheets of hundreds of megabytes.
constexpr int kMaiorResolucao = 300;

}  // namespace

bool ImprimePaginas(QPdfDocument& documento, QPrinter& impressora) {
    const int total = documento.pageCount();
    if (total <= 0) {
        return false;
    }
    int primeira = 0;
    int ultima = total - 1;
    // A fromPage of 0 means no range was chosen, and every page is printed. Example: with 5 pages
    // and pages 2 to 3 requested, indices 1 and 2 are printed.
    if (impressora.printRange() == QPrinter::PageRange && impressora.fromPage() > 0) {
        primeira = std::min(impressora.fromPage(), total) - 1;
        ultima = std::clamp(impressora.toPage(), impressora.fromPage(), total) - 1;
    }
    impressora.setFullPage(true);
    QPainter pintor;
    for (int p = primeira; p <= ultima; ++p) {
        const QSizeF pontos = documento.pagePointSize(p);
        // The size is given in portrait form and the orientation is set separately, so a wide page
        // gets a landscape sheet of the same paper size.
        const QSizeF retrato(std::min(pontos.width(), pontos.height()),
                             std::max(pontos.width(), pontos.height()));
        impressora.setPageSize(QPageSize(retrato, QPageSize::Point));
        impressora.setPageOrientation(pontos.width() > pontos.height() ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
        // The painter is started on the first page and a new page is requested for each later one,
        // both after the size is set so each sheet takes its own page's size.
        const bool pronta = p == primeira ? pintor.begin(&impressora) : impressora.newPage();
        if (!pronta) {
            return false;
        }
        // Rendered pixels are points × dpi / 72. Example: an A4 page of 595 × 842 pt at 300 dpi
        // becomes a 2479 × 3508 pixel image.
        const int dpi = std::min(impressora.resolution(), kMaiorResolucao);
        const QImage imagem = documento.render(p, (pontos * dpi / 72.0).toSize());
        if (imagem.isNull()) {
            pintor.end();
            return false;
        }
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image is scaled into the full page rectangle at the printer's own resolution, which
        // can be higher than the render resolution.
        pintor.drawImage(impressora.pageLayout().fullRectPixels(impressora.resolution()), imagem);
    }
    return pintor.end();
}
