#pragma once

#include "BandReport.h"
#include "ListingBands.h"

#include <utility>

// A listing over the rows of its data module (a class with rows()), with the options it
// is printed with; the subclass fills the bands.
template<class Data, class Opts = ListingOptions> class ListingReport : public BandReport {
public:
    using Options = Opts;

    // The listing titled `title`; an empty document (no page) when the data has no row.
    ReportDocument document(const QString &title)
    {
        if (rowCount() == 0)
            return {};
        ReportDocument doc = build();
        doc.title = title;
        return doc;
    }

protected:
    ListingReport(const ReportPageSetup &setup, const Data &data, Options options)
        : BandReport(setup)
        , m_data(data)
        , m_options(std::move(options))
    {
    }

    int rowCount() const override { return int(m_data.rows().size()); }

    const Data &m_data;
    Options m_options;
};

// A listing in one level of groups whose group footer and summary are one band of totals:
// each group's totals under the group, the whole listing's at its end. The subclass gives
// the groups' key and header and the totals band.
template<class Data, class Opts = ListingOptions>
class GroupTotalsListing : public ListingReport<Data, Opts> {
protected:
    using ListingReport<Data, Opts>::ListingReport;

    // The totals of a group (group true) or of the whole listing.
    virtual ReportBand totals(const ReportTotals &totals, bool group) = 0;

    int groupCount() const override { return 1; }
    ReportBand groupFooter(int, int, const ReportTotals &t) override { return totals(t, true); }
    ReportBand summary(const ReportTotals &t) override { return totals(t, false); }
};
