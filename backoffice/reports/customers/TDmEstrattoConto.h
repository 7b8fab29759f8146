#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>

class Database;

// What the statement and the control listing are asked for.
struct TDatiStampaEstrattoConto {
    QDate DataInizio;
    QDate DataFine;
    int CodCliente = 0; // 0: every customer
    int TipoOperazione = 0; // 0 all, 1 receipts, 2 invoices, 3 payments and discounts
    int TipoPagamento = 0; // 0 all, 1 paid, 2 unpaid
};

// A document charged to a customer or a payment of one.
struct EstrattoMovimento {
    QString TIPO; // the document kind, "P " for a payment
    int NR_OPERAZIONE = 0;
    int CLIENTE = 0;
    QString RAGIONESOCIALE;
    QDateTime DATA_OP;
    double DARE = 0;
    double AVERE = 0;
    double AVERE_T = 0; // tickets, statement only
    QDate DATA_PAG; // the document's closing date, invalid while open
    QString TIPO_CLIENTE; // the customer's relationship, empty when missing
    bool GIORNALE = false; // within the last official journal (listing)
    double SALDO = 0; // the running balance (statement with balance)
};

// The movements of the customer statement (by customer, with each customer's opening and
// running balance when nothing is filtered out) and of the control listing (every customer
// by date, marking what the official journal holds). Reads only.
class TDmEstrattoConto {
public:
    explicit TDmEstrattoConto(Database &db);

    // The customer exists and buys through an affiliated firm (or has no relationship).
    bool IsExcludedCustomer(int cliente) const;
    static bool ShowBalance(const TDatiStampaEstrattoConto &d)
    {
        return d.TipoOperazione == 0 && d.TipoPagamento == 0;
    }

    void ApriEstratto(const TDatiStampaEstrattoConto &d);
    // journalOnly: only what the last official journal already holds.
    void ApriListato(const TDatiStampaEstrattoConto &d, bool journalOnly);
    const QList<EstrattoMovimento> &rows() const { return m_rows; }
    double saldoIniziale(int cliente) const { return m_opening.value(cliente); }

private:
    void load(const TDatiStampaEstrattoConto &d, bool tickets, const QDateTime &limit);

    Database &m_db;
    QString m_affiliated;
    QList<EstrattoMovimento> m_rows;
    QHash<int, double> m_opening;
};
