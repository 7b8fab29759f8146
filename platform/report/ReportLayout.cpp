/*
 * Stacks bands down the page, with m_y as the next free height and totals kept both per page and
 * for the whole run. place() drives it: it opens a page when none is open, changes page when a
 * band does not fit, then copies the band's items in page coordinates. finish() closes the last
 * page, fills in page numbers and resets the state for another document.
 */
#include "ReportLayout.h"

namespace {

double heightOf(const QList<ReportBand> &bands)
{
    double height = 0;
    for (const ReportBand &band : bands)
        height += band.height();
    return height;
}

} // namespace

ReportLayout::ReportLayout(const ReportPageSetup &setup)
    : m_setup(setup)
{
    m_document.paperSize = setup.paperSize;
    m_document.title = setup.title;
}

double ReportLayout::footerTop() const
{
    return m_setup.paperSize.height() - m_setup.margins.bottom() - m_footerHeight;
}

void ReportLayout::openPage()
{
    m_document.pages.append(ReportPage {});
    m_pageOpen = true;
    m_pageUsed = false;
    m_breakPending = false;
    m_pageTotals.clear();
    // Taken before the page's own bands are added, so it equals the running totals at the end of
    // the previous page.
    m_broughtForward = m_running;
    m_y = m_setup.margins.top();

    ReportPageInfo info;
    info.page = int(m_document.pages.size());
    info.broughtForward = m_broughtForward;
    // The footer is built again with the page's final totals when the page closes; this
    // first build only reserves its height.
    m_footerHeight = m_footer ? heightOf(m_footer(info)) : 0;
    if (m_header) {
        for (const ReportBand &band : m_header(info)) {
            if (band.isEmpty())
                continue;
            placeAt(band, m_y);
            m_y += band.height();
        }
    }
}

void ReportLayout::closePage(bool last)
{
    if (m_footer) {
        ReportPageInfo info;
        info.page = int(m_document.pages.size());
        info.last = last;
        info.broughtForward = m_broughtForward;
        info.pageTotals = m_pageTotals;
        info.runningTotals = m_running;
        // This build is positioned by its own height, but place() broke pages against the height
        // measured in openPage(), so both builds need the same height.
        const QList<ReportBand> bands = m_footer(info);
        double y = m_setup.paperSize.height() - m_setup.margins.bottom() - heightOf(bands);
        for (const ReportBand &band : bands) {
            placeAt(band, y);
            y += band.height();
        }
    }
    m_pageOpen = false;
}

void ReportLayout::placeAt(const ReportBand &band, double y)
{
    const double left = m_setup.margins.left();
    QList<ReportItem> &items = m_document.pages.last().items;
    const QRectF area(left, y, m_setup.contentWidth(), band.height());
    // Items are painted in list order: the background goes first, under the texts, and the
    // unfilled frame last.
    if (band.background().isValid()) {
        ReportItem box;
        box.kind = ReportItem::Kind::Box;
        box.rect = area;
        box.penWidth = 0;
        box.fill = band.background();
        items.append(box);
    }
    for (ReportItem item : band.items()) {
        item.rect.translate(left, y);
        items.append(std::move(item));
    }
    if (band.frameWidth() > 0) {
        ReportItem frame;
        frame.kind = ReportItem::Kind::Box;
        frame.rect = area;
        frame.penWidth = band.frameWidth();
        items.append(frame);
    }
}

int ReportLayout::place(const ReportBand &band)
{
    if (!m_pageOpen)
        openPage();
    // Returning here keeps a pending break for the next band with content.
    if (band.isEmpty())
        return int(m_document.pages.size()) - 1;

    const bool wantsBreak = m_breakPending || band.startsNewPage();
    m_breakPending = false;
    // Without m_pageUsed, a band too high for a fresh page would leave an empty page behind. The
    // 1e-6 absorbs rounding in summed heights: with footerTop() at 280, a band of 10 at 270 stays
    // and one of 10.1 moves on.
    if (m_pageUsed && (wantsBreak || m_y + band.height() > footerTop() + 1e-6)) {
        closePage(false);
        openPage();
    }
    // A band higher than a whole page goes on a page of its own and is cut at its foot.
    const double y = band.atBottom() ? qMax(m_y, footerTop() - band.height()) : m_y;
    placeAt(band, y);
    // After an atBottom() band m_y is at footerTop() or below, so the next band starts a new page.
    m_y = y + band.height();
    m_pageUsed = true;
    // Added after a possible page change, so a moved band counts on its new page and not in the
    // closed page's footer.
    m_pageTotals.add(band.totals());
    m_running.add(band.totals());
    return int(m_document.pages.size()) - 1;
}

ReportDocument ReportLayout::finish()
{
    if (!m_pageOpen)
        openPage();
    closePage(true);

    const QString count = QString::number(m_document.pageCount());
    for (int p = 0; p < m_document.pageCount(); ++p) {
        for (ReportItem &item : m_document.pages[p].items) {
            if (!item.pageNumber)
                continue;
            // On the third of 12 pages, "%1/%2" becomes "3/12".
            item.text.replace(QLatin1String("%2"), count);
            item.text.replace(QLatin1String("%1"), QString::number(p + 1));
            item.pageNumber = false;
        }
    }
    ReportDocument done = std::move(m_document);
    m_document = ReportDocument {};
    m_document.paperSize = m_setup.paperSize;
    m_document.title = m_setup.title;
    m_running.clear();
    return done;
}
