#pragma once

#include "ListingReport.h"
#include "SystemClock.h"
#include "TDmListaBadge.h"

#include <QDateTime>

struct TRpListaBadgeOptions : ListingOptions {
    bool nuovaPagina = false;
};

// "Lista Badge", A4 portrait: the badges customer by customer, a new page for each
// customer when asked.
class TRpListaBadge : public ListingReport<TDmListaBadge, TRpListaBadgeOptions> {
public:
    TRpListaBadge(const TDmListaBadge &data, Options options);

    // The document of the module's list; empty (no page) when the list is.
    static ReportDocument Document(const TDmListaBadge &data, const Options &options);

protected:
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;
    int groupCount() const override { return 1; }
    QVariant groupKey(int level, int row) const override;
    ReportBand groupHeader(int level, int firstRow) override;
    ReportBand groupFooter(int level, int lastRow, const ReportTotals &totals) override;
    bool groupStartsNewPage(int) const override { return m_options.nuovaPagina; }

private:
};
