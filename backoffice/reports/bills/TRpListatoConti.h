#pragma once

#include "ListingReport.h"
#include "TDmListatoConti.h"

#include <QDateTime>

// "Listato conti", A4 landscape: one line per closed sale with its amounts and payment
// split, grouped by cash desk with the desk's totals, and the totals of the period.
class TRpListatoConti : public GroupTotalsListing<TDmListatoConti> {
public:
    TRpListatoConti(
        const TDmListatoConti &data, const TDatiStampaListatoConti &dati, Options options);

    // The query and the document; an empty document (no page) when no sale was found.
    static ReportDocument Execute(
        TDmListatoConti &data, const TDatiStampaListatoConti &dati, const Options &options);

protected:
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand columnHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;
    QVariant groupKey(int level, int row) const override;
    ReportBand groupHeader(int level, int firstRow) override;
    // A desk's totals or the period's.
    ReportBand totals(const ReportTotals &totals, bool desk) override;

private:
    TDatiStampaListatoConti m_dati;
};
