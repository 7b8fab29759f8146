#pragma once

#include "ReportLayout.h"

#include <QVariant>

// A report over rows: a subclass says how many rows there are and fills the bands; the
// engine lays them out in this order:
//
//   title (first page, under the page header)
//   for each row: the headers of the groups that start here, outermost first; the
//                 detail; the footers of the groups that end here, innermost first
//   summary (last page)
//
// with the page header and column header on top of every page and the page footer at
// its foot. A group starts at the first row and wherever its key, or the key of a group
// around it, changes. A band that does not fit in what is left of a page moves whole to
// the next page.
//
// Totals: a band's addTotal amounts count once the band is placed; a group footer gets
// its group's totals, the summary those of the whole report, the page footer those of
// its page, of the pages before and of the report so far.
class BandReport {
public:
    explicit BandReport(const ReportPageSetup &setup);
    virtual ~BandReport();

    BandReport(const BandReport &) = delete;
    BandReport &operator=(const BandReport &) = delete;

    ReportDocument build();

protected:
    const ReportPageSetup &pageSetup() const { return m_setup; }
    void setPageSetup(const ReportPageSetup &setup) { m_setup = setup; }
    // The row being laid out (-1 before the first and after the last); page headers read
    // it to show the data of the group on the page.
    int currentRow() const { return m_row; }

    virtual int rowCount() const = 0;
    virtual ReportBand detail(int row) = 0;

    virtual ReportBand title() { return {}; }
    virtual ReportBand pageHeader(const ReportPageInfo &) { return {}; }
    virtual ReportBand columnHeader(const ReportPageInfo &) { return {}; }
    virtual ReportBand pageFooter(const ReportPageInfo &) { return {}; }
    virtual ReportBand summary(const ReportTotals &) { return {}; }

    // Groups, level 0 the outermost.
    virtual int groupCount() const { return 0; }
    virtual QVariant groupKey(int /*level*/, int /*row*/) const { return {}; }
    virtual ReportBand groupHeader(int /*level*/, int /*firstRow*/) { return {}; }
    virtual ReportBand groupFooter(int /*level*/, int /*lastRow*/, const ReportTotals &)
    {
        return {};
    }
    // Each group of this level starts on a new page.
    virtual bool groupStartsNewPage(int /*level*/) const { return false; }

private:
    // The outermost level whose group changes between the two rows (groupCount() when
    // none does).
    int firstChangedLevel(int previousRow, int row) const;
    void place(
        ReportLayout &layout, const ReportBand &band, QList<ReportTotals> &groups, int fromLevel);

    ReportPageSetup m_setup;
    int m_row = -1;
};
