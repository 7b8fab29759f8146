#include "AliasParams.h"
#include "Database.h"
#include "DbEngineConfig.h"
#include "SchemaBuilder.h"
#include "Session.h"
#include "TDmModificaTavolo.h"
#include "TouchTableLock.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

QAtomicInt g_schemaCounter;
const QString kAlias = QString::fromLatin1(Alias::Mat);

// The sale database on SQLite and on PostgreSQL (skipped without the test command's
// private server), with the handheld import holding table 12.
class TouchTableLockDriverTest : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override
    {
        if (GetParam() == DriverKind::Postgres && qEnvironmentVariableIsEmpty("POS_PG_PORT"))
            GTEST_SKIP() << "POS_PG_PORT not set: no private PostgreSQL server";
        ASSERT_TRUE(m_dir.isValid());
        m_ini = m_dir.filePath(QStringLiteral("dbengine.ini"));
        Session::instance().setConfigFileName(m_ini);
        AliasParams p;
        p.name = kAlias;
        p.driver = GetParam();
        if (GetParam() == DriverKind::Sqlite) {
            p.path = m_dir.filePath(QStringLiteral("dati"));
            QDir().mkpath(p.path);
        } else {
            p.host = qEnvironmentVariable("POS_PG_HOST", QStringLiteral("127.0.0.1"));
            p.port = qEnvironmentVariable("POS_PG_PORT").toInt();
            p.user = qEnvironmentVariable("POS_PG_USER", QStringLiteral("postgres"));
            p.database = QStringLiteral("postgres");
            p.schema = QStringLiteral("ttl%1_%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(g_schemaCounter.fetchAndAddRelaxed(1));
            m_schema = p.schema;
        }
        DbEngineConfig(m_ini).addAlias(p);
        m_db = std::make_unique<Database>();
        m_db->open(kAlias);
        SchemaBuilder(m_db->connection(),
            GetParam() == DriverKind::Sqlite ? SqlDriver::SQLite : SqlDriver::PostgreSQL,
            m_db->schema())
            .createSchema(kAlias);
        m_db->invalidateSchemaCache();
        m_db->exec(
            QStringLiteral("INSERT INTO Cliente (ID, ID_TAV_MOD_CUVODESK, ID_TAV_SUBORD_CUVODESK, "
                           "ID_TAV_MOD_ACQUI) VALUES (1, -1, -1, 12)"));
        m_shared = std::make_unique<TDmModificaTavolo>(m_db.get());
    }

    void TearDown() override
    {
        if (m_helper) {
            m_helper->kill();
            m_helper->waitForFinished(10000);
        }
        m_shared.reset();
        if (m_db && !m_schema.isEmpty())
            m_db->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_schema));
        m_db.reset();
    }

    int field(const char *name)
    {
        QSqlQuery q = m_db->exec(
            QStringLiteral("SELECT %1 FROM Cliente WHERE ID = 1").arg(QLatin1String(name)));
        return q.next() ? q.value(0).toInt() : -99;
    }

    QTemporaryDir m_dir;
    QString m_ini;
    QString m_schema;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TDmModificaTavolo> m_shared;
    std::unique_ptr<QProcess> m_helper;
};

TEST_P(TouchTableLockDriverTest, HandheldTableRefusedAtOnceOthersTaken)
{
    TouchTableLock lock(*m_shared);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(lock.BloccaTavolo(12));
    EXPECT_FALSE(lock.BloccaTavolo(7, 12));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(lock.BloccaTavolo(7));
    EXPECT_EQ(field("ID_TAV_MOD_CUVODESK"), 7);
    EXPECT_EQ(field("ID_TAV_SUBORD_CUVODESK"), -1);
    EXPECT_TRUE(lock.SbloccaTavolo());
    EXPECT_EQ(field("ID_TAV_MOD_CUVODESK"), -1);
    EXPECT_EQ(field("ID_TAV_MOD_ACQUI"), 12);
}

TEST_P(TouchTableLockDriverTest, RowHeldInEditByAnotherProgramTimesOut)
{
    m_helper = std::make_unique<QProcess>();
    m_helper->start(QStringLiteral(MODIFICA_TAVOLO_HELPER),
        {QStringLiteral("hold"), m_ini, kAlias, QStringLiteral("Cliente"), QStringLiteral("1"),
            QStringLiteral("9000")});
    ASSERT_TRUE(m_helper->waitForStarted(10000));
    QByteArray out;
    while (!out.contains('\n') && m_helper->waitForReadyRead(20000))
        out += m_helper->readAllStandardOutput();
    ASSERT_EQ(out.trimmed(), QByteArray("LOCKED")) << m_helper->readAllStandardError().constData();

    TouchTableLock lock(*m_shared);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(lock.BloccaTavolo(7));
    EXPECT_GE(clock.elapsed(), TDmModificaTavolo::TimeOutMs - 500);
    EXPECT_EQ(field("ID_TAV_MOD_CUVODESK"), -1);
}

std::string label(const ::testing::TestParamInfo<DriverKind> &info)
{
    return info.param == DriverKind::Sqlite ? "SQLite" : "PostgreSQL";
}

INSTANTIATE_TEST_SUITE_P(Drivers, TouchTableLockDriverTest,
    ::testing::Values(DriverKind::Sqlite, DriverKind::Postgres), label);

} // namespace
