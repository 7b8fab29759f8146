#include "EngineInfo.h"

#include "Database.h"
#include "RecordLocks.h"
#include "Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QtGlobal>

namespace EngineInfo {

QString driverName(DriverKind driver)
{
    return driver == DriverKind::Sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString versionText(const Database &db)
{
    return driverName(db.driver()) + QLatin1Char(' ') + db.serverVersion();
}

QString configFile(const Session &session)
{
    return session.configFileName();
}

QString privateDir(const Session &session)
{
    return session.privateDir();
}

QList<OpenDatabase> openDatabases(const Session &session)
{
    QList<OpenDatabase> out;
    for (Database *db : session.databases()) {
        OpenDatabase o;
        o.alias = db->alias();
        o.driver = driverName(db->driver());
        o.location = db->driver() == DriverKind::Sqlite
            ? db->filePath()
            : QStringLiteral("%1:%2/%3 %4")
                  .arg(db->params().host)
                  .arg(db->params().port)
                  .arg(db->params().database, db->schema());
        o.inTransaction = db->inTransaction();
        // The locks are asked for on an open database; a closed one counts as 0.
        o.recordLocks = db->isOpen() ? db->locks().count() : 0;
        out << o;
    }
    return out;
}

QList<User> users(Database &db)
{
    QList<User> out;
    if (db.driver() == DriverKind::Postgres) {
        // The list includes this program's own connection, and one program with several
        // connections appears once for each.
        QSqlQuery q = db.execPositional(
            QStringLiteral(
                "SELECT usename, pid, application_name, backend_start FROM pg_stat_activity "
                "WHERE datname = current_database() ORDER BY backend_start"),
            {});
        while (q.next())
            out << User {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                q.value(3).toDateTime()};
        return out;
    }
    // SQLite has no server to ask, so this program is listed first from its own data. The session
    // text "host:pid" must keep the form built from the lock rows below, which are compared with
    // it.
    out << User {qEnvironmentVariable("USER"),
        QStringLiteral("%1:%2").arg(Session::hostName()).arg(Session::processId()),
        QCoreApplication::applicationName(), QDateTime()};
    // The lock table may not exist in this file, and selecting from it would then fail.
    if (db.hasTable(RecordLocks::lockTableName())) {
        QSqlQuery q = db.execPositional(
            QStringLiteral(
                "SELECT host, pid, MIN(locked_at) FROM pos_record_locks GROUP BY host, pid"),
            {});
        while (q.next()) {
            const QString session
                = QStringLiteral("%1:%2").arg(q.value(0).toString(), q.value(1).toString());
            // This program's own locks would list it a second time. For the others, the time shown
            // is that of their oldest lock still held, and user and program name stay empty
            // because the query does not give them.
            if (session != out.first().session)
                out << User {QString(), session, QString(),
                    QDateTime::fromString(q.value(2).toString(), Qt::ISODate)};
        }
    }
    return out;
}

namespace {

// First column of the first row, or an invalid QVariant when there is no row, which the callers'
// conversions turn into empty text or 0.
QVariant scalar(Database &db, const QString &sql)
{
    QSqlQuery q = db.execPositional(sql, {});
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

// Members not assigned for the driver in use keep the defaults of SystemInfo: heapKb stays -1 on
// SQLite, and activeCursors on both engines.
SystemInfo systemInfo(Database &db)
{
    SystemInfo info;
    info.configFile = configFile(db.session());
    info.version = db.serverVersion();
    info.interfaceLevel = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
    if (db.driver() == DriverKind::Sqlite) {
        // "2022-12-28 14:03:47 <hash>": the date and time of the engine's sources.
        const QString id = scalar(db, QStringLiteral("SELECT sqlite_source_id()")).toString();
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) (\\d{2}:\\d{2}:\\d{2})"))
                  .match(id);
        // If the text does not start with a date and time, both stay invalid.
        if (m.hasMatch()) {
            info.versionDate = QDate::fromString(m.captured(1), Qt::ISODate);
            info.versionTime = QTime::fromString(m.captured(2), Qt::ISODate);
        }
        info.languageDriver = scalar(db, QStringLiteral("PRAGMA encoding")).toString();
        const qint64 cache = scalar(db, QStringLiteral("PRAGMA cache_size")).toLongLong();
        const qint64 page = scalar(db, QStringLiteral("PRAGMA page_size")).toLongLong();
        // A negative cache size is in KiB, a positive one in pages.
        info.bufferKb = cache < 0 ? -cache : cache * page / 1024;
    } else {
        info.networkType = QStringLiteral("TCP/IP");
        info.networkUser = scalar(db, QStringLiteral("SELECT current_user")).toString();
        info.languageDriver = scalar(db, QStringLiteral("SHOW server_encoding")).toString();
        // shared_buffers counts 8 kB blocks, work_mem kB.
        info.bufferKb = scalar(db,
            QStringLiteral(
                "SELECT setting::bigint * 8 FROM pg_settings WHERE name = 'shared_buffers'"))
                            .toLongLong();
        // Already in kB, so taken as it is, whereas a shared_buffers of 16384 blocks becomes
        // 131072 above.
        info.heapKb = scalar(
            db, QStringLiteral("SELECT setting::bigint FROM pg_settings WHERE name = 'work_mem'"))
                          .toLongLong();
    }
    const QList<Database *> open = db.session().databases();
    QSet<int> drivers;
    QSet<QString> databases;
    for (Database *d : open) {
        drivers.insert(int(d->driver()));
        // The key names the place, not the alias: two aliases on one SQLite file count as one
        // active database but two sessions. On PostgreSQL the schema is part of the key, so two
        // schemas of one database count as two.
        databases.insert(d->driver() == DriverKind::Sqlite
                ? d->filePath()
                : d->params().host + QLatin1Char(':') + QString::number(d->params().port)
                    + QLatin1Char('/') + d->params().database + QLatin1Char('/') + d->schema());
    }
    info.activeDrivers = int(drivers.size());
    info.activeClients = 1;
    info.activeSessions = int(open.size());
    info.activeDatabases = int(databases.size());
    return info;
}

QString driverFolder()
{
    return QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/sqldrivers");
}

QStringList driverFiles()
{
    // A folder that does not exist gives an empty list.
    return QDir(driverFolder())
        .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
}

QString networkDir(const Database &db)
{
    if (db.driver() == DriverKind::Sqlite)
        return db.filePath();
    // The schema is left out, so aliases that differ just by schema give the same text.
    return QStringLiteral("%1:%2/%3")
        .arg(db.params().host)
        .arg(db.params().port)
        .arg(db.params().database);
}

} // namespace EngineInfo
