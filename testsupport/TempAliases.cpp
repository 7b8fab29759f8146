#include "TempAliases.h"

#include "Database.h"
#include "DatabaseSchema.h"
#include "DbEngineConfig.h"
#include "Session.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace TestSupport {

namespace {

QAtomicInt g_counter;

QString pgHost()
{
    return qEnvironmentVariable("POS_PG_HOST", QStringLiteral("127.0.0.1"));
}

QString pgUser()
{
    return qEnvironmentVariable("POS_PG_USER", QStringLiteral("postgres"));
}

} // namespace

bool engineAvailable(DriverKind driver)
{
    return driver == DriverKind::Sqlite || !qEnvironmentVariableIsEmpty("POS_PG_PORT");
}

std::string engineName(const ::testing::TestParamInfo<DriverKind> &info)
{
    return info.param == DriverKind::Sqlite ? "Sqlite" : "Postgres";
}

TempAliases::TempAliases(DriverKind driver, const QString &folder)
    : m_driver(driver)
{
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

void TempAliases::useInSession() const
{
    Session::instance().setConfigFileName(iniFile());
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

std::unique_ptr<Database> TempAliases::open(const QString &alias)
{
    auto db = std::make_unique<Database>();
    db->open(alias);
    return db;
}

std::unique_ptr<Database> TempAliases::create(const QString &alias)
{
    auto db = open(alias);
    createSchema(*db);
    return db;
}

void TempAliases::dropSchemas()
{
    if (m_schemas.isEmpty())
        return;
    const QString name = QStringLiteral("testsupport-drop-%1")
                             .arg(QRandomGenerator::global()->generate64(), 0, 16);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(pgHost());
        db.setPort(qEnvironmentVariableIntValue("POS_PG_PORT"));
        db.setUserName(pgUser());
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            // A connection the test left in a transaction must not hold the run up.
            q.exec(QStringLiteral("SET lock_timeout = '20s'"));
            for (const QString &schema : std::as_const(m_schemas))
                q.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    m_schemas.clear();
}

} // namespace TestSupport
