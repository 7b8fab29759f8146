#include "StationClaims.h"

#include "Catalogue.h"
#include "Database.h"
#include "DbRow.h"
#include "SchemaBuilder.h"
#include "Session.h"
#include "SystemClock.h"
#include "TableChangeAnnouncer.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <utility>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The start of a PostgreSQL session as a number, the same whatever time zone
// the session that reads it has set.
const char *const kAvvioSessione = "(extract(epoch from backend_start) * 1000000)::bigint";

} // namespace

StationClaims::StationClaims(Database &db)
    : m_db(db)
{
    // A venue made before the claims were kept gets their table at first use.
    if (!m_db.hasTable(tableName()) && !m_db.inAnyTransaction()) {
        const TableDef *def = Catalogue::instance().table(s(Alias::Mat), tableName());
        SchemaBuilder(m_db.connection(), m_db.driver(), m_db.schema()).createTables({def});
        m_db.invalidateSchemaCache();
    }
}

StationClaims::DbSession StationClaims::mySession()
{
    if (m_db.driver() != DriverKind::Postgres)
        return {};
    if (m_sessionOf != m_db.connectionId()) {
        QSqlQuery q = m_db.execPositional(
            QStringLiteral(
                "SELECT pid, %1 AS AVVIO FROM pg_stat_activity WHERE pid = pg_backend_pid()")
                .arg(s(kAvvioSessione)),
            {});
        m_session = q.next() ? DbSession {q.value(QStringLiteral("pid")).toLongLong(),
                        q.value(QStringLiteral("AVVIO")).toString()}
                             : DbSession {};
        m_sessionOf = m_db.connectionId();
    }
    return m_session;
}

bool StationClaims::isMine(const Claim &c) const
{
    const qint64 pid = Session::processId();
    return c.host == Session::hostName() && c.pid == pid && c.avvio == Session::processStart(pid);
}

QList<StationClaims::Claim> StationClaims::live()
{
    QList<Claim> all;
    {
        // Read at every claim: the statement stays prepared.
        Database::Statement st = m_db.execPositionalCached(
            QStringLiteral("SELECT ID_TAVOLO, FL_SECONDO, NR_CASSA, DD_HOST, NR_PID, "
                           "DD_AVVIO_PROCESSO, NR_PID_SESSIONE, DD_AVVIO_SESSIONE FROM %1 "
                           "ORDER BY ID_TAVOLO")
                .arg(tableName()),
            {});
        QSqlQuery &q = st.query();
        const DbRow row(q);
        while (q.next()) {
            Claim c;
            c.tavolo = row.value(QStringLiteral("ID_TAVOLO")).toInt();
            c.secondo = row.value(QStringLiteral("FL_SECONDO")).toString() == QLatin1String("S");
            c.cassa = row.value(QStringLiteral("NR_CASSA")).toInt();
            c.host = row.value(QStringLiteral("DD_HOST")).toString();
            c.pid = row.value(QStringLiteral("NR_PID")).toLongLong();
            c.avvio = row.value(QStringLiteral("DD_AVVIO_PROCESSO")).toString();
            c.pidSessione = row.value(QStringLiteral("NR_PID_SESSIONE")).toLongLong();
            c.avvioSessione = row.value(QStringLiteral("DD_AVVIO_SESSIONE")).toString();
            all << c;
        }
    }
    if (all.isEmpty())
        return all;

    // The server's sessions, for the claims of stations on other machines.
    QHash<qint64, QString> sessioni;
    const bool pg = m_db.driver() == DriverKind::Postgres;
    if (pg) {
        QSqlQuery q = m_db.execPositional(
            QStringLiteral("SELECT pid, %1 AS AVVIO FROM pg_stat_activity").arg(s(kAvvioSessione)),
            {});
        while (q.next())
            sessioni.insert(q.value(QStringLiteral("pid")).toLongLong(),
                q.value(QStringLiteral("AVVIO")).toString());
    }

    QList<Claim> vive;
    QList<int> lasciati;
    for (const Claim &c : std::as_const(all)) {
        bool viva = isMine(c);
        if (!viva) {
            viva = !Session::processGone(c.host, c.pid, c.avvio);
            if (viva && pg && c.pidSessione > 0) {
                const auto it = sessioni.constFind(c.pidSessione);
                // A session another user's rights do not show the start of counts as its own.
                viva = it != sessioni.constEnd()
                    && (it->isEmpty() || c.avvioSessione.isEmpty() || *it == c.avvioSessione);
            }
        }
        if (viva) {
            vive << c;
            continue;
        }
        // Left by a program that ended without releasing it. Inside the caller's
        // transaction (the handheld import) it is only passed over: a row deleted
        // there would stay locked for the whole import.
        if (m_db.inTransaction())
            continue;
        m_db.execPositional(QStringLiteral("DELETE FROM %1 WHERE ID_TAVOLO = ? AND DD_HOST = ? "
                                           "AND NR_PID = ? AND DD_AVVIO_PROCESSO = ?")
                                .arg(tableName()),
            {c.tavolo, c.host, c.pid, c.avvio});
        if (!lasciati.contains(c.tavolo))
            lasciati << c.tavolo;
    }
    if (!lasciati.isEmpty()) {
        // Nobody else tells the venue that the table is free now.
        TableChangeAnnouncer::of(m_db).Annuncia(lasciati);
        for (int t : std::as_const(lasciati))
            if (!m_voided.contains(t))
                m_voided << t;
    }
    return vive;
}

QList<int> StationClaims::takeVoided()
{
    return std::exchange(m_voided, {});
}

bool StationClaims::heldByOther(int tavolo)
{
    for (const Claim &c : live()) {
        if (c.tavolo == tavolo && !isMine(c))
            return true;
    }
    return false;
}

bool StationClaims::held(int tavolo, bool secondOnly)
{
    for (const Claim &c : live()) {
        if (c.tavolo == tavolo && (c.secondo || !secondOnly))
            return true;
    }
    return false;
}

void StationClaims::releaseMine()
{
    const qint64 pid = Session::processId();
    m_db.execPositional(QStringLiteral("DELETE FROM %1 WHERE DD_HOST = ? AND NR_PID = ? "
                                       "AND DD_AVVIO_PROCESSO = ?")
                            .arg(tableName()),
        {Session::hostName(), pid, Session::processStart(pid)});
}

void StationClaims::insert(int tavolo, bool secondo)
{
    const qint64 pid = Session::processId();
    const DbSession sessione = mySession();
    // The caller found no live claim of another program on the table: what is
    // left there is void.
    m_db.execPositional(
        QStringLiteral("DELETE FROM %1 WHERE ID_TAVOLO = ?").arg(tableName()), {tavolo});
    m_db.execPositional(
        QStringLiteral("INSERT INTO %1 (ID_TAVOLO, FL_SECONDO, NR_CASSA, DD_HOST, NR_PID, "
                       "DD_AVVIO_PROCESSO, NR_PID_SESSIONE, DD_AVVIO_SESSIONE, DT_BLOCCO) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(tableName()),
        {tavolo, secondo ? s("S") : s("N"), m_cassa, Session::hostName(), pid,
            Session::processStart(pid), sessione.pid > 0 ? QVariant(sessione.pid) : QVariant(),
            sessione.pid > 0 ? QVariant(sessione.start) : QVariant(), SystemClock::now()});
}

void StationClaims::replaceMine(int tavolo, int secondo)
{
    releaseMine();
    if (tavolo != -1)
        insert(tavolo, false);
    if (secondo != -1 && secondo != tavolo)
        insert(secondo, true);
}
