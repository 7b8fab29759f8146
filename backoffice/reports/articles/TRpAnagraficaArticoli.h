#pragma once

#include "ListingReport.h"
#include "TDmRpAnagraficaArticoli.h"

#include <QDateTime>

// "Stampa Anagrafica Articoli", A4 portrait: the selections that were set, then the
// articles, grouped by print sector or by class when ordered by them.
class TRpAnagraficaArticoli : public ListingReport<TDmRpAnagraficaArticoli> {
public:
    TRpAnagraficaArticoli(const TDmRpAnagraficaArticoli &data,
        const TDatiStampaAnagraficaArticoli &selections, int orderKind, Options options);

    // The query and the document; empty (no page) when no article is selected.
    static ReportDocument Execute(TDmRpAnagraficaArticoli &data,
        const TDatiStampaAnagraficaArticoli &selections, int orderKind, const Options &options);

protected:
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand columnHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;
    int groupCount() const override { return m_grouped ? 1 : 0; }
    QVariant groupKey(int level, int row) const override;
    ReportBand groupHeader(int level, int firstRow) override;

private:
    // The captions and values of the selections that are set.
    QList<std::pair<QString, QString>> ShowSelections() const;

    TDatiStampaAnagraficaArticoli m_sel;
    int m_order;
    bool m_grouped;
};
