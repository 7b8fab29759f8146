#include "RecordLocks.h"

#include "Database.h"
#include "DbError.h"
#include "Session.h"
#include "SqlDialect.h"
#include "SystemClock.h"
#include "ValueCompare.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtGlobal>

namespace {
// A lock row written outside a transaction needs no sync of its own: a lock
// left by a crash is taken over, and the next synced commit writes the log
// up to it anyway. It saves a disk sync on every edit and every release.
class UnsyncedLockWrite {
public:
    explicit UnsyncedLockWrite(Database &db)
        : m_db(db)
        , m_on(db.syncedCommits() && !db.inAnyTransaction())
    {
        if (m_on)
            m_db.execPositional(QStringLiteral("PRAGMA synchronous=NORMAL"), {});
    }
    ~UnsyncedLockWrite()
    {
        if (!m_on)
            return;
        try {
            m_db.execPositional(QStringLiteral("PRAGMA synchronous=FULL"), {});
        } catch (const std::exception &e) {
            qWarning("RecordLocks: sincronizzazione completa non ripristinata: %s", e.what());
        }
    }
    UnsyncedLockWrite(const UnsyncedLockWrite &) = delete;
    UnsyncedLockWrite &operator=(const UnsyncedLockWrite &) = delete;

private:
    Database &m_db;
    bool m_on;
};
} // namespace

namespace {
const QString kLockNotAvailable = QStringLiteral("55P03");

RecordLockedError lockedError(const QString &table, const QString &detail)
{
    return RecordLockedError(
        QStringLiteral("RecordLocks.acquire: record della tabella %1 bloccato da un altro utente%2")
            .arg(table, detail));
}
} // namespace

RecordLocks::RecordLocks(Database &db)
    : m_db(db)
{
}

QString RecordLocks::keyText(const QString &table, const QVariantList &keyValues) const
{
    QStringList parts;
    for (const QVariant &v : keyValues)
        parts << (v.isNull() ? QStringLiteral("\x01")
                             : SqlDialect::toDb(v, DriverKind::Sqlite).toString());
    return table.toLower() + QLatin1Char('|') + parts.join(QChar(0x1f));
}

qsizetype RecordLocks::find(const QString &key) const
{
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        if (m_held.at(i).key == key)
            return i;
    }
    return -1;
}

