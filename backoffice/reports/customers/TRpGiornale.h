#pragma once

#include "ListingReport.h"
#include "SystemClock.h"

#include <QDate>
#include <QDateTime>
#include <QList>

class Database;

// One movement of the customer journal: an on-account document or a payment.
struct GiornaleMovimento {
    QString TIPO; // the document kind, "P " for a payment
    int NR_OPERAZIONE = 0; // receipt or invoice number, 0 otherwise
    int CLIENTE = 0;
    QString RAGIONESOCIALE;
    QDateTime DATA_OP;
    double DARE = 0;
    double AVERE = 0;
    double SALDO = 0; // the running balance after this movement
};

// The journal of every customer's on-account documents and payments of a period in date
// order, with the figures brought forward from before it; affiliated customers' movements
// of the period are left out. Reads only, but for the official print's date.
class TDmGiornale {
public:
    explicit TDmGiornale(Database &db);

    // A query that fails throws, with the database's text.
    void Apri(const QDate &inizio, const QDate &fine);
    const QList<GiornaleMovimento> &rows() const { return m_rows; }
    double dareIniziale() const { return m_dare0; }
    double avereIniziale() const { return m_avere0; }
    double saldoIniziale() const { return m_avere0 - m_dare0; }

    // The end of the last official print (Cliente.DT_STAMPA_BOLLATO), invalid without one.
    QDate UltimaStampaBollato() const;
    // Records the end of an official print; a failure throws.
    void RegistraStampaBollato(const QDate &fine);

private:
    Database &m_db;
    QList<GiornaleMovimento> m_rows;
    double m_dare0 = 0;
    double m_avere0 = 0;
};

// "Giornale clienti", A4 portrait.
class TRpGiornale : public ListingReport<TDmGiornale> {
public:
    TRpGiornale(const TDmGiornale &data, const QDate &inizio, const QDate &fine, Options options);

    // The journal and the document; an empty document (no page) without movements.
    static ReportDocument Execute(
        TDmGiornale &data, const QDate &inizio, const QDate &fine, const Options &options);

protected:
    ReportBand detail(int row) override;
    ReportBand title() override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand columnHeader(const ReportPageInfo &info) override;
    ReportBand summary(const ReportTotals &totals) override;

private:
    QDate m_inizio;
    QDate m_fine;
};
