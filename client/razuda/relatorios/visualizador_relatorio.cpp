/*
 * Shows a generated report as a PDF preview window that loads base + ".pdf" into a multi-page
 * view, reads the file's link annotations from the same bytes, and offers print, save-as,
 * open-spreadsheet and zoom actions. An event filter on the viewport watches mouse moves and
 * releases; PaginasNaVista rebuilds each page's rectangle in viewport pixels from zoom, margins,
 * spacing and scrolling, so links stored in page points can be hit-tested and handed to
 * SegueLinkDoRelatorio. Fit-to-width stays on through ajustarLargura_ until a manual zoom, and
 * viewport resizes reapply it. The window deletes itself on close, and its destructor removes the
 * report files named from base_.
 */
#include "client/razuda/relatorios/visualizador_relatorio.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <array>

#include "client/razuda/app/mensagens_qt.h"
#include "client/razuda/relatorios/detalhamento.h"
#include "client/razuda/relatorios/impressao_pdf.h"
#include "client/razuda/relatorios/relatorio_servidor.h"

namespace {

// Each zoom step multiplies or divides the factor by 1.25, and DefineZoom clamps the result to
// 0.25..5; for example, enlarging from 4.5 gives 5.625, which is stored as 5.
constexpr double kPassoZoom = 1.25;
constexpr double kMenorZoom = 0.25;
constexpr double kMaiorZoom = 5.0;

struct TipoArquivo {
    const char* filtro;
    const char* extensao;
};
// The order matters: SalvaComo builds its filter list from this array in the same order, so a
// filter's index in that list is also its index here.
constexpr std::array<TipoArquivo, 3> kTipos{{
    {"Documento PDF (*.pdf)", "pdf"},
    {"Planilha do Excel (*.xlsx)", "xlsx"},
    {"Texto CSV separado por \";\" (*.csv)", "csv"},
}};

// indexOf gives -1 for a filter not in the list, and max turns that into 0, so an unknown filter
// falls back to the PDF entry.
const TipoArquivo& TipoDoFiltro(const QStringList& filtros, const QString& filtro) {
    return kTipos[static_cast<size_t>(std::max<qsizetype>(0, filtros.indexOf(filtro)))];
}

// Pixels per point at zoom 1, as the view sizes the pages.
double PixelsPorPonto() {
    const QScreen* tela = QGuiApplication::primaryScreen();
    // Without a primary screen, 96 dpi is assumed, giving 96 / 72 ≈ 1.333 pixels per point.
    return (tela != nullptr ? tela->logicalDotsPerInch() : 96.0) / 72.0;
}

// A file name without the characters file systems refuse.
QString NomeSugerido(QString titulo) {
    // Each forbidden character becomes '-', so "Vendas 1/2" is suggested as "Vendas 1-2"; a title
    // that is blank after trimming becomes "relatorio".
    for (const QChar proibido : QStringLiteral("/\\:*?\"<>|")) {
        titulo.replace(proibido, QLatin1Char('-'));
    }
    return titulo.trimmed().isEmpty() ? QStringLiteral("relatorio") : titulo.trimmed();
}

}  // namespace

