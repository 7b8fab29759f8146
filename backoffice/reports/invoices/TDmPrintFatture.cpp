/*
 * Checks the invoice counters around a provisional run and makes that run definitive. Both checks
 * begin with readCounters, which queries the databases again on each call, so no counter is cached
 * here. The confirmation is delegated to the run-control functions, which receive the main and the
 * invoice database together.
 */
#include "TDmPrintFatture.h"

#include "Database.h"
#include "InvoiceNumbering.h"
#include "InvoiceRunControl.h"
#include "Query.h"
#include "Table.h"

#include <QStringList>

TDmPrintFatture::TDmPrintFatture(Database *cuvoro, const QString &dbName, QObject *parent)
    : QObject(parent)
    , m_db(cuvoro)
    , m_dbName(dbName)
    , m_invoiceDb(cuvoro)
{
    setObjectName(QStringLiteral("DmPrintFatture"));
}

TDmPrintFatture::Counters TDmPrintFatture::readCounters() const
{
    Counters c;
    Query venue(m_db);
    venue.setSql(QStringLiteral("SELECT FL_NUM_FATT_UNICO FROM CLIENTE ORDER BY ID"));
    venue.open();
    c.unica = !venue.isEmpty()
        && venue.value(QStringLiteral("FL_NUM_FATT_UNICO")).toString() == QLatin1String("S");
    Table numerator(&invoiceDb(), QStringLiteral("T_numfatture"));
    OpenNumerator(numerator);
    // Without a numerator row id stays 0, and AllineaNumeratoreVendite is then true only under
    // single numbering with a sale counter of 0 or less.
    if (!numerator.isEmpty()) {
        numerator.last();
        c.id = numerator.value(QStringLiteral("ID")).toInt();
        c.provvisorio = numerator.value(QStringLiteral("IDPROVVISORIO")).toInt();
    }
    c.vendite = SaleInvoiceCounter(*m_db);
    return c;
}

bool TDmPrintFatture::NumeratoriCoerenti() const
{
    const Counters c = readCounters();
    Table numerator(&invoiceDb(), QStringLiteral("T_numfatture"));
    return NumeratorsConsistent(numerator, *m_db, c.unica);
}

bool TDmPrintFatture::AllineaNumeratoreVendite() const
{
    const Counters c = readCounters();
    return c.unica && c.vendite <= c.id;
}

void TDmPrintFatture::ConfermaProvvisoria(Genere genere)
{
    // Only the numbers of the open run's own invoices become definitive; any other
    // provisional number goes. With one numbering the sale-invoice counter follows the
    // last customer invoice.
    const InvoiceDatabases dbs {m_db, &invoiceDb()};
    FinishHalfDoneStep(dbs);
    // The flag is true only for Ticket on a database named ZARP in any letter case; for BadgeBuoni
    // it is false whatever the name.
    MakeOpenRunDefinitive(dbs,
        genere != Genere::BadgeBuoni
            && m_dbName.compare(QLatin1String("ZARP"), Qt::CaseInsensitive) == 0);
}
