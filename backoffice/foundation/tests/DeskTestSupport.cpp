#include "DeskTestSupport.h"

#include "DatabaseSchema.h"
#include "DbEngineConfig.h"
#include "ProgramFolder.h"
#include "Session.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>

namespace {
QAtomicInt g_counter;
}

std::string deskDriverLabel(const ::testing::TestParamInfo<DriverKind> &info)
{
    return info.param == DriverKind::Sqlite ? "Sqlite" : "Postgres";
}

void DeskDbTest::SetUp()
{
    if (GetParam() == DriverKind::Postgres && qEnvironmentVariableIsEmpty("POS_PG_PORT"))
        GTEST_SKIP() << "POS_PG_PORT not set: no private PostgreSQL server";
    ASSERT_TRUE(m_dir.isValid());
    ProgramFolder::setPath(m_dir.path());
    m_ini = m_dir.filePath(QStringLiteral("dbengine.ini"));
    Session::instance().setConfigFileName(m_ini);
}

void DeskDbTest::addAlias(const QString &alias, const QString &sqliteFolder)
{
    AliasParams p;
    p.name = alias;
    p.driver = GetParam();
    if (GetParam() == DriverKind::Sqlite) {
        const QString folder = sqliteFolder.isEmpty()
            ? m_dir.filePath(QStringLiteral("data-") + alias.toLower())
            : sqliteFolder;
        QDir().mkpath(folder);
        p.path = folder;
    } else {
        p.host = qEnvironmentVariable("POS_PG_HOST", QStringLiteral("127.0.0.1"));
        p.port = qEnvironmentVariable("POS_PG_PORT").toInt();
        p.user = qEnvironmentVariable("POS_PG_USER", QStringLiteral("postgres"));
        p.database = QStringLiteral("postgres");
        p.schema = QStringLiteral("desk%1_%2_%3")
                       .arg(QCoreApplication::applicationPid())
                       .arg(g_counter.fetchAndAddRelaxed(1))
                       .arg(alias.toLower());
        m_schemas << p.schema;
    }
    DbEngineConfig(m_ini).addAlias(p);
    Database db;
    db.open(alias);
    createSchema(db);
}

std::unique_ptr<Database> DeskDbTest::openDb(const QString &alias)
{
    auto db = std::make_unique<Database>();
    db->open(alias);
    return db;
}

void DeskDbTest::TearDown()
{
    if (GetParam() != DriverKind::Postgres || m_schemas.isEmpty())
        return;
    try {
        Database db;
        db.open(DbEngineConfig(m_ini).aliasNames().first());
        for (const QString &s : std::as_const(m_schemas))
            db.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(s));
    } catch (...) {
    }
}
