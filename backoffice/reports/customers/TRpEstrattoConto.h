#pragma once

#include "BandReport.h"
#include "SystemClock.h"
#include "TDmEstrattoConto.h"

// "Estratto Conto", A4 portrait: each customer's movements with debit, credit (cash and
// tickets) and, when nothing is filtered out, the opening and running balance.
class TRpEstrattoConto : public BandReport {
public:
    struct Options {
        QString companyName;
        QDateTime printedAt = SystemClock::now();
        bool newPagePerCustomer = true;
    };

    TRpEstrattoConto(
        const TDmEstrattoConto &data, const TDatiStampaEstrattoConto &dati, Options options);
    static ReportDocument Execute(
        TDmEstrattoConto &data, const TDatiStampaEstrattoConto &dati, const Options &options);

protected:
    int rowCount() const override { return int(m_data.rows().size()); }
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;
    int groupCount() const override { return 1; }
    QVariant groupKey(int, int row) const override { return m_data.rows()[row].CLIENTE; }
    ReportBand groupHeader(int level, int firstRow) override;
    ReportBand groupFooter(int level, int lastRow, const ReportTotals &totals) override;
    bool groupStartsNewPage(int) const override { return m_options.newPagePerCustomer; }

private:
    const TDmEstrattoConto &m_data;
    TDatiStampaEstrattoConto m_dati;
    Options m_options;
    bool m_balance;
};

// "Listato di controllo", A4 portrait: every customer's movements by date, marking those
// the last official journal holds.
class TRpListatoControllo : public BandReport {
public:
    struct Options {
        QString companyName;
        QDateTime printedAt = SystemClock::now();
    };

    TRpListatoControllo(
        const TDmEstrattoConto &data, const TDatiStampaEstrattoConto &dati, Options options);
    static ReportDocument Execute(TDmEstrattoConto &data, const TDatiStampaEstrattoConto &dati,
        bool journalOnly, const Options &options);

protected:
    int rowCount() const override { return int(m_data.rows().size()); }
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand columnHeader(const ReportPageInfo &info) override;
    ReportBand summary(const ReportTotals &totals) override;

private:
    const TDmEstrattoConto &m_data;
    TDatiStampaEstrattoConto m_dati;
    Options m_options;
};
