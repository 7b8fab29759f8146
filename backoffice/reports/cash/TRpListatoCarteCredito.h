#pragma once

#include "ListingReport.h"
#include "SystemClock.h"
#include "TDatiStampaCarteCredito.h"

#include <QDateTime>
#include <QHash>
#include <QList>

class Database;

// One closed sale paid, fully or in part, by credit card.
struct CartaCreditoRow {
    int CT_CARTACREDITO = 0;
    QDateTime DATAINSERIMENTO;
    int PROGRESSIVO = 0;
    int NTAVOLO = 0;
    double IMPORTONETTO = 0;
    double IMPCARTACREDITO = 0;
    QString TIPODOCUMENTO;
};

// The sales of a period with a card kind, by kind, time and number. Reads only.
class TDmListatoCarteCredito {
public:
    explicit TDmListatoCarteCredito(Database &db);
    // A query that fails throws, with the database's text.
    void Apri(const TDatiStampaCarteCredito &dati);
    const QList<CartaCreditoRow> &rows() const { return m_rows; }
    QString carta(int id) const { return m_cards.value(id); }
    // RAGIONESOCIALE of the venue's first row, empty without one.
    QString intestazione() const { return m_heading; }

private:
    Database &m_db;
    QList<CartaCreditoRow> m_rows;
    QHash<int, QString> m_cards;
    QString m_heading;
};

// "Listato Carte di Credito", A4 portrait in one or two page columns: the sales by card
// kind with the net and card amounts, the kinds' totals and the general totals; the page
// header on the first page, the page number on the last.
class TRpListatoCarteCredito : public GroupTotalsListing<TDmListatoCarteCredito> {
public:
    TRpListatoCarteCredito(
        const TDmListatoCarteCredito &data, const TDatiStampaCarteCredito &dati, Options options);

    // The query and the document; an empty document (no page) when no sale qualifies.
    static ReportDocument Execute(
        TDmListatoCarteCredito &data, const TDatiStampaCarteCredito &dati, const Options &options);

protected:
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand columnHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;
    QVariant groupKey(int level, int row) const override;
    ReportBand groupHeader(int level, int firstRow) override;
    // " Totali" of a card kind (group), " Totali generali" of the period.
    ReportBand totals(const ReportTotals &totals, bool group) override;

private:
    bool twoColumns() const { return m_dati.Colonne == 2; }
    // Two page columns: the half pages laid side by side, the page number on the last.
    ReportDocument pairColumns(const ReportDocument &halves) const;

    TDatiStampaCarteCredito m_dati;
};

ReportDocument PrintCardListing(Database &db, const TDatiStampaCarteCredito &dati,
    const TRpListatoCarteCredito::Options &options);
