/*
 * Provides throwaway databases for tests on SQLite or PostgreSQL. An alias is first added, which
 * writes it to the folder's ini file; the session is then pointed at that file, and only then can
 * the alias be opened or created. SQLite data lives in folders, PostgreSQL data in schemas or
 * whole databases whose names carry the process id and a shared counter. Server-side objects are
 * made and dropped over a separate short connection.
 */
#include "TempAliases.h"

#include "Database.h"
#include "DatabaseSchema.h"
#include "DbEngineConfig.h"
#include "DbError.h"
#include "OperationError.h"
#include "Session.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace TestSupport {

Session &session()
{
    // Made on first use and never deleted, so objects destroyed late in the process can still use
    // it.
    static Session *const testSession = new Session;
    return *testSession;
}

namespace {

// Shared by schemas and databases, so no two names made in this process get the same number.
QAtomicInt g_counter;

QString pgHost()
{
    return qEnvironmentVariable("POS_PG_HOST", QStringLiteral("127.0.0.1"));
}

QString pgUser()
{
    return qEnvironmentVariable("POS_PG_USER", QStringLiteral("postgres"));
}

// Runs statements on the server's maintenance database; false when it cannot connect or
// a statement fails.
bool maintenance(const QStringList &statements)
{
    // A random connection name keeps calls from replacing each other's entry in Qt's connection
    // list.
    const QString name = QStringLiteral("testsupport-maintenance-%1")
                             .arg(QRandomGenerator::global()->generate64(), 0, 16);
    bool ok = false;
    {
        // db and q live in this inner block because removeDatabase() below needs every object
        // using the connection gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(pgHost());
        db.setPort(qEnvironmentVariableIntValue("POS_PG_PORT"));
        db.setUserName(pgUser());
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            // A connection the test left in a transaction must not hold the run up.
            q.exec(QStringLiteral("SET lock_timeout = '20s'"));
            ok = true;
            // exec stands before ok, so the remaining statements still run after one has failed,
            // while the failure is kept in the result.
            for (const QString &sql : statements)
                ok = q.exec(sql) && ok;
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

bool engineAvailable(DriverKind driver)
{
    // For PostgreSQL only the variable is looked at; no connection is tried.
    return driver == DriverKind::Sqlite || !qEnvironmentVariableIsEmpty("POS_PG_PORT");
}

std::string engineName(const ::testing::TestParamInfo<DriverKind> &info)
{
    // GoogleTest accepts only letters, digits and underscores in a parameter's name.
    return info.param == DriverKind::Sqlite ? "Sqlite" : "Postgres";
}

TempAliases::TempAliases(DriverKind driver, const QString &folder)
    : m_driver(driver)
{
    // Without a folder the object owns a temporary one, removed with it; a folder given by the
    // caller is created if needed and stays.
    if (folder.isEmpty()) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->path();
    } else {
        m_path = folder;
        QDir().mkpath(m_path);
    }
}

TempAliases::~TempAliases()
{
    dropSchemas();
}

QString TempAliases::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

void TempAliases::useInSession(Session &session) const
{
    session.setConfigFileName(iniFile());
}

AliasParams TempAliases::add(const QString &alias, const QString &sqliteFolder)
{
    AliasParams p;
    p.name = alias;
    p.driver = m_driver;
    if (m_driver == DriverKind::Sqlite) {
        p.path = filePath(sqliteFolder.isEmpty() ? alias.toLower() : sqliteFolder);
        QDir().mkpath(p.path);
    } else {
        p.host = pgHost();
        p.port = qEnvironmentVariable("POS_PG_PORT").toInt();
        p.user = pgUser();
        p.database = QStringLiteral("postgres");
        // Unique per process and alias, so parallel test runs never meet.
        p.schema = QStringLiteral("t%1_%2_%3")
                       .arg(QCoreApplication::applicationPid())
                       .arg(g_counter.fetchAndAddRelaxed(1))
                       .arg(alias.toLower());
        m_schemas << p.schema;
    }
    DbEngineConfig(iniFile()).addAlias(p);
    return p;
}

std::unique_ptr<Database> TempAliases::open(Session &session, const QString &alias)
{
    auto db = std::make_unique<Database>(session);
    db->open(alias);
    return db;
}

std::unique_ptr<Database> TempAliases::openIn(
    Session &session, const QString &iniFile, const QString &alias)
{
    // The session stays set to this file after the call.
    session.setConfigFileName(iniFile);
    return open(session, alias);
}

std::unique_ptr<Database> TempAliases::create(Session &session, const QString &alias)
{
    auto db = open(session, alias);
    createSchema(*db);
    return db;
}

std::unique_ptr<Database> TempAliases::createVenueIn(Session &session, const QString &folder)
{
    // This local object may go at the end: with a given folder and SQLite it removes nothing, and
    // the database and ini file stay in place.
    TempAliases aliases(DriverKind::Sqlite, folder);
    aliases.add(QStringLiteral("CUVOMATEURO"), QStringLiteral("data"));
    aliases.useInSession(session);
    return create(session, QStringLiteral("CUVOMATEURO"));
}

void TempAliases::dropSchemas()
{
    if (m_schemas.isEmpty())
        return;
    QStringList statements;
    // IF EXISTS covers an alias that was added but whose schema was never created.
    for (const QString &schema : std::as_const(m_schemas))
        statements << QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema);
    maintenance(statements);
    // Emptied whether or not the drop worked, so a later call does nothing.
    m_schemas.clear();
}

TempPgDatabase::TempPgDatabase(const QString &prefix, const QString &copyOf)
    : m_name(QStringLiteral("%1_%2_%3")
                 .arg(prefix)
                 .arg(QCoreApplication::applicationPid())
                 .arg(g_counter.fetchAndAddRelaxed(1)))
{
    QString create = QStringLiteral("CREATE DATABASE ") + m_name;
    if (!copyOf.isEmpty())
        create += QStringLiteral(" TEMPLATE ") + copyOf;
    // The drop clears a leftover of an earlier process that had the same id; FORCE ends
    // connections still open to it. With copyOf, PostgreSQL refuses the copy while others are
    // connected to the source.
    if (!maintenance(
            {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name), create}))
        throw OperationError(QStringLiteral("database di prova non creato: ") + m_name);
}

