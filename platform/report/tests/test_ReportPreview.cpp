/*
 * Drives the print preview window as a user would: turning pages, zooming, saving a PDF and
 * opening it on screen. The documents come from pages(), with a black box and a numbered line on
 * each page. The first two tests work on a window that is not shown; the last two show it and wait
 * for it to settle, because widget sizes and visibility mean something only after the layout has
 * run.
 */
#include "ReportLayout.h"
#include "ReportPreview.h"
#include "ReportTestPrint.h"
#include "TestSupport.h"

#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

ReportDocument pages(int count)
{
    ReportPageSetup setup;
    setup.paperSize = QSizeF(148, 210);
    setup.title = QStringLiteral("Menu' del giorno");
    ReportLayout layout(setup);
    for (int p = 1; p <= count; ++p) {
        ReportBand band(20);
        band.addBox(QRectF(0, 0, 128, 20), 0, Qt::black);
        band.addText(QRectF(0, 25, 100, 6), QStringLiteral("Pagina %1").arg(p));
        layout.place(band);
        layout.breakPage();
    }
    return layout.finish();
}

} // namespace

TEST(ReportPreview, NavigatesThePagesWithinTheDocument)
{
    ReportPreview preview(pages(3));
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Anteprima di stampa - Menu' del giorno"));
    EXPECT_EQ(preview.pageText(), QStringLiteral("Pagina 1 di 3"));
    preview.nextPage();
    // The index counts from 0, the text shown to the user from 1.
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_EQ(preview.pageText(), QStringLiteral("Pagina 2 di 3"));
    preview.lastPage();
    // A step past either end leaves the page where it is.
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 2);
    preview.firstPage();
    preview.previousPage();
    EXPECT_EQ(preview.currentPage(), 0);
    // An index beyond the document is limited to its last page.
    preview.setCurrentPage(7);
    EXPECT_EQ(preview.currentPage(), 2);
}

TEST(ReportPreview, ShowsThePageAtTheZoomAndSavesItAsPdf)
{
    ReportPreview preview(pages(2));
    preview.setZoom(1.0);
    const QImage normal = preview.pageImage();
    preview.zoomIn();
    const QImage larger = preview.pageImage();
    // One step multiplies the zoom by 1.25; the tolerance covers image sizes rounded to whole
    // pixels.
    EXPECT_NEAR(double(larger.width()) / normal.width(), 1.25, 0.02);
    EXPECT_NEAR(double(normal.height()) / normal.width(), 210.0 / 148.0, 0.02);
    // The black box in the top part of the page, white paper around it.
    const QPoint inBox(normal.width() / 2, int(normal.height() * 20.0 / 210.0));
    // The point lies 20 mm below the paper's edge, so it falls in the 20 mm high box as long as
    // the top margin is less than that.
    EXPECT_EQ(QColor(normal.pixel(inBox)), QColor(Qt::black));
    EXPECT_EQ(QColor(normal.pixel(2, 2)), QColor(Qt::white));

    preview.setZoom(1000);
    EXPECT_LE(preview.zoom(), 5.0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anteprima.pdf"));
    // Both pages must be in the file, although the window shows one at a time.
    preview.savePdf(path);
    const QString text = TestSupport::pdfToText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Pagina 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pagina 2")));
}

// On an 800-pixel screen four fifths of it would leave "Pagina intera" and "Chiudi" in the
// tool bar's overflow menu.
TEST(ReportPreview, OpensWithTheWholeToolBarInView)
{
    ReportPreview preview(pages(1));
    preview.show();
    ASSERT_TRUE(TestSupport::settle(&preview));
    auto *toolBar = preview.findChild<QToolBar *>();
    ASSERT_NE(toolBar, nullptr);
    for (QAction *action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        const QWidget *button = toolBar->widgetForAction(action);
        ASSERT_NE(button, nullptr) << action->text().toStdString();
        // QToolBar hides the buttons that do not fit and offers them in its extension menu, so
        // visibility tells whether the bar is wide enough.
        EXPECT_TRUE(button->isVisible()) << action->text().toStdString() << " is not in view";
    }
}

// The window opens with the page as wide as its view, readable rather than a thumbnail.
TEST(ReportPreview, OpensAtThePageWidth)
{
    ReportPreview preview(pages(1));
    // No zoom is set here, so the one measured is the zoom the window chose on opening.
    preview.resize(700, 500);
    preview.show();
    ASSERT_TRUE(TestSupport::settle(&preview));
    auto *scroll = preview.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    const int view = scroll->viewport()->width();
    // In a very narrow view the 60 pixels allowed below would accept almost any page width.
    EXPECT_GT(view, 400);
    // Within the view, less a scroll bar that the page's height may bring.
    const int page = preview.pageImage().width();
    EXPECT_LE(page, view) << "zoom " << preview.zoom();
    EXPECT_GE(page, view - 60) << "zoom " << preview.zoom();
}
