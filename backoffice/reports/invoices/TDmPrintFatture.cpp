#include "TDmPrintFatture.h"

#include "Database.h"
#include "InvoiceNumbering.h"
#include "Query.h"
#include "Table.h"
#include "Transaction.h"

#include <QStringList>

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
    Transaction tx(*m_db);
    Table numerator(&invoiceDb(), QStringLiteral("T_numfatture"));
    OpenNumerator(numerator);
    int id = 0;
    if (!numerator.isEmpty()) {
        numerator.last();
        id = numerator.value(QStringLiteral("IDPROVVISORIO")).toInt();
        SetLastRowField(numerator, QStringLiteral("ID"), id);
    }
    QStringList statements;
    if (genere == Genere::BadgeBuoni) {
        statements << confirmMarks(QStringLiteral("VENDITAT"), QStringLiteral("NR_FATTURABUONO"),
            QStringLiteral("NR_FATTURABUONOPRO"))
                   << confirmMarks(QStringLiteral("VENDITAT"), QStringLiteral("NR_FATTURABADGE"),
                          QStringLiteral("NR_FATTURABADGEPRO"));
    } else {
        for (int n = 1; n <= 4; ++n) {
            const QString field = QStringLiteral("NR_FATTURATICKET%1").arg(n);
            statements << confirmMarks(QStringLiteral("VERSAMENTI"), field, field + "PRO");
        }
        if (m_dbName.compare(QLatin1String("ZARP"), Qt::CaseInsensitive) != 0) {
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
    invoiceDb().exec(QStringLiteral(
        "UPDATE M_FATTURAT SET FTTIPOELABORAZIONE = 'D' WHERE FTTIPOELABORAZIONE = 'P'"));
    if (AllineaNumeratoreVendite())
        m_db->exec(
            QStringLiteral("UPDATE TAB_NUMF SET PROGRESSIVO = :ID"), {{QStringLiteral("ID"), id}});
    tx.commit();
}
