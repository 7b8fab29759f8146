#pragma once

#include "ReportBand.h"
#include "ReportDocument.h"
#include "ReportTotals.h"

#include <QMarginsF>
#include <functional>

struct ReportPageSetup {
    // Millimetres, width first, as the paper lies in the printer.
    QSizeF paperSize {210, 297};
    QMarginsF margins {10, 10, 10, 10};
    QString title;

    double contentWidth() const { return paperSize.width() - margins.left() - margins.right(); }
};

// What the page header and footer of a page are built from.
struct ReportPageInfo {
    // 1-based. The page count is known only at the end: page numbers that show it are
    // ReportBand::addPageNumber items.
    int page = 1;
    // Footer only: this page ends the report.
    bool last = false;
    // The totals of the bands placed before this page ("riporto").
    ReportTotals broughtForward;
    // Footer only: the totals of the bands placed on this page, and of every band so far.
    ReportTotals pageTotals;
    ReportTotals runningTotals;
};

// Lays bands out on pages, top to bottom: each page opens with its page header bands,
// closes with its page footer at the foot of the page, and a band that does not fit in
// what is left of the page moves to the next one whole. Page numbers are filled in when
// the document is finished.
class ReportLayout {
public:
    using PageBands = std::function<QList<ReportBand>(const ReportPageInfo &)>;

    explicit ReportLayout(const ReportPageSetup &setup);

    // Built for every page as it opens.
    void setPageHeader(PageBands header) { m_header = std::move(header); }
    // Built for every page as it closes; its height is reserved from the page's opening.
    void setPageFooter(PageBands footer) { m_footer = std::move(footer); }

    // Places the band and adds its totals; returns the page (0-based) it went on.
    int place(const ReportBand &band);
    // The next band goes on a new page, unless nothing has been placed on this one yet.
    void breakPage() { m_breakPending = true; }
    const ReportTotals &runningTotals() const { return m_running; }
    // Closes the last page (a report with no band still has one page) and fills in the
    // page numbers.
    ReportDocument finish();

private:
    void openPage();
    void closePage(bool last);
    void placeAt(const ReportBand &band, double y);
    double footerTop() const;

    ReportPageSetup m_setup;
    PageBands m_header;
    PageBands m_footer;
    ReportDocument m_document;
    bool m_pageOpen = false;
    bool m_breakPending = false;
    // Something other than the page header is on the current page.
    bool m_pageUsed = false;
    double m_y = 0;
    double m_footerHeight = 0;
    ReportTotals m_pageTotals;
    ReportTotals m_running;
    ReportTotals m_broughtForward;
};
