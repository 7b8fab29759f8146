#include "AliasParams.h"
#include "Catalogue.h"
#include "Database.h"
#include "DbEngineConfig.h"
#include "DbError.h"
#include "MLogWriter.h"
#include "SchemaBuilder.h"
#include "Session.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

QAtomicInt g_schemaCounter;
const QString kAlias = QString::fromLatin1(Alias::Mat);

// The main database of a venue, made from the catalogue, on SQLite and on PostgreSQL
// (skipped without the test command's private server).
class MLogWriterTest : public ::testing::TestWithParam<DriverKind> {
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
            p.schema = QStringLiteral("tml%1_%2")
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
    }

    void TearDown() override
    {
        for (auto &p : m_helpers) {
            p->kill();
            p->waitForFinished(10000);
        }
        m_helpers.clear();
        if (m_db && !m_schema.isEmpty())
            m_db->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_schema));
        m_db.reset();
    }

    QVariant scalar(const QString &sql)
    {
        QSqlQuery q = m_db->exec(sql);
        return q.next() ? q.value(0) : QVariant();
    }

    // Starts the second program and waits for its first line.
    QProcess *startHelper(const QStringList &args, const QByteArray &expected)
    {
        m_helpers.push_back(std::make_unique<QProcess>());
        QProcess *p = m_helpers.back().get();
        p->start(QStringLiteral(MLOG_WRITER_HELPER), args);
        EXPECT_TRUE(p->waitForStarted(10000));
        QByteArray out;
        while (!out.contains('\n') && p->waitForReadyRead(20000))
            out += p->readAllStandardOutput();
        EXPECT_EQ(out.trimmed(), expected) << p->readAllStandardError().constData();
        return p;
    }

    QProcess *startWriter(int cassa, int count)
    {
        return startHelper({QStringLiteral("write"), m_ini, kAlias, QString::number(cassa),
                               QString::number(count)},
            "READY");
    }

    QTemporaryDir m_dir;
    QString m_ini;
    QString m_schema;
    std::unique_ptr<Database> m_db;
    std::vector<std::unique_ptr<QProcess>> m_helpers;
};

TEST_P(MLogWriterTest, AppendsOneRowAfterTheHighestId)
{
    MLogWriter::Row row;
    row.when = QDateTime(QDate(2024, 3, 15), QTime(12, 30, 5));
    row.cassa = 3;
    row.procedura = QStringLiteral("Tessarino");
    row.isError = false;
    row.message = QStringLiteral("Tavolo già aperto");
    row.modalResult = 6;
    EXPECT_EQ(MLogWriter::Append(*m_db, row), 1);

    // IDs need not be contiguous: the next one follows the highest.
    m_db->exec(QStringLiteral("INSERT INTO M_LOG (ID, DD_MESSAGGIO) VALUES (41, 'vecchia')"));
    row.isError = true;
    row.message = QString(300, QLatin1Char('x'));
    EXPECT_EQ(MLogWriter::Append(*m_db, row), 42);

    QSqlQuery q = m_db->exec(
        QStringLiteral("SELECT DT_MESSAGGIO, CT_CASSA, DD_PROCEDURA, FL_ERRORE, DD_MESSAGGIO, "
                       "CD_MODALRESULT FROM M_LOG WHERE ID = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(12, 30, 5)));
    EXPECT_EQ(q.value(1).toInt(), 3);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Tessarino"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("W"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("Tavolo già aperto"));
    EXPECT_EQ(q.value(5).toInt(), 6);
    // A message longer than the field keeps its first 255 characters.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FL_ERRORE FROM M_LOG WHERE ID = 42")).toString(),
        QStringLiteral("E"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DD_MESSAGGIO FROM M_LOG WHERE ID = 42")).toString(),
        QString(255, QLatin1Char('x')));
}

TEST_P(MLogWriterTest, AFailedWriteNamesTheWriterAndKeepsTheCause)
{
    m_db->exec(QStringLiteral("DROP TABLE M_LOG"));
    m_db->invalidateSchemaCache();
    try {
        MLogWriter::Append(*m_db, {});
        FAIL() << "no error without the table";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("MLogWriter.Append:"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("M_LOG"), Qt::CaseInsensitive)) << e.what();
    }
}

// Another station has taken the next ID in a transaction not yet committed: the row
// waits for it and takes the one after.
TEST_P(MLogWriterTest, AnIdTakenAtTheSameMomentMovesToTheNext)
{
    for (int i = 0; i < 5; ++i)
        MLogWriter::Append(*m_db, {});
    startHelper({QStringLiteral("hold"), m_ini, kAlias, QStringLiteral("6"), QStringLiteral("800")},
        "HELD");
    MLogWriter::Row row;
    row.message = QStringLiteral("da questa postazione");
    EXPECT_EQ(MLogWriter::Append(*m_db, row), 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DD_MESSAGGIO FROM M_LOG WHERE ID = 6")).toString(),
        QStringLiteral("dall'altra postazione"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DD_MESSAGGIO FROM M_LOG WHERE ID = 7")).toString(),
        QStringLiteral("da questa postazione"));
}

TEST_P(MLogWriterTest, TwoProgramsWritingAtOnceGetDifferentIds)
{
    const int perProgramma = 150;
    QList<QProcess *> programmi;
    for (int cassa = 1; cassa <= 2; ++cassa)
        programmi << startWriter(cassa, perProgramma);
    for (QProcess *p : programmi)
        p->write("go\n");

    QSet<int> ids;
    for (QProcess *p : programmi) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
        const QList<QByteArray> righe = p->readAllStandardOutput().trimmed().split('\n');
        ASSERT_EQ(righe.size(), perProgramma) << righe.last().constData();
        for (const QByteArray &r : righe) {
            bool ok = false;
            const int id = r.toInt(&ok);
            ASSERT_TRUE(ok) << r.constData();
            EXPECT_FALSE(ids.contains(id)) << "ID " << id << " given twice";
            ids.insert(id);
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM M_LOG")).toInt(), 2 * perProgramma);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(ID) FROM M_LOG")).toInt(), 2 * perProgramma);
    for (int cassa = 1; cassa <= 2; ++cassa)
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM M_LOG WHERE CT_CASSA = %1").arg(cassa))
                .toInt(),
            perProgramma);
}

std::string driverName(const ::testing::TestParamInfo<DriverKind> &info)
{
    return info.param == DriverKind::Sqlite ? "Sqlite" : "Postgres";
}

INSTANTIATE_TEST_SUITE_P(Drivers, MLogWriterTest,
    ::testing::Values(DriverKind::Sqlite, DriverKind::Postgres), driverName);

} // namespace
