#pragma once

#include "ListingReport.h"
#include "SystemClock.h"
#include "TDmRpUscite.h"

#include <QDateTime>

class Database;

// "Spese", A4 portrait: one line per cash-out or cash difference and the total; the
// page header on the first page, the page footer on the last.
class TRpUscite : public ListingReport<TDmRpUscite> {
public:
    TRpUscite(const TDmRpUscite &data, Options options);

    // The query and the document; an empty document (no page) when no row qualifies.
    static ReportDocument Execute(
        TDmRpUscite &data, const TDatiStampaUscite &dati, const Options &options);

protected:
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand columnHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;
    ReportBand summary(const ReportTotals &totals) override;

private:
};

// The print of a selection on the main database.
ReportDocument PrintCashOuts(
    Database &db, const TDatiStampaUscite &dati, const TRpUscite::Options &options);
