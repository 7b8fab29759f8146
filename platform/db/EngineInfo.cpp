#include "EngineInfo.h"

#include "Database.h"
#include "RecordLocks.h"
#include "Session.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace EngineInfo {

QString driverName(DriverKind driver)
{
    return driver == DriverKind::Sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString versionText(const Database &db)
{
    return driverName(db.driver()) + QLatin1Char(' ') + db.serverVersion();
}

QString configFile()
{
    return Session::instance().configFileName();
}

QString privateDir()
{
    return Session::instance().privateDir();
}

QList<OpenDatabase> openDatabases()
{
    QList<OpenDatabase> out;
    for (Database *db : Session::instance().databases()) {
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
        o.recordLocks = db->isOpen() ? db->locks().count() : 0;
        out << o;
    }
    return out;
}

QList<User> users(Database &db)
{
    QList<User> out;
    if (db.driver() == DriverKind::Postgres) {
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
    out << User {qEnvironmentVariable("USER"),
        QStringLiteral("%1:%2").arg(Session::hostName()).arg(Session::processId()),
        QCoreApplication::applicationName(), QDateTime()};
    if (db.hasTable(RecordLocks::lockTableName())) {
        QSqlQuery q = db.execPositional(
            QStringLiteral(
                "SELECT host, pid, MIN(locked_at) FROM pos_record_locks GROUP BY host, pid"),
            {});
        while (q.next()) {
            const QString session
                = QStringLiteral("%1:%2").arg(q.value(0).toString(), q.value(1).toString());
            if (session != out.first().session)
                out << User {QString(), session, QString(),
                    QDateTime::fromString(q.value(2).toString(), Qt::ISODate)};
        }
    }
    return out;
}

} // namespace EngineInfo