// The document and view are children of the window and are freed with it. If loading fails, links_
// stays empty, the page count is 0 and the status bar shows "0 páginas".
CVisualizadorRelatorio::CVisualizadorRelatorio(CRAZUDADoc* documento, const QString& base,
                                               const QString& titulo, QWidget* dono)
    : QMainWindow(dono, Qt::Window),
      doc_(documento),
      base_(base),
      titulo_(titulo),
      pdf_(new QPdfDocument(this)),
      vista_(new QPdfView(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("%1 - Visualização").arg(titulo));
    vista_->setObjectName(QStringLiteral("paginas"));
    vista_->setDocument(pdf_);
    vista_->setPageMode(QPdfView::PageMode::MultiPage);
    vista_->setZoomMode(QPdfView::ZoomMode::Custom);
    // Always there, so that fitting the width never makes it come and go.
    vista_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(vista_);

    auto* barra = addToolBar(QStringLiteral("Relatório"));
    barra->setObjectName(QStringLiteral("barraRelatorio"));
    barra->setMovable(false);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Adds a toolbar action bound to a member slot; an empty QKeySequence leaves the action
    // without a shortcut.
    const auto acao = [this, barra](const QString& texto, const QKeySequence& atalho,
                                    void (CVisualizadorRelatorio::*metodo)()) {
        QAction* a = barra->addAction(texto, this, metodo);
        a->setShortcut(atalho);
        return a;
    };
    acao(QStringLiteral("&Imprimir..."), QKeySequence::Print, &CVisualizadorRelatorio::Imprime);
    acao(QStringLiteral("&Salvar como..."), QKeySequence::SaveAs,
         &CVisualizadorRelatorio::SalvaComo);
    acao(QStringLiteral("Abrir &planilha"), QKeySequence(), &CVisualizadorRelatorio::AbrePlanilha);
    barra->addSeparator();
    acao(QStringLiteral("&Ampliar"), QKeySequence::ZoomIn, &CVisualizadorRelatorio::Amplia);
    acao(QStringLiteral("&Reduzir"), QKeySequence::ZoomOut, &CVisualizadorRelatorio::Reduz);
    acao(QStringLiteral("Ajustar à &largura"), QKeySequence(),
         &CVisualizadorRelatorio::AjustaLargura);
    barra->addSeparator();
    QAction* fechar = barra->addAction(QStringLiteral("&Fechar"), this, &QWidget::close);
    fechar->setObjectName(QStringLiteral("fechar"));
    fechar->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});

    // Links are read only after a successful load, by reading the whole file again as raw bytes.
    const QString pdf = base + QStringLiteral(".pdf");
    if (pdf_->load(pdf) == QPdfDocument::Error::None) {
        QFile arquivo(pdf);
        if (arquivo.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = arquivo.readAll();
            links_ = LeLinksPdf(std::string_view(bytes.constData(), bytes.size()));
        }
    }
    const int paginas = pdf_->pageCount();
    statusBar()->addWidget(new QLabel(
        paginas == 1 ? QStringLiteral("1 página") : QStringLiteral("%1 páginas").arg(paginas),
        this));
    // Tracking makes MouseMove arrive with no button held, so the cursor can change over links.
    vista_->viewport()->setMouseTracking(true);
    vista_->viewport()->installEventFilter(this);
    resize(900, 1000);
    // The viewport width here may not be the final one; later Resize events reach eventFilter and
    // fit again while ajustarLargura_ is still set.
    AjustaLargura();
}

// The document is closed before RemoveArquivosRelatorio deletes the files named from base_; with
// WA_DeleteOnClose this runs when the window is closed.
CVisualizadorRelatorio::~CVisualizadorRelatorio() {
    pdf_->close();
    RemoveArquivosRelatorio(base_.toStdString());
}

// True only when the document is Ready and has at least one page.
bool CVisualizadorRelatorio::Carregado() const {
    return pdf_->status() == QPdfDocument::Status::Ready && pdf_->pageCount() > 0;
}

void CVisualizadorRelatorio::DefineZoom(double zoom) {
    vista_->setZoomFactor(std::clamp(zoom, kMenorZoom, kMaiorZoom));
}

void CVisualizadorRelatorio::Amplia() {
    ajustarLargura_ = false;
    DefineZoom(vista_->zoomFactor() * kPassoZoom);
}

void CVisualizadorRelatorio::Reduz() {
    ajustarLargura_ = false;
    DefineZoom(vista_->zoomFactor() / kPassoZoom);
}

