#pragma once

#include "ListingReport.h"
#include "SystemClock.h"
#include "TDmEstrattoConto.h"

struct TRpEstrattoContoOptions : ListingOptions {
    bool newPagePerCustomer = true;
};

// "Estratto Conto", A4 portrait: each customer's movements with debit, credit (cash and
// tickets) and, when nothing is filtered out, the opening and running balance.
class TRpEstrattoConto : public ListingReport<TDmEstrattoConto, TRpEstrattoContoOptions> {
public:
    TRpEstrattoConto(
        const TDmEstrattoConto &data, const TDatiStampaEstrattoConto &dati, Options options);
    static ReportDocument Execute(
        TDmEstrattoConto &data, const TDatiStampaEstrattoConto &dati, const Options &options);

protected:
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;
    int groupCount() const override { return 1; }
    QVariant groupKey(int, int row) const override { return m_data.rows()[row].CLIENTE; }
    ReportBand groupHeader(int level, int firstRow) override;
    ReportBand groupFooter(int level, int lastRow, const ReportTotals &totals) override;
    bool groupStartsNewPage(int) const override { return m_options.newPagePerCustomer; }

private:
    TDatiStampaEstrattoConto m_dati;
    bool m_balance;
};

// "Listato di controllo", A4 portrait: every customer's movements by date, marking those
// the last official journal holds.
class TRpListatoControllo : public ListingReport<TDmEstrattoConto> {
public:
    TRpListatoControllo(
        const TDmEstrattoConto &data, const TDatiStampaEstrattoConto &dati, Options options);
    static ReportDocument Execute(TDmEstrattoConto &data, const TDatiStampaEstrattoConto &dati,
        bool journalOnly, const Options &options);

protected:
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand columnHeader(const ReportPageInfo &info) override;
    ReportBand summary(const ReportTotals &totals) override;

private:
    TDatiStampaEstrattoConto m_dati;
};
