#include "TDmPrintFatture.h"

#include "Database.h"
#include "InvoiceNumbering.h"
#include "InvoiceRunControl.h"
#include "Query.h"
#include "Table.h"
#include "Transaction.h"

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
    return !(c.unica && c.id < c.vendite && c.vendite <= c.provvisorio);
}

bool TDmPrintFatture::AllineaNumeratoreVendite() const
{
    const Counters c = readCounters();
    return c.unica && c.vendite <= c.id;
}

void TDmPrintFatture::ConfermaProvvisoria(Genere genere)
{
    const InvoiceDatabases dbs {m_db, &invoiceDb()};
    const bool unica = readCounters().unica;
    RunTransaction tx(dbs);
    Table numerator(dbs.invoices, QStringLiteral("T_numfatture"));
    OpenNumerator(numerator);
    // With one numbering the sale-invoice counter follows the last customer invoice.
    ConfirmNumerator(numerator, *m_db, unica);
    // Only the numbers of the open run's own invoices become definitive; any other
    // provisional number goes.
    if (genere == Genere::BadgeBuoni)
        ConfirmVoucherBadgeMarks(dbs);
    else
        ConfirmTicketMarks(dbs, m_dbName.compare(QLatin1String("ZARP"), Qt::CaseInsensitive) == 0);
    dbs.invoices->exec(QStringLiteral(
        "UPDATE M_FATTURAT SET FTTIPOELABORAZIONE = 'D' WHERE FTTIPOELABORAZIONE = 'P'"));
    ClearProvisionalMarks(dbs);
    tx.commit();
}
