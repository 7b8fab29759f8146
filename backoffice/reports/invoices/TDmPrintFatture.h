#pragma once

#include "InvoiceDbSource.h"

#include <QObject>
#include <QString>
#include <functional>

class Database;

// The confirmation of a provisional invoicing run after its invoices were printed: the
// provisional numbers become the definitive ones, with the checks on the invoice counters
// that go with it. Created once at start-up.
class TDmPrintFatture : public QObject {
    Q_OBJECT
public:
    // Which invoices' marks the confirmation moves.
    enum class Genere { BadgeBuoni, Ticket };

    // dbName: [Database] DBName ("ZARP" confirms the meal-ticket activities instead of the
    // sales' ticket numbers).
    TDmPrintFatture(Database *cuvoro, const QString &dbName, QObject *parent = nullptr);

    void setInvoiceDatabase(std::function<Database *()> invoiceDb)
    {
        m_invoiceDb.set(std::move(invoiceDb));
    }

    // False when a single numbering of sale and customer invoices is in use and sale
    // invoices have taken numbers inside the range the provisional run reserved.
    bool NumeratoriCoerenti() const;
    // True when a single numbering is in use and the sale-invoice counter is not above
    // the customer-invoice counter.
    bool AllineaNumeratoreVendite() const;

    // The whole provisional run becomes definitive: the numerator's ID takes its
    // provisional number, every provisional mark becomes the definitive one and every
    // provisional header "D"; the sale-invoice counter follows when AllineaNumeratoreVendite.
    // All or nothing on the main and the invoice database: a failure (DbError) leaves
    // nothing changed.
    void ConfermaProvvisoria(Genere genere);

private:
    struct Counters {
        bool unica = false;
        int id = 0, provvisorio = 0, vendite = 0;
    };
    Counters readCounters() const;
    Database &invoiceDb() const { return m_invoiceDb.get(); }

    Database *m_db;
    QString m_dbName;
    InvoiceDbSource m_invoiceDb;
};