// For example, a widest page of 595 pt at 96 dpi is 793.3 px at zoom 1; with 800 px available the
// zoom becomes 800 / 793.3 ≈ 1.008. Nothing changes when there are no pages or no space.
void CVisualizadorRelatorio::AjustaLargura() {
    ajustarLargura_ = true;
    double maisLarga = 0;
    for (int p = 0; p < pdf_->pageCount(); ++p) {
        maisLarga = std::max(maisLarga, pdf_->pagePointSize(p).width());
    }
    const QMargins margens = vista_->documentMargins();
    const int disponivel = vista_->viewport()->width() - margens.left() - margens.right();
    if (maisLarga > 0 && disponivel > 0) {
        DefineZoom(disponivel / (maisLarga * PixelsPorPonto()));
    }
}

// Stacks the pages from the top margin with pageSpacing between them. Each page is centred across
// the wider of the content width and the viewport, then shifted by the scroll bar values, giving
// one viewport rectangle per page. For example, a 794 px page with 6 px margins and a 900 px
// viewport starts at x = 53.
std::vector<QRect> CVisualizadorRelatorio::PaginasNaVista() const {
    const double escala = PixelsPorPonto() * vista_->zoomFactor();
    std::vector<QSize> tamanhos;
    int maisLarga = 0;
    for (int p = 0; p < pdf_->pageCount(); ++p) {
        // toSize rounds to whole pixels, so later scales derived from these widths include that
        // rounding.
        tamanhos.push_back((pdf_->pagePointSize(p) * escala).toSize());
        maisLarga = std::max(maisLarga, tamanhos.back().width());
    }
    const QMargins margens = vista_->documentMargins();
    const int larguraTotal =
        std::max(maisLarga + margens.left() + margens.right(), vista_->viewport()->width());
    const QPoint rolagem(vista_->horizontalScrollBar()->value(),
                         vista_->verticalScrollBar()->value());
    std::vector<QRect> paginas;
    int y = margens.top();
    for (const QSize& tamanho : tamanhos) {
        const QPoint canto((larguraTotal - tamanho.width()) / 2, y);
        paginas.emplace_back(canto - rolagem, tamanho);
        y += tamanho.height() + vista_->pageSpacing();
    }
    return paginas;
}

// Converts a rectangle in page points to viewport pixels; a page index out of range gives a null
// rectangle.
QRect CVisualizadorRelatorio::NaVista(int pagina, const QRectF& pontos) const {
    const std::vector<QRect> paginas = PaginasNaVista();
    if (pagina < 0 || static_cast<size_t>(pagina) >= paginas.size()) {
        return {};
    }
    const QRect& r = paginas[static_cast<size_t>(pagina)];
    const double escala = r.width() / pdf_->pagePointSize(pagina).width();
    return QRectF(r.left() + pontos.left() * escala, r.top() + pontos.top() * escala,
                  pontos.width() * escala, pontos.height() * escala)
        .toAlignedRect();
}

// Returns the URI of the first link whose rectangle contains the point, or an empty string. The
// loop is bounded by both sizes because links_ can be shorter, and is empty when loading failed.
std::string CVisualizadorRelatorio::LinkEm(const QPoint& ponto) const {
    const std::vector<QRect> paginas = PaginasNaVista();
    for (size_t p = 0; p < paginas.size() && p < links_.size(); ++p) {
        if (!paginas[p].contains(ponto)) {
            continue;
        }
        const double escala = paginas[p].width() / pdf_->pagePointSize(static_cast<int>(p)).width();
        // Moves the point into page points; at scale 1.5, a point 150 px right of the page edge is
        // 100 pt in.
        const QPointF naPagina = QPointF(ponto - paginas[p].topLeft()) / escala;
        for (const LinkPdf& link : links_[p]) {
            if (link.retangulo.contains(naPagina)) {
                return link.uri;
            }
        }
    }
    return {};
}

