#pragma once

#include "AliasParams.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class Database;
class Session;

// Temporary aliases on either engine: on SQLite a data folder each in a temporary folder,
// on PostgreSQL a schema each on the private server of the test command (POS_PG_HOST,
// POS_PG_PORT, POS_PG_USER), dropped again at the end. The aliases are written into a
// dbengine.ini of their own, so parallel test runs never meet.
namespace TestSupport {

// The engine session of the test process, as each program owns one: the dbengine.ini
// and the private directory the running test set. Kept to the end of the process, so
// that a database a fixture holds to the end still closes on it.
Session &session();

// True when the engine can be used here: always SQLite; PostgreSQL when the test command
// started its private server (POS_PG_PORT).
bool engineAvailable(DriverKind driver);
// The suffix of a test run on the engine ("Sqlite", "Postgres").
std::string engineName(const ::testing::TestParamInfo<DriverKind> &info);

class TempAliases {
public:
    // folder: where dbengine.ini and the SQLite data folders go (a program folder the
    // test set up); a temporary folder of its own when empty.
    explicit TempAliases(DriverKind driver = DriverKind::Sqlite, const QString &folder = {});
    ~TempAliases();
    TempAliases(const TempAliases &) = delete;
    TempAliases &operator=(const TempAliases &) = delete;

    DriverKind driver() const { return m_driver; }
    bool isSqlite() const { return m_driver == DriverKind::Sqlite; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;
    QString iniFile() const { return filePath(QStringLiteral("dbengine.ini")); }
    // Makes the aliases' dbengine.ini the session's.
    void useInSession(Session &session) const;

    // Writes an alias into dbengine.ini: on SQLite its data folder is sqliteFolder (a
    // name in the folder; the alias's name in lower case when empty).
    AliasParams add(const QString &alias, const QString &sqliteFolder = {});
    // Opens an alias of the session's configuration.
    static std::unique_ptr<Database> open(Session &session, const QString &alias);
    // Opens an alias and creates its tables from the catalogue.
    static std::unique_ptr<Database> create(Session &session, const QString &alias);
    // The sale database of a program folder as its program finds it: CUVOMATEURO on SQLite
    // in data/ of the folder, written into the folder's dbengine.ini, that made the
    // session's, the tables created.
    static std::unique_ptr<Database> createVenueIn(Session &session, const QString &folder);
    // In a helper process: makes the test's dbengine.ini the session's and opens one of
    // its aliases.
    static std::unique_ptr<Database> openIn(
        Session &session, const QString &iniFile, const QString &alias);

    // The PostgreSQL schemas made so far.
    QStringList schemas() const { return m_schemas; }
    // Drops the schemas now (also done at the end); connections still open on them
    // should be closed first.
    void dropSchemas();

private:
    DriverKind m_driver;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QStringList m_schemas;
};

// A database of its own on the private PostgreSQL server (for a whole venue on
// PostgreSQL: DemoVenue::usePostgres), dropped at the end even with connections left.
class TempPgDatabase {
public:
    // prefix: the start of the database's name, which goes on with the process and a count.
    // copyOf: a database of the server to copy (CREATE DATABASE ... TEMPLATE); none when
    // empty.
    explicit TempPgDatabase(
        const QString &prefix = QStringLiteral("t"), const QString &copyOf = QString());
    ~TempPgDatabase();
    TempPgDatabase(const TempPgDatabase &) = delete;
    TempPgDatabase &operator=(const TempPgDatabase &) = delete;

    QString name() const { return m_name; }
    // Leaves the database on the server when this object goes (a template that the
    // other test processes of the run copy).
    void keep() { m_keep = true; }
    // Where the private server is.
    static QString host();
    static int port();
    static QString user();

private:
    QString m_name;
    bool m_keep = false;
};

// Makes every INSERT, UPDATE or DELETE (verb) of a row of TABLE fail with the engine's
// error "guasto", on either engine, as a full disk or a broken row would.
void failWrites(Database &db, const QString &table, const QString &verb);

} // namespace TestSupport

// Skips a test of an engine that is not there (see engineAvailable).
#define POS_SKIP_WITHOUT_ENGINE(driver)                                                            \
    if (!::TestSupport::engineAvailable(driver))                                                   \
    GTEST_SKIP() << "POS_PG_PORT not set: no private PostgreSQL server"

// Runs a parameterised suite (TestWithParam<DriverKind>) on SQLite and on PostgreSQL.
#define POS_INSTANTIATE_ON_ENGINES(Suite)                                                          \
    INSTANTIATE_TEST_SUITE_P(Drivers, Suite,                                                       \
        ::testing::Values(DriverKind::Sqlite, DriverKind::Postgres), ::TestSupport::engineName)
