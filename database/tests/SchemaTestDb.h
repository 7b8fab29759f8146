#pragma once

#include "SchemaDialect.h"
#include "TempAliases.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A fresh, empty database for one test: on SQLite a temporary folder with one
// file per alias; on PostgreSQL a new database on the private test server
// (POS_PG_HOST, POS_PG_PORT, POS_PG_USER), dropped again at the end.
class SchemaTestDb {
public:
    explicit SchemaTestDb(DriverKind driver);
    ~SchemaTestDb();

    static bool postgresConfigured();

    DriverKind driver() const { return m_driver; }
    // The connection holding an alias's tables, and that alias's schema (PostgreSQL).
    QSqlDatabase connection(const QString &alias);
    QString schema(const QString &alias) const;
    QString folder() const { return m_dir.path(); }

private:
    DriverKind m_driver;
    QTemporaryDir m_dir;
    std::unique_ptr<TestSupport::TempPgDatabase> m_pg;
    QString m_pgDatabase;
    QStringList m_connections;
};
