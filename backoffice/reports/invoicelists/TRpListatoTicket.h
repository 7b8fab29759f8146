#pragma once

#include "ListingReport.h"
#include "TDmRpListatoTicket.h"

// "Listato ticket", A4 portrait: the ticket slots of a period under their issuer, with the
// issuer's count and total.
class TRpListatoTicket : public ListingReport<TDmRpListatoTicket> {
public:
    TRpListatoTicket(
        const TDmRpListatoTicket &data, const TDatiStampaListatoTicket &dati, Options options);

    // The listing and the document; an empty document (no page) without tickets.
    static ReportDocument Esegui(
        TDmRpListatoTicket &data, const TDatiStampaListatoTicket &dati, const Options &options);

protected:
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand columnHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;
    int groupCount() const override { return 1; }
    QVariant groupKey(int level, int row) const override;
    ReportBand groupHeader(int level, int firstRow) override;
    ReportBand groupFooter(int level, int lastRow, const ReportTotals &totals) override;

private:
    TDatiStampaListatoTicket m_dati;
};
