#include "BrowserTestDb.h"

#include "DbEngineConfig.h"
#include "Session.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>

namespace {
QAtomicInt g_counter;
}

std::string browserDriverLabel(const ::testing::TestParamInfo<DriverKind> &info)
{
    return info.param == DriverKind::Sqlite ? "Sqlite" : "Postgres";
}

void BrowserTestDb::SetUp()
{
    if (GetParam() == DriverKind::Postgres && qEnvironmentVariableIsEmpty("POS_PG_PORT"))
        GTEST_SKIP() << "POS_PG_PORT not set: no private PostgreSQL server";
    ASSERT_TRUE(m_dir.isValid());
    m_ini = m_dir.filePath(QStringLiteral("dbengine.ini"));
    Session::instance().setConfigFileName(m_ini);
}

std::unique_ptr<Database> BrowserTestDb::openAlias(const QString &alias)
{
    AliasParams p;
    p.name = alias;
    p.driver = GetParam();
    if (GetParam() == DriverKind::Sqlite) {
        const QString folder = m_dir.filePath(QStringLiteral("data-") + alias.toLower());
        QDir().mkpath(folder);
        p.path = folder;
    } else {
        p.host = qEnvironmentVariable("POS_PG_HOST", QStringLiteral("127.0.0.1"));
        p.port = qEnvironmentVariable("POS_PG_PORT").toInt();
        p.user = qEnvironmentVariable("POS_PG_USER", QStringLiteral("postgres"));
        p.database = QStringLiteral("postgres");
        p.schema = QStringLiteral("qb%1_%2_%3")
                       .arg(QCoreApplication::applicationPid())
                       .arg(g_counter.fetchAndAddRelaxed(1))
                       .arg(alias.toLower());
        m_schemas << p.schema;
        m_lastPg = p;
    }
    DbEngineConfig(m_ini).addAlias(p);
    auto db = std::make_unique<Database>();
    db->open(alias);
    return db;
}

void BrowserTestDb::run(Database &db, const QStringList &statements)
{
    for (const QString &s : statements)
        db.exec(s);
    db.invalidateSchemaCache();
}

int BrowserTestDb::count(Database &db, const QString &sql)
{
    QSqlQuery q = db.exec(sql);
    return q.next() ? q.value(0).toInt() : -1;
}

void BrowserTestDb::TearDown()
{
    if (m_schemas.isEmpty())
        return;
    Database admin;
    admin.open(m_lastPg);
    for (const QString &s : std::as_const(m_schemas))
        admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(s));
}
