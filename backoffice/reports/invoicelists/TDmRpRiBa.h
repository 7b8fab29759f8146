#pragma once

#include <QDate>
#include <QList>
#include <QMap>

class Database;

// The invoice numbers of one year the bank receipts are made for.
struct TParametriRiBa {
    int Da = 0;
    int A = 0;
    int Anno = 0;
};

// One bank receipt: an invoice whose recipient pays by bank receipt.
struct RicevutaBancaria {
    double IMPORTO = 0;
    QString RAGIONESOCIALE, VIA, COMUNE, PROVINCIA, PIVA;
    int CAP = 0;
    int NR_FATTURA = 0;
    QDate DATA_FATTURA;
    int ID_BANCA = 0; // the bank the receipt is presented to, 0: none
    QString BANCA, CD_CONTO, ABI, CAB;
    int ID_BANCASOGGETTO = 0; // the debtor's own bank
    QString BANCASOGGETTO, ABISOGGETTO, CABSOGGETTO;
};

// The receipts of a range of invoice numbers, by presentation bank, with each bank's
// total: meal-ticket invoices ("T") of issuers and voucher and badge invoices ("B") of
// customers whose payment method is by bank receipt. Reads only.
class TDmRpRiBa {
public:
    explicit TDmRpRiBa(Database &db);

    // A query that fails leaves the list empty and throws the database's reason.
    void CaricaDati(const TParametriRiBa &p);
    const QList<RicevutaBancaria> &rows() const { return m_rows; }
    double totaleBanca(int idBanca) const { return m_totals.value(idBanca); }
    QString ditta() const { return m_ditta; } // the venue's RAGIONESOCIALE

private:
    Database &m_db;
    QList<RicevutaBancaria> m_rows;
    QMap<int, double> m_totals;
    QString m_ditta;
};
