#pragma once

#include "ListingReport.h"
#include "TDmRpListatoFatture.h"

#include <QDateTime>

class Database;

// "Listato Fatture", A4 portrait: one line per invoice with its discount, discounted total,
// VAT and taxable amount, and their totals.
class TRpListatoFatture : public ListingReport<TDmRpListatoFatture> {
public:
    TRpListatoFatture(
        const TDmRpListatoFatture &data, const TDatiStampaListatoFatture &dati, Options options);

    // The title of a kind of invoice.
    static QString Titolo(const QString &tipoFattura);
    // The query and the document; an empty document (no page) when no invoice was found.
    static ReportDocument Esegui(
        TDmRpListatoFatture &data, const TDatiStampaListatoFatture &dati, const Options &options);

protected:
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand columnHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;
    ReportBand summary(const ReportTotals &totals) override;

private:
    TDatiStampaListatoFatture m_dati;
};

// The listing of a selection on the invoice database.
ReportDocument StampaListatoFatture(
    Database &db, const TDatiStampaListatoFatture &dati, const TRpListatoFatture::Options &options);
