/*
 * Opens the databases a test works on and closes them at the end. connection() opens on first use
 * and records the name, so that later calls and the destructor find it again. schema() gives the
 * matching qualifier: on PostgreSQL the aliases share one connection and differ only by schema.
 */
#include "SchemaTestDb.h"

#include "OperationError.h"
#include "SchemaBuilder.h"
#include "TempAliases.h"

#include <QSqlError>
#include <stdexcept>

namespace {

QSqlDatabase pgConnection(const QString &connectionName, const QString &database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(TestSupport::TempPgDatabase::host());
    db.setPort(TestSupport::TempPgDatabase::port());
    db.setUserName(TestSupport::TempPgDatabase::user());
    db.setDatabaseName(database);
    return db;
}

} // namespace

bool SchemaTestDb::postgresConfigured()
{
    return TestSupport::engineAvailable(DriverKind::Postgres);
}

SchemaTestDb::SchemaTestDb(DriverKind driver)
    : m_driver(driver)
{
    if (driver == DriverKind::Postgres) {
        m_pg = std::make_unique<TestSupport::TempPgDatabase>(QStringLiteral("catalogue"));
        m_pgDatabase = m_pg->name();
    }
}

SchemaTestDb::~SchemaTestDb()
{
    // This runs before the members are destroyed, so the recorded connections are closed before
    // m_pg and m_dir go. Qt wants no live handle at removeDatabase, so a test must have let go of
    // its own copies by then.
    for (const QString &c : m_connections) {
        QSqlDatabase::database(c, false).close();
        QSqlDatabase::removeDatabase(c);
    }
}

QSqlDatabase SchemaTestDb::connection(const QString &alias)
{
    // On SQLite the name holds the folder and the lower-cased alias, giving one connection per
    // file; on PostgreSQL the alias plays no part.
    const QString name = m_driver == DriverKind::Postgres
        ? QStringLiteral("test-pg-") + m_pgDatabase
        : QStringLiteral("test-sqlite-") + m_dir.path() + alias.toLower();
    if (m_connections.contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db;
    if (m_driver == DriverKind::Postgres) {
        db = pgConnection(name, m_pgDatabase);
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(SchemaBuilder::sqliteFileName(m_dir.path(), alias));
    }
    if (!db.open())
        throw OperationError(db.lastError().text());
    m_connections << name;
    return db;
}

QString SchemaTestDb::schema(const QString &alias) const
{
    return m_driver == DriverKind::Postgres ? SchemaBuilder::postgresSchemaName(alias) : QString();
}
