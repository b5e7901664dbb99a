/*
 * Lays a model's rows out on paged devices under a title line and a line with the company and page
 * counter. Mede scales the on-screen column widths and the fonts to the device and works out rows
 * per page and page count. Paginas and Desenha both recompute it, so they agree for the same
 * device. Desenha paints each page through DesenhaPagina. Imprime picks the orientation, then
 * either runs the print dialog and paints, or opens the preview, which calls Desenha itself.
 */
#include "client/razuda/janela/impressao_grade.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <numeric>

namespace {

constexpr double kDpiTela = 96.0;
// The widest the columns may be on screen to fit across a portrait A4 page.
constexpr int kLarguraRetrato = 700;
// Point size of header and row text before any shrinking. kMenorFonte is the smallest it may
// shrink to.
constexpr double kFonteLinhas = 8;
constexpr double kMenorFonte = 5;

QFont Fonte(double pontos, bool negrito) {
    QFont fonte;
    fonte.setPointSizeF(pontos);
    fonte.setBold(negrito);
    return fonte;
}

}  // namespace

// Device-dependent layout of one printing, in device pixels except for the font sizes.
struct ImpressaoGrade::Medidas {
    QFont titulo = Fonte(12, true);
    QFont empresa = Fonte(9, false);
    QFont cabecalho = Fonte(kFonteLinhas, true);
    QFont texto = Fonte(kFonteLinhas, false);
    int largura = 0;
    int margem = 0;  // inside a cell, on each side
    int alturaTitulo = 0;
    int alturaEmpresa = 0;
    int alturaLinha = 0;
    int topoLinhas = 0;
    // At least 1, which keeps the page-count division safe.
    int linhasPorPagina = 1;
    int paginas = 1;
    std::vector<int> x;  // left edge of each column
    std::vector<int> larguras;
};

ImpressaoGrade::ImpressaoGrade(const QAbstractItemModel& modelo, std::vector<int> larguras,
                               QString empresa, QString titulo)
    : modelo_(modelo),
      larguras_(std::move(larguras)),
      empresa_(std::move(empresa)),
      titulo_(std::move(titulo)) {}

QPageLayout::Orientation ImpressaoGrade::Orientacao() const {
    // Compares the on-screen widths, not device pixels. For example, 300 + 250 + 200 = 750 is over
    // 700, so the page prints landscape.
    return std::accumulate(larguras_.begin(), larguras_.end(), 0) > kLarguraRetrato
               ? QPageLayout::Landscape
               : QPageLayout::Portrait;
}

ImpressaoGrade::Medidas ImpressaoGrade::Mede(QPagedPaintDevice& dispositivo) const {
    Medidas m;
    m.largura = dispositivo.width();
    // Columns wider than the page shrink, and their text with them.
    double escala = dispositivo.logicalDpiX() / kDpiTela;
    const double total = std::accumulate(larguras_.begin(), larguras_.end(), 0.0) * escala;
    // Example: screen widths summing to 1000 on a 600 DPI device give 6250 pixels. On a page 4800
    // wide, reducao is 0.768 and the columns fill exactly 4800. Text goes to 8 × 0.768 ≈ 6.1
    // points; a reduction to 0.5 would stop at 5 points.
    const double reducao = total > m.largura ? m.largura / total : 1.0;
    escala *= reducao;
    m.cabecalho.setPointSizeF(std::max(kMenorFonte, kFonteLinhas * reducao));
    m.texto.setPointSizeF(std::max(kMenorFonte, kFonteLinhas * reducao));

    const QFontMetrics titulo(m.titulo, &dispositivo);
    const QFontMetrics empresa(m.empresa, &dispositivo);
    const QFontMetrics texto(m.texto, &dispositivo);
    m.margem = texto.averageCharWidth() / 2;
    m.alturaTitulo = titulo.height() * 3 / 2;
    m.alturaEmpresa = empresa.height() * 3 / 2;
    m.alturaLinha = texto.height() * 5 / 4;
    // The rows start below the title, the company line and the header row, plus half a row of
    // space for the rule.
    m.topoLinhas = m.alturaTitulo + m.alturaEmpresa + m.alturaLinha * 3 / 2;
    int x = 0;
    for (int largura : larguras_) {
        m.x.push_back(x);
        // Each width is truncated to whole pixels, so the columns can end a few pixels short of
        // the page.
        m.larguras.push_back(static_cast<int>(largura * escala));
        x += m.larguras.back();
    }
    m.linhasPorPagina = std::max(1, (dispositivo.height() - m.topoLinhas) / m.alturaLinha);
    // Rounds up: 45 rows at 20 per page give (45 + 19) / 20 = 3 pages. A model with no rows still
    // prints one page of headings.
    m.paginas = std::max(1, (modelo_.rowCount() + m.linhasPorPagina - 1) / m.linhasPorPagina);
    return m;
}

