#pragma once

#include "BandReport.h"
#include "ListingBands.h"
#include "TDmRpDatiFatture.h"

#include <QDateTime>

// The billing data of badge or voucher customers, A4 portrait: the sales of the period
// customer by customer, with counts, amounts and (vouchers) covers.
class TRpDatiFatture : public BandReport {
public:
    using Options = ListingOptions;

    // Reads the module's rows for this report's kind and lays them out; an empty
    // document (no page) when there are none. A query that fails throws (TDmRpDatiFatture).
    ReportDocument Run(TDmRpDatiFatture &data, const TDatiStampaFattBadgeBuoni &params);

    virtual bool badge() const = 0;
    virtual QString reportTitle() const = 0;

protected:
    explicit TRpDatiFatture(Options options);

    int rowCount() const override { return m_data ? int(m_data->rows().size()) : 0; }
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand columnHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;

    const DatiFattureRow &row(int r) const { return m_data->rows()[r]; }

    TDmRpDatiFatture *m_data = nullptr;
    TDatiStampaFattBadgeBuoni m_params;
    Options m_options;
};

// "Dati fatturazione badge": by customer, then by badge.
class TRpDatiFattureBadge : public TRpDatiFatture {
public:
    explicit TRpDatiFattureBadge(Options options = {})
        : TRpDatiFatture(std::move(options))
    {
    }
    bool badge() const override { return true; }
    QString reportTitle() const override { return QStringLiteral("Dati fatturazione badge"); }

protected:
    int groupCount() const override { return 2; }
    QVariant groupKey(int level, int row) const override;
    ReportBand groupHeader(int level, int firstRow) override;
    ReportBand groupFooter(int level, int lastRow, const ReportTotals &totals) override;
    ReportBand detail(int row) override;
    ReportBand summary(const ReportTotals &totals) override;
};

// "Dati fatturazione buoni": by customer, with the covers.
class TRpDatiFattureBuoni : public TRpDatiFatture {
public:
    explicit TRpDatiFattureBuoni(Options options = {})
        : TRpDatiFatture(std::move(options))
    {
    }
    bool badge() const override { return false; }
    QString reportTitle() const override { return QStringLiteral("Dati fatturazione buoni"); }

protected:
    int groupCount() const override { return 1; }
    QVariant groupKey(int level, int row) const override;
    ReportBand groupHeader(int level, int firstRow) override;
    ReportBand groupFooter(int level, int lastRow, const ReportTotals &totals) override;
    ReportBand detail(int row) override;
    ReportBand summary(const ReportTotals &totals) override;
};