TempPgDatabase::~TempPgDatabase()
{
    // FORCE lets the drop succeed even when a test still has a connection open.
    if (!m_keep)
        maintenance({QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name)});
}

QString TempPgDatabase::host()
{
    return pgHost();
}

int TempPgDatabase::port()
{
    return qEnvironmentVariableIntValue("POS_PG_PORT");
}

QString TempPgDatabase::user()
{
    return pgUser();
}

// Makes each later write of that kind fail, through a trigger that raises an error for every row
// touched; a statement that touches no row still succeeds. The verb is INSERT, UPDATE or DELETE:
// table Righe with INSERT gives the trigger "guasto_righe_insert". A second call with the same
// pair throws, as the name is taken.
void failWrites(Database &db, const QString &table, const QString &verb)
{
    const QString name = QStringLiteral("guasto_%1_%2").arg(table, verb).toLower();
    QStringList statements;
    if (db.driver() == DriverKind::Sqlite) {
        statements << QStringLiteral(
            "CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'guasto'); END")
                          .arg(name, verb, table);
    } else {
        // PostgreSQL triggers need a function, which must exist before the trigger naming it; both
        // share one name.
        statements << QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN "
                                     "RAISE EXCEPTION 'guasto'; END $$ LANGUAGE plpgsql")
                          .arg(name)
                   << QStringLiteral(
                          "CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                          .arg(name, verb, table);
    }
    for (const QString &sql : statements) {
        QSqlQuery q(db.connection());
        if (!q.exec(sql))
            throw DbError(q.lastError().text());
    }
}

} // namespace TestSupport
