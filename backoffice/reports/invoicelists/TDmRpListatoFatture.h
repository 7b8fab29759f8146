#pragma once

#include "TDatiStampaListatoFatture.h"

#include <QList>

class Database;

// One invoice of the listing with the totals worked out of its header.
struct ListatoFattureRow {
    int ANNO = 0;
    int NUMEROFATTURA = 0;
    int CLIENTE = 0;
    QDate DATAOPERAZIONE;
    double LORDOIVA1 = 0;
    double SCONTO = 0; // percent
    double TOTALESCONTATO = 0; // gross less discount
    double IMPONIBILE = 0;
    double IVA = 0;
    double ALIQUOTA = 0; // VAT rate of IVA1, 0 without one
    QString FTTIPOELABORAZIONE;
    QString RAGIONESOCIALE; // the recipient's name
};

// The invoices of a period, one kind, their state and optionally one recipient, joined to
// their recipient (customers for "B", "O" and "C", meal-ticket issuers otherwise): an
// invoice whose recipient is missing is not listed. Reads only.
class TDmRpListatoFatture {
public:
    explicit TDmRpListatoFatture(Database &db);

    // A query that fails throws, with the database's text.
    void ApriListato(const TDatiStampaListatoFatture &dati);
    const QList<ListatoFattureRow> &rows() const { return m_rows; }

    // Discount, discounted total, taxable amount and VAT of an invoice, rounded to cents
    // as the invoices are; the VAT is taken out of the VAT-inclusive total.
    static void CalcolaTotali(ListatoFattureRow &row);

private:
    Database &m_db;
    QList<ListatoFattureRow> m_rows;
};
