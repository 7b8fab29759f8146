#include "TDmPrintFatture.h"

#include "Database.h"
#include "InvoiceNumbering.h"
#include "InvoiceRunControl.h"
#include "Query.h"
#include "Table.h"
#include "Transaction.h"

#include <QStringList>
#include <optional>

TDmPrintFatture::TDmPrintFatture(Database *cuvoro, const QString &dbName, QObject *parent)
    : QObject(parent)
    , m_db(cuvoro)
    , m_dbName(dbName)
{
    setObjectName(QStringLiteral("DmPrintFatture"));
}

Database &TDmPrintFatture::invoiceDb() const
{
    if (m_invoiceDb) {
        if (Database *db = m_invoiceDb())
            return *db;
    }
    return *m_db;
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

namespace {
QString confirmMarks(const QString &table, const QString &field, const QString &provisional)
{
    return QStringLiteral("UPDATE %1 SET %2 = %3, %3 = NULL WHERE %3 IS NOT NULL")
        .arg(table, field, provisional);
}
} // namespace

void TDmPrintFatture::ConfermaProvvisoria(Genere genere)
{
    Database &invoices = invoiceDb();
    const bool unica = readCounters().unica;
    Transaction tx(*m_db);
    std::optional<Transaction> invoiceTx;
    if (&invoices != m_db)
        invoiceTx.emplace(invoices);
    Table numerator(&invoices, QStringLiteral("T_numfatture"));
    OpenNumerator(numerator);
    // With one numbering the sale-invoice counter follows the last customer invoice.
    ConfirmNumerator(numerator, *m_db, unica);
    const bool zarp = m_dbName.compare(QLatin1String("ZARP"), Qt::CaseInsensitive) == 0;
    if (&invoices == m_db) {
        // Only the numbers of the open run's own invoices become definitive; any other
        // provisional number goes.
        if (genere == Genere::BadgeBuoni)
            ConfirmVoucherBadgeMarks(*m_db);
        else
            ConfirmTicketMarks(*m_db, zarp);
        m_db->exec(QStringLiteral(
            "UPDATE M_FATTURAT SET FTTIPOELABORAZIONE = 'D' WHERE FTTIPOELABORAZIONE = 'P'"));
        ClearProvisionalMarks(*m_db);
    } else {
        QStringList statements;
        if (genere == Genere::BadgeBuoni) {
            statements << confirmMarks(QStringLiteral("VENDITAT"),
                QStringLiteral("NR_FATTURABUONO"), QStringLiteral("NR_FATTURABUONOPRO"))
                       << confirmMarks(QStringLiteral("VENDITAT"),
                              QStringLiteral("NR_FATTURABADGE"),
                              QStringLiteral("NR_FATTURABADGEPRO"));
        } else {
            for (int n = 1; n <= 4; ++n) {
                const QString field = QStringLiteral("NR_FATTURATICKET%1").arg(n);
                statements << confirmMarks(QStringLiteral("VERSAMENTI"), field, field + "PRO");
            }
            if (!zarp) {
                for (int n = 1; n <= 4; ++n) {
                    const QString field = QStringLiteral("NR_FATTURATICKET%1").arg(n);
                    statements << confirmMarks(QStringLiteral("VENDITAT"), field, field + "PRO");
                }
            } else {
                statements << confirmMarks(QStringLiteral("ATTTICKET"),
                    QStringLiteral("NR_FATTURADITTE"), QStringLiteral("NR_FATTURADITTEPROVV"));
            }
        }
        for (const QString &sql : std::as_const(statements))
            m_db->exec(sql);
        invoices.exec(QStringLiteral(
            "UPDATE M_FATTURAT SET FTTIPOELABORAZIONE = 'D' WHERE FTTIPOELABORAZIONE = 'P'"));
    }
    if (invoiceTx)
        invoiceTx->commit();
    tx.commit();
}