QString RecordLocks::whereClause(
    const QStringList &keyFields, const QVariantList &keyValues, QVariantList *values) const
{
    QStringList parts;
    for (qsizetype i = 0; i < keyFields.size(); ++i) {
        const QVariant v = keyValues.value(i);
        if (v.isNull()) {
            parts << keyFields.at(i) + QStringLiteral(" IS NULL");
        } else {
            parts << keyFields.at(i) + QStringLiteral(" = ?");
            values->append(v);
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

bool RecordLocks::readRow(const QString &table, const QStringList &keyFields,
    const QVariantList &keyValues, const QStringList &columns, QVariantList *row, bool forUpdate)
{
    QVariantList values;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3%4")
                            .arg(columns.join(QStringLiteral(", ")), table,
                                whereClause(keyFields, keyValues, &values),
                                forUpdate ? QStringLiteral(" FOR UPDATE SKIP LOCKED") : QString());
    Database::Statement st = m_db.execPositionalCached(sql, values);
    QSqlQuery &q = st.query();
    if (!q.next()) {
        // SKIP LOCKED gives no row for a row another session holds: tell that
        // apart from a row that is gone, without an error in the server's log.
        if (forUpdate) {
            QVariantList again;
            Database::Statement e = m_db.execPositionalCached(
                QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                    .arg(table, whereClause(keyFields, keyValues, &again)),
                again);
            if (e->next())
                throw lockedError(table, QString());
        }
        return false;
    }
    row->clear();
    for (qsizetype i = 0; i < columns.size(); ++i)
        row->append(q.value(int(i)));
    return true;
}

bool RecordLocks::acquire(const QString &table, const QStringList &keyFields,
    const QVariantList &keyValues, const QStringList &columns, QVariantList *row)
{
    const QString key = keyText(table, keyValues);
    const qsizetype at = find(key);
    if (at >= 0) {
        if (!readRow(table, keyFields, keyValues, columns, row, false))
            return false;
        ++m_held[at].refs;
        return true;
    }
    bool found = false;
    if (m_db.driver() == DriverKind::Postgres) {
        const bool began = !m_db.inAnyTransaction();
        if (began) {
            beginLockTransaction();
        }
        try {
            found = readRow(table, keyFields, keyValues, columns, row, true);
        } catch (const ConnectionLostError &) {
            // The lock transaction went with the link.
            throw;
        } catch (const RecordLockedError &) {
            if (began && m_held.isEmpty()) {
                m_db.setLockTransaction(false);
                m_db.execPositional(QStringLiteral("ROLLBACK"), {});
            }
            throw;
        } catch (const DbError &e) {
            if (began && m_held.isEmpty()) {
                m_db.setLockTransaction(false);
                m_db.execPositional(QStringLiteral("ROLLBACK"), {});
            }
            if (e.nativeCode() == kLockNotAvailable)
                throw lockedError(table, QString());
            throw;
        }
        if (!found) {
            if (began && m_held.isEmpty()) {
                m_db.setLockTransaction(false);
                m_db.execPositional(QStringLiteral("COMMIT"), {});
            }
            return false;
        }
    } else {
        UnsyncedLockWrite unsynced(m_db);
        acquireSqlite(key, table);
        try {
            found = readRow(table, keyFields, keyValues, columns, row, false);
        } catch (...) {
            m_db.execPositionalCached(
                QStringLiteral("DELETE FROM pos_record_locks WHERE record_key = ? "
                               "AND connection = ?"),
                {key, m_db.connectionId()});
            throw;
        }
        if (!found) {
            m_db.execPositionalCached(
                QStringLiteral("DELETE FROM pos_record_locks WHERE record_key = ? "
                               "AND connection = ?"),
                {key, m_db.connectionId()});
            return false;
        }
    }
    m_held.append(Held {table, keyFields, keyValues, key, 1, columns, *row});
    return true;
}

void RecordLocks::beginLockTransaction()
{
    m_db.execPositional(QStringLiteral("BEGIN"), {});
    m_db.setLockTransaction(true);
    // A row may stay in edit while a person works on it: the session's limit on
    // idle transactions is for transactions of writes. A station that goes away
    // with rows in edit loses them through the keepalives.
    m_db.execPositional(QStringLiteral("SET LOCAL idle_in_transaction_session_timeout = 0"), {});
}

void RecordLocks::ensureLockTable()
{
    if (m_lockTableReady)
        return;
    m_db.execPositional(QStringLiteral("CREATE TABLE IF NOT EXISTS pos_record_locks ("
                                       "record_key TEXT NOT NULL PRIMARY KEY, "
                                       "host TEXT, pid INTEGER, started TEXT, "
                                       "connection TEXT, locked_at TEXT)"),
        {});
    // Created inside a transaction, the table goes again if that transaction is
    // rolled back: look again next time.
    m_lockTableReady = !m_db.inTransaction();
}

bool RecordLocks::ownerIsGone(
    const QString &host, qint64 pid, const QString &started, const QString &connection) const
{
    // Another machine's process cannot be checked: its lock stands.
    if (host != Session::hostName())
        return false;
    if (pid == Session::processId() && started == Session::processStart(pid))
        return !Database::isLiveConnection(connection);
    return Session::processGone(host, pid, started);
}

void RecordLocks::acquireSqlite(const QString &key, const QString &table)
{
    ensureLockTable();
    const QVariantList mine {key, Session::hostName(), Session::processId(),
        Session::processStart(Session::processId()), m_db.connectionId(),
        SystemClock::now().toString(Qt::ISODate)};
    for (int attempt = 0; attempt < 2; ++attempt) {
        Database::Statement ownerRun = m_db.execPositionalCached(
            QStringLiteral("SELECT host, pid, started, connection FROM pos_record_locks "
                           "WHERE record_key = ?"),
            {key});
        QSqlQuery &owner = ownerRun.query();
        if (owner.next()) {
            const QString host = owner.value(0).toString();
            const qint64 pid = owner.value(1).toLongLong();
            const QString started = owner.value(2).toString();
            const QString connection = owner.value(3).toString();
            owner.finish();
            if (!ownerIsGone(host, pid, started, connection))
                throw lockedError(table, QStringLiteral(" (%1, processo %2)").arg(host).arg(pid));
            // Left behind by a program that ended without releasing it.
            m_db.execPositionalCached(
                QStringLiteral("DELETE FROM pos_record_locks WHERE record_key = ? "
                               "AND connection = ?"),
                {key, connection});
        }
        try {
            m_db.execPositionalCached(
                QStringLiteral("INSERT INTO pos_record_locks (record_key, host, pid, "
                               "started, connection, locked_at) VALUES (?, ?, ?, ?, ?, ?)"),
                mine);
            return;
        } catch (const DbError &) {
            // Another connection took it between the look and the write, or
            // holds the database in a write: look again once.
            if (attempt == 1)
                throw lockedError(table, QString());
        }
    }
}

void RecordLocks::release(const QString &table, const QVariantList &keyValues)
{
    const qsizetype at = find(keyText(table, keyValues));
    if (at < 0)
        return;
    if (--m_held[at].refs > 0)
        return;
    const QString key = m_held.at(at).key;
    if (m_db.driver() == DriverKind::Sqlite) {
        try {
            deleteLockRow(key);
        } catch (...) {
            // Still held: the next release or the close removes it.
            ++m_held[at].refs;
            throw;
        }
        m_held.removeAt(at);
        return;
    }
    m_held.removeAt(at);
    if (m_held.isEmpty() && m_db.inAnyTransaction() && !m_db.inTransaction()) {
        m_db.setLockTransaction(false);
        m_db.execPositional(QStringLiteral("COMMIT"), {});
    }
}

void RecordLocks::releaseAll()
{
    if (m_db.driver() == DriverKind::Sqlite && m_lockTableReady) {
        try {
            m_db.execPositional(QStringLiteral("DELETE FROM pos_record_locks WHERE connection = ?"),
                {m_db.connectionId()});
        } catch (...) {
            // Closing anyway: a left lock row names a connection that is gone.
        }
    }
    m_held.clear();
}

void RecordLocks::deleteLockRow(const QString &key)
{
    const bool waits = !m_db.inAnyTransaction();
    UnsyncedLockWrite unsynced(m_db);
    // The engine waits for a writer up to its busy time-out at each try.
    for (int attempt = 1;; ++attempt) {
        try {
            m_db.execPositionalCached(
                QStringLiteral("DELETE FROM pos_record_locks WHERE record_key = ? "
                               "AND connection = ?"),
                {key, m_db.connectionId()});
            return;
        } catch (const DbError &e) {
            const bool busy
                = e.nativeCode() == QLatin1String("5") || e.nativeCode() == QLatin1String("6");
            if (!waits || !busy || attempt == 6)
                throw;
        }
    }
}

void RecordLocks::connectionLost()
{
    // The engine's row locks ended with the session; the list says what to take again.
    m_lockTableReady = false;
}

void RecordLocks::retake()
{
    if (m_db.driver() != DriverKind::Postgres || m_held.isEmpty())
        return;
    bool began = false;
    for (Held &h : m_held) {
        if (h.lost)
            continue;
        if (!began && !m_db.inAnyTransaction()) {
            beginLockTransaction();
            began = true;
        }
        QVariantList now;
        bool same = false;
        try {
            same = readRow(h.table, h.keyFields, h.keyValues, h.columns, &now, true)
                && now.size() == h.values.size();
            for (qsizetype i = 0; same && i < now.size(); ++i)
                same = compareValues(now.at(i), h.values.at(i)) == 0;
        } catch (const RecordLockedError &) {
            same = false;
        }
        if (!same) {
            h.lost = true;
            qWarning("RecordLocks: la modifica di un record di %s non ha ripreso il suo blocco",
                qPrintable(h.table));
        }
    }
}

void RecordLocks::checkHeld(const QString &table, const QVariantList &keyValues) const
{
    const qsizetype at = find(keyText(table, keyValues));
    if (at >= 0 && m_held.at(at).lost)
        throw DbError(QStringLiteral("Modifica annullata: durante l'interruzione del collegamento "
                                     "al database il record della tabella %1 è stato modificato "
                                     "o bloccato da un altro utente. Ripetere la modifica.")
                          .arg(table));
}

void RecordLocks::transactionEnded()
{
    // A lock table created inside a transaction is known to stay once that
    // transaction has ended with it there: no CREATE at every later lock.
    if (m_db.driver() == DriverKind::Sqlite && !m_lockTableReady && !m_db.inTransaction()) {
        try {
            Database::Statement st = m_db.execPositionalCached(
                QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' "
                               "AND name = 'pos_record_locks'"),
                {});
            m_lockTableReady = st->next();
        } catch (const DbError &) {
            // Looked at again at the next lock.
        }
    }
    if (m_db.driver() != DriverKind::Postgres || m_held.isEmpty())
        return;
    beginLockTransaction();
    for (const Held &h : std::as_const(m_held)) {
        if (h.lost)
            continue;
        QVariantList row;
        try {
            readRow(h.table, h.keyFields, h.keyValues, h.keyFields, &row, true);
        } catch (const DbError &) {
            // Taken by another program meanwhile: the post will meet it.
        }
    }
}
