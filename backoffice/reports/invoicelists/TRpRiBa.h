#pragma once

#include "BandReport.h"
#include "TDmRpRiBa.h"

class Database;

// "Ricevuta Bancaria", A4 landscape: the bank-receipt list, a page per presentation bank
// with the bank's total.
class TRpRiBa : public BandReport {
public:
    explicit TRpRiBa(const TDmRpRiBa &data);

    // The receipts and the document; an empty document (no page) without receipts.
    static ReportDocument Esegui(TDmRpRiBa &data, const TParametriRiBa &p);

protected:
    int rowCount() const override { return int(m_data.rows().size()); }
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    int groupCount() const override { return 1; }
    QVariant groupKey(int level, int row) const override;
    ReportBand groupHeader(int level, int firstRow) override;
    bool groupStartsNewPage(int) const override { return true; }

private:
    const TDmRpRiBa &m_data;
};

// The list for a range of invoices on the main database.
ReportDocument StampaRicevuteBancarie(Database &db, const TParametriRiBa &p);
