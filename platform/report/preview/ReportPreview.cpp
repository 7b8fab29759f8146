/*
 * Shows a finished report page by page in a dialog. Navigation and zoom actions end in
 * setCurrentPage() or setZoom(), which bring the value into range, store it and call render(), so
 * picture and page label follow the same state. Printing and saving use the document the window
 * holds, not the picture on the screen.
 */
#include "ReportPreview.h"

#include "ReportError.h"
#include "ReportOutput.h"
#include "ReportPainter.h"
#include "ReportPrinting.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Zooming in from 1.0 in steps of 1.25 reaches about 4.77 after seven steps; the eighth stops at
// 5.
constexpr double MinZoom = 0.2;
constexpr double MaxZoom = 5.0;
} // namespace

ReportPreview::ReportPreview(ReportDocument document, QWidget *parent)
    : QDialog(parent)
    , m_document(std::move(document))
{
    // Reads the member, because the parameter has already been moved from.
    setWindowTitle(m_document.title.isEmpty()
            ? QStringLiteral("Anteprima di stampa")
            : QStringLiteral("Anteprima di stampa - %1").arg(m_document.title));

    auto *toolBar = new QToolBar(this);
    toolBar->addAction(QStringLiteral("Stampa"), this, &ReportPreview::askPrint);
    toolBar->addAction(QStringLiteral("Salva PDF"), this, &ReportPreview::askSavePdf);
    toolBar->addSeparator();
    toolBar->addAction(QStringLiteral("|<"), this, &ReportPreview::firstPage)
        ->setToolTip(QStringLiteral("Prima pagina"));
    toolBar->addAction(QStringLiteral("<"), this, &ReportPreview::previousPage)
        ->setToolTip(QStringLiteral("Pagina precedente"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setMargin(6);
    toolBar->addWidget(m_pageLabel);
    toolBar->addAction(QStringLiteral(">"), this, &ReportPreview::nextPage)
        ->setToolTip(QStringLiteral("Pagina successiva"));
    toolBar->addAction(QStringLiteral(">|"), this, &ReportPreview::lastPage)
        ->setToolTip(QStringLiteral("Ultima pagina"));
    toolBar->addSeparator();
    toolBar->addAction(QStringLiteral("Zoom -"), this, &ReportPreview::zoomOut);
    toolBar->addAction(QStringLiteral("Zoom +"), this, &ReportPreview::zoomIn);
    toolBar->addAction(QStringLiteral("Larghezza pagina"), this, &ReportPreview::fitWidth);
    toolBar->addAction(QStringLiteral("Pagina intera"), this, &ReportPreview::fitPage);
    toolBar->addSeparator();
    toolBar->addAction(QStringLiteral("Chiudi"), this, &QDialog::accept);

    // Created without a parent, since setWidget() below gives it to the scroll area, which then
    // owns it.
    m_pageView = new QLabel;
    m_pageView->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_pageView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(m_scroll, 1);

    render(); // the page label's text first: the tool bar's width counts it
    if (const QScreen *screen = this->screen()) {
        // Wide enough for the whole tool bar, "Chiudi" included, where the screen allows:
        // on a small screen without a window manager it is the only way out.
        const QSize room = screen->availableGeometry().size();
        // On a 1000 x 800 screen this asks for 800 x 640; a tool bar 900 wide raises the width to
        // 900, and one of 1100 is held to 1000.
        const QSize size = room * 0.8;
        resize(
            QSize(qMax(size.width(), toolBar->sizeHint().width()), size.height()).boundedTo(room));
    }
}

void ReportPreview::preview(const ReportDocument &document, QWidget *parent)
{
    // The window is a local object and exec() blocks, so the window and the document it holds are
    // gone when this returns.
    ReportPreview window(document, parent);
    window.exec();
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The viewport has its size only once the window is laid out for showing; before
    // that the page would fit a default-sized, tiny viewport.
    if (!m_shown) {
        // Fitting happens at the first showing only; if the window is hidden and shown again, the
        // zoom chosen meanwhile stays.
        m_shown = true;
        fitWidth();
    }
}

double ReportPreview::screenDotsPerMm() const
{
    // At 96 dpi this is about 3.78, so the 210 mm of an A4 page take 794 dots at zoom 1.
    return logicalDpiX() / 25.4;
}

void ReportPreview::setCurrentPage(int page)
{
    // The navigation slots rely on this clamping: they pass -1 or one page too many at the ends. A
    // document without pages stays at page 0.
    const int last = qMax(0, m_document.pageCount() - 1);
    m_page = qBound(0, page, last);
    render();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = qBound(MinZoom, zoom, MaxZoom);
    render();
}

void ReportPreview::fitWidth()
{
    // 20 pixels stay free beside the page. A viewport 814 wide leaves 794, which for A4 at 96 dpi
    // gives a zoom of about 1.
    const double available = m_scroll->viewport()->width() - 20;
    setZoom(available / (m_document.paperSize.width() * screenDotsPerMm()));
}

void ReportPreview::fitPage()
{
    const QSize viewport = m_scroll->viewport()->size() - QSize(20, 20);
    const double dots = screenDotsPerMm();
    // The smaller ratio wins, so that the tighter side decides; setZoom() may still raise the
    // result to the minimum.
    setZoom(qMin(viewport.width() / (m_document.paperSize.width() * dots),
        viewport.height() / (m_document.paperSize.height() * dots)));
}

QImage ReportPreview::pageImage() const
{
    const double dotsPerMm = screenDotsPerMm() * m_zoom;
    const QSize size(qCeil(m_document.paperSize.width() * dotsPerMm),
        qCeil(m_document.paperSize.height() * dotsPerMm));
    QImage image(size, QImage::Format_RGB32);
    // The image keeps the screen's resolution at every zoom; the enlargement reaches the painter
    // through dotsPerMm alone.
    const int dotsPerMeter = qRound(logicalDpiX() / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    // A document without pages gives a blank white sheet.
    if (m_page < m_document.pageCount()) {
        QPainter painter(&image);
        paintReportPage(painter, m_document.pages[m_page], dotsPerMm);
    }
    return image;
}

QString ReportPreview::pageText() const
{
    return m_pageLabel->text();
}

void ReportPreview::render()
{
    m_pageView->setPixmap(QPixmap::fromImage(pageImage()));
    // The scroll area does not resize its widget by default, so the label must take the size of
    // the new pixmap itself, or scrolling would go by the old one.
    m_pageView->adjustSize();
    m_pageLabel->setText(QStringLiteral("Pagina %1 di %2")
                             .arg(m_document.pageCount() ? m_page + 1 : 0)
                             .arg(m_document.pageCount()));
}

void ReportPreview::savePdf(const QString &path)
{
    ReportOutput::writePdf(m_document, path);
}

void ReportPreview::print(QPrinter &printer)
{
    ReportOutput::print(m_document, printer);
}

void ReportPreview::askPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_document.title);
    QPrintDialog dialog(&printer, this);
    // The upper limit is kept at 1 or more, so the range stays valid for a document without pages.
    dialog.setMinMax(1, qMax(1, m_document.pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        print(printer);
        // Skipped when print() throws, so listeners do not take a failed print for a done one.
        emit printed();
    } catch (const ReportError &e) {
        QMessageBox::critical(this, QStringLiteral("Errore"), e.message());
    }
}

void ReportPreview::askSavePdf()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salva come PDF"),
        m_document.title + QStringLiteral(".pdf"), QStringLiteral("Documenti PDF (*.pdf)"));
    // The path is empty when the operator cancels the file dialog.
    if (path.isEmpty())
        return;
    try {
        savePdf(path);
    } catch (const ReportError &e) {
        QMessageBox::critical(this, QStringLiteral("Errore"), e.message());
    }
}
