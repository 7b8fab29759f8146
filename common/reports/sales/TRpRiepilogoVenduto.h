#pragma once

#include "BandReport.h"
#include "ListingOptions.h"
#include "TDmRpRiepilogoVenduto.h"

class ReportDevices;
struct ReportDestination;

// "Stampa riepilogativa venduto", A4 portrait: the summary's rows grouped by merchandise
// class, with class totals, each class's share of the grand total and, as asked, the
// average service time and the share a waiter accrues on each class.
class TRpRiepilogoVenduto : public BandReport {
public:
    // A company name left empty is not printed.
    using Options = ListingOptions;

    // The module's rows must be loaded (LoadSoldItems).
    TRpRiepilogoVenduto(const TDmRpRiepilogoVenduto &data, const TDatiStampaRiepilogoVenduto &dati,
        Options options);

    // The whole run: the query, the rows, the document. No rows: an empty document
    // (no page), which is not printed.
    static ReportDocument Execute(TDmRpRiepilogoVenduto &data,
        const TDatiStampaRiepilogoVenduto &dati, const Options &options);

protected:
    int rowCount() const override { return int(m_data.items().size()); }
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand columnHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;
    ReportBand summary(const ReportTotals &totals) override;
    int groupCount() const override { return 1; }
    QVariant groupKey(int level, int row) const override;
    ReportBand groupHeader(int level, int firstRow) override;
    ReportBand groupFooter(int level, int lastRow, const ReportTotals &totals) override;

private:
    // Left edges of the columns (millimetres), as the options arrange them.
    struct Columns {
        double codice = 0, descrizione = 16, qta = 75, prezzo = 88, perc = 111, maturato = 123,
               media = 145, omaggio = 170, end = 190;
    };
    void ArrangeColumns();
    // The amount a detail row accrues, rounded to cents; none when the class has no
    // percentage.
    std::optional<double> accrued(const SoldItem &item) const;
    ReportBand totalsBand(const QString &caption, const ReportTotals &totals, bool withShare);

    const TDmRpRiepilogoVenduto &m_data;
    TDatiStampaRiepilogoVenduto m_dati;
    Options m_options;
    Columns m_col;
    bool m_perc = false;
    bool m_media = false;
};

// Runs the summary and sends it: to the preview, the printer or a PDF. False when there
// was nothing to print.
bool PrintSalesSummary(TDmRpRiepilogoVenduto &data, const TDatiStampaRiepilogoVenduto &dati,
    const TRpRiepilogoVenduto::Options &options, const ReportDestination &destination,
    ReportDevices &devices);
