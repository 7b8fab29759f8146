#include "SchemaTestDb.h"

#include "SchemaBuilder.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace {

QSqlDatabase pgConnection(const QString &connectionName, const QString &database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(qEnvironmentVariable("POS_PG_HOST", QStringLiteral("127.0.0.1")));
    db.setPort(qEnvironmentVariableIntValue("POS_PG_PORT"));
    db.setUserName(qEnvironmentVariable("POS_PG_USER", QStringLiteral("postgres")));
    db.setDatabaseName(database);
    return db;
}

// Runs one statement on the maintenance database.
void maintenance(const QString &sql)
{
    const QString name
        = QStringLiteral("maint-%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    {
        QSqlDatabase db = pgConnection(name, QStringLiteral("postgres"));
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

bool SchemaTestDb::postgresConfigured()
{
    return !qEnvironmentVariableIsEmpty("POS_PG_PORT");
}

SchemaTestDb::SchemaTestDb(SqlDriver driver)
    : m_driver(driver)
{
    if (driver == SqlDriver::PostgreSQL) {
        // Unique per process and test, so parallel test runs never meet.
        m_pgDatabase = QStringLiteral("catalogue_%1_%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QRandomGenerator::global()->generate64(), 0, 16);
        maintenance(QStringLiteral("CREATE DATABASE ") + m_pgDatabase);
    }
}

SchemaTestDb::~SchemaTestDb()
{
    for (const QString &c : m_connections) {
        QSqlDatabase::database(c, false).close();
        QSqlDatabase::removeDatabase(c);
    }
    if (!m_pgDatabase.isEmpty()) {
        try {
            maintenance(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
        } catch (const std::exception &) {
            // A left-over database of the private server goes with the server.
        }
    }
}

QSqlDatabase SchemaTestDb::connection(const QString &alias)
{
    const QString name = m_driver == SqlDriver::PostgreSQL
        ? QStringLiteral("test-pg-") + m_pgDatabase
        : QStringLiteral("test-sqlite-") + m_dir.path() + alias.toLower();
    if (m_connections.contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db;
    if (m_driver == SqlDriver::PostgreSQL) {
        db = pgConnection(name, m_pgDatabase);
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(SchemaBuilder::sqliteFileName(m_dir.path(), alias));
    }
    if (!db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    m_connections << name;
    return db;
}

QString SchemaTestDb::schema(const QString &alias) const
{
    return m_driver == SqlDriver::PostgreSQL ? SchemaBuilder::postgresSchemaName(alias) : QString();
}