int ImpressaoGrade::Paginas(QPagedPaintDevice& dispositivo) const {
    return Mede(dispositivo).paginas;
}

void ImpressaoGrade::Desenha(QPagedPaintDevice& dispositivo) const {
    const Medidas m = Mede(dispositivo);
    QPainter pintor(&dispositivo);
    for (int pagina = 0; pagina < m.paginas; ++pagina) {
        // The painter starts on the first page, so a new page is only requested between pages.
        if (pagina > 0) {
            dispositivo.newPage();
        }
        DesenhaPagina(pintor, m, pagina);
    }
}

void ImpressaoGrade::DesenhaPagina(QPainter& pintor, const Medidas& m, int pagina) const {
    pintor.setPen(Qt::black);
    pintor.setFont(m.titulo);
    pintor.drawText(QRect(0, 0, m.largura, m.alturaTitulo), Qt::AlignLeft | Qt::AlignVCenter,
                    titulo_);
    pintor.setFont(m.empresa);
    const QRect linhaEmpresa(0, m.alturaTitulo, m.largura, m.alturaEmpresa);
    pintor.drawText(linhaEmpresa, Qt::AlignLeft | Qt::AlignVCenter, empresa_);
    pintor.drawText(linhaEmpresa, Qt::AlignRight | Qt::AlignVCenter,
                    QStringLiteral("Página %1 de %2").arg(pagina + 1).arg(m.paginas));

    const int topoCabecalho = m.alturaTitulo + m.alturaEmpresa;
    // The columns painted are those given in larguras_, taken in the model's column order, not the
    // model's column count.
    const int colunas = static_cast<int>(m.x.size());
    // Draws one cell inset by the margin on each side, vertically centred. The text is cut with an
    // ellipsis to fit, using the painter's current font, so the font must be set before the header
    // and row loops.
    auto celula = [&](int coluna, int y, const QString& texto, Qt::Alignment alinhamento) {
        const QRect area(m.x[static_cast<std::size_t>(coluna)] + m.margem, y,
                         m.larguras[static_cast<std::size_t>(coluna)] - 2 * m.margem,
                         m.alturaLinha);
        pintor.drawText(area, static_cast<int>(alinhamento | Qt::AlignVCenter),
                        pintor.fontMetrics().elidedText(texto, Qt::ElideRight, area.width()));
    };
    pintor.setFont(m.cabecalho);
    for (int c = 0; c < colunas; ++c) {
        celula(c, topoCabecalho, modelo_.headerData(c, Qt::Horizontal).toString(),
               Qt::AlignHCenter);
    }
    // The rule under the header spans only the columns' total width, or nothing when there are no
    // columns.
    const int fimLinhas = m.x.empty() ? 0 : m.x.back() + m.larguras.back();
    pintor.drawLine(0, topoCabecalho + m.alturaLinha, fimLinhas, topoCabecalho + m.alturaLinha);

    pintor.setFont(m.texto);
    const int primeira = pagina * m.linhasPorPagina;
    // Page 2 at 20 rows per page covers rows 40 up to min(rowCount, 60).
    const int ultima = std::min(modelo_.rowCount(), primeira + m.linhasPorPagina);
    for (int linha = primeira; linha < ultima; ++linha) {
        const int y = m.topoLinhas + (linha - primeira) * m.alturaLinha;
        for (int c = 0; c < colunas; ++c) {
            const QModelIndex indice = modelo_.index(linha, c);
            // Only the horizontal bits of the model's alignment are kept, because celula always
            // adds vertical centring.
            const auto alinhamento = Qt::Alignment(
                modelo_.data(indice, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask);
            celula(c, y, modelo_.data(indice).toString(), alinhamento);
        }
    }
}

void ImpressaoGrade::Imprime(QWidget* pai, bool visualizar) const {
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageOrientation(Orientacao());
    impressora.setDocName(titulo_);
    if (visualizar) {
        QPrintPreviewDialog previa(&impressora, pai);
        previa.setWindowTitle(QStringLiteral("Visualizar Impressão"));
        // The preview may ask for the pages again, for example when zooming or changing the page
        // setup, and each request paints everything anew. Capturing this is possible because exec
        // blocks until the preview closes.
        QObject::connect(&previa, &QPrintPreviewDialog::paintRequested,
                         [this](QPrinter* destino) { Desenha(*destino); });
        previa.exec();
        return;
    }
    QPrintDialog dialogo(&impressora, pai);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    // Nothing is painted when the print dialog is cancelled.
    if (dialogo.exec() == QDialog::Accepted) {
        Desenha(impressora);
    }
}