bool CVisualizadorRelatorio::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != vista_->viewport()) {
        return QMainWindow::eventFilter(objeto, evento);
    }
    // A resize refits only while fit-to-width is active, so a manual zoom survives window
    // resizing.
    if (evento->type() == QEvent::Resize && ajustarLargura_) {
        AjustaLargura();
    } else if (evento->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        vista_->viewport()->setCursor(
            LinkEm(mouse->position().toPoint()).empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    } else if (evento->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        const std::string uri = LinkEm(mouse->position().toPoint());
        // Only a left-button release over a link is consumed; other events go on to the base
        // filter.
        if (mouse->button() == Qt::LeftButton && !uri.empty()) {
            SegueLinkDoRelatorio(doc_, uri);
            return true;
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

// The page range offered is 1..pageCount, and the wait cursor is held only while ImprimePaginas
// runs.
void CVisualizadorRelatorio::Imprime() {
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(titulo_);
    impressora.setFromTo(1, pdf_->pageCount());
    QPrintDialog dialogo(&impressora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir %1").arg(titulo_));
    dialogo.setMinMax(1, pdf_->pageCount());
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool impresso = ImprimePaginas(*pdf_, impressora);
    QGuiApplication::restoreOverrideCursor();
    if (!impresso) {
        MostraAviso(QStringLiteral("O relatório não pôde ser impresso."), windowTitle());
    }
}

// Saving copies the already generated sibling file of the chosen type to the destination; nothing
// is regenerated.
void CVisualizadorRelatorio::SalvaComo() {
    QFileDialog dialogo(this, QStringLiteral("Salvar como"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filtros;
    for (const TipoArquivo& t : kTipos) {
        filtros << QString::fromUtf8(t.filtro);
    }
    dialogo.setNameFilters(filtros);
    dialogo.setDirectory(QFileInfo(base_).absolutePath());
    dialogo.selectFile(NomeSugerido(titulo_) + QStringLiteral(".pdf"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
        return;
    }
    QString destino = dialogo.selectedFiles().constFirst();
    const QString sufixo = QFileInfo(destino).suffix().toLower();
    const TipoArquivo* tipo = nullptr;
    for (const TipoArquivo& t : kTipos) {
        // The suffix is lowercased first, so "x.XLSX" picks the spreadsheet type and no extension
        // is added.
        tipo = sufixo == QLatin1String(t.extensao) ? &t : tipo;
    }
    // A name without one of the three extensions takes the type chosen in the dialog; the
    // dialog only asked about replacing the name as typed.
    if (tipo == nullptr) {
        tipo = &TipoDoFiltro(filtros, dialogo.selectedNameFilter());
        destino += QLatin1Char('.') + QString::fromLatin1(tipo->extensao);
        if (QFile::exists(destino) &&
            MostraCaixa(QStringLiteral("O arquivo \"%1\" já existe. Deseja substituí-lo?")
                            .arg(destino)
                            .toStdString(),
                        windowTitle().toStdString(), MB_YESNO | MB_ICONQUESTION) != IDYES) {
            return;
        }
    }
    // For example, base "/tmp/r1" and the xlsx type give "/tmp/r1.xlsx".
    const QString origem = base_ + QLatin1Char('.') + QString::fromLatin1(tipo->extensao);
    // When the destination is the source itself, saving returns at once; otherwise the removal
    // below would delete the source before copying.
    if (QFileInfo(origem) == QFileInfo(destino)) {
        return;
    }
    // QFile::copy does not overwrite an existing file, so the destination is removed first, and
    // either failure shows the same warning.
    if ((QFile::exists(destino) && !QFile::remove(destino)) || !QFile::copy(origem, destino)) {
        MostraAviso(QStringLiteral("O arquivo não foi salvo em \"%1\".").arg(destino),
                    windowTitle());
    }
}

// The spreadsheet's existence is checked first, so a missing file and a failure to open it give
// different warnings.
void CVisualizadorRelatorio::AbrePlanilha() {
    const QString planilha = base_ + QStringLiteral(".xlsx");
    if (!QFileInfo(planilha).isFile()) {
        MostraAviso(
            QStringLiteral("A planilha do relatório não foi encontrada: \"%1\".").arg(planilha),
            windowTitle());
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(planilha))) {
        MostraAviso(
            QStringLiteral("Nenhum programa de planilhas abriu o arquivo \"%1\".").arg(planilha),
            windowTitle());
    }
}
