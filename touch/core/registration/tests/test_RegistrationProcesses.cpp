#include "AliasParams.h"
#include "Catalogue.h"
#include "Database.h"
#include "DatabaseSchema.h"
#include "DbEngineConfig.h"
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

// The shared databases of two touch stations (TrTouch, CUVORO, TrCuvoProva) on SQLite
// files or PostgreSQL schemas (skipped without the test command's private server); each
// station keeps its own temporary database.
class RegistrationProcessesTest : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override
    {
        if (GetParam() == DriverKind::Postgres && qEnvironmentVariableIsEmpty("POS_PG_PORT"))
            GTEST_SKIP() << "POS_PG_PORT not set: no private PostgreSQL server";
        ASSERT_TRUE(m_dir.isValid());
        m_ini = m_dir.filePath(QStringLiteral("dbengine.ini"));
        Session::instance().setConfigFileName(m_ini);
        Session::instance().setPrivateDir(m_dir.filePath(QStringLiteral("priv0")));
        DbEngineConfig config(m_ini);
        const int n = g_schemaCounter.fetchAndAddRelaxed(1);
        for (const char *alias : {Alias::Tap, Alias::Mat, Alias::Prova}) {
            AliasParams p;
            p.name = QLatin1String(alias);
            p.driver = GetParam();
            if (GetParam() == DriverKind::Sqlite) {
                p.path = m_dir.filePath(QString::fromLatin1(alias).toLower());
                QDir().mkpath(p.path);
            } else {
                p.host = qEnvironmentVariable("POS_PG_HOST", QStringLiteral("127.0.0.1"));
                p.port = qEnvironmentVariable("POS_PG_PORT").toInt();
                p.user = qEnvironmentVariable("POS_PG_USER", QStringLiteral("postgres"));
                p.database = QStringLiteral("postgres");
                p.schema = QStringLiteral("trv%1_%2_%3")
                               .arg(QCoreApplication::applicationPid())
                               .arg(n)
                               .arg(QString::fromLatin1(alias).toLower());
                m_schemas << p.schema;
            }
            config.addAlias(p);
        }
        for (const char *alias : {Alias::Tap, Alias::Mat, Alias::Prova}) {
            m_dbs.push_back(std::make_unique<Database>());
            m_dbs.back()->open(QLatin1String(alias));
            createSchema(*m_dbs.back());
        }
        Database &cuvo = *m_dbs[1];
        cuvo.exec(QStringLiteral("INSERT INTO Cliente (ID) VALUES (1)"));
        cuvo.exec(QStringLiteral(
            "INSERT INTO Tab_arti (ID, DESCRIZIONE, PREZZOSTANDARD) VALUES (1, 'Pizza', 6)"));
        cuvo.exec(QStringLiteral(
            "INSERT INTO TAB_NUMV (CASSA, PROGRESSIVOVENDITA, NR_OPNONSTAMPATE) VALUES (1, 0, 0)"));
        // Sale 13 of till 1 counter 3 is held by an open order already.
        cuvo.exec(
            QStringLiteral("INSERT INTO TempVenditat (PROGRESSIVO, FRAZIONAMENTO) VALUES (13, 0)"));
    }

    void TearDown() override
    {
        for (auto &p : m_helpers) {
            p->kill();
            p->waitForFinished(10000);
        }
        m_helpers.clear();
        if (!m_dbs.empty()) {
            for (const QString &schema : m_schemas)
                m_dbs.front()->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
        }
        m_dbs.clear();
    }

    QProcess *start(int station, int count)
    {
        m_helpers.push_back(std::make_unique<QProcess>());
        QProcess *p = m_helpers.back().get();
        p->start(QStringLiteral(REGISTRA_VENDITA_HELPER),
            {m_ini, m_dir.filePath(QStringLiteral("priv%1").arg(station)), QStringLiteral("1"),
                QString::number(count)});
        EXPECT_TRUE(p->waitForStarted(10000));
        QByteArray out;
        while (!out.contains('\n') && p->waitForReadyRead(30000))
            out += p->readAllStandardOutput();
        EXPECT_EQ(out.trimmed(), "READY") << p->readAllStandardError().constData();
        return p;
    }

    QTemporaryDir m_dir;
    QString m_ini;
    QStringList m_schemas;
    std::vector<std::unique_ptr<Database>> m_dbs;
    std::vector<std::unique_ptr<QProcess>> m_helpers;
};

TEST_P(RegistrationProcessesTest, TwoStationsClosingSalesAtOnceNeverShareANumber)
{
    constexpr int perStation = 15;
    QList<QProcess *> stations;
    for (int i = 1; i <= 2; ++i)
        stations << start(i, perStation);
    for (QProcess *p : stations)
        p->write("go\n");

    QSet<int> sales;
    QSet<int> receipts;
    for (QProcess *p : stations) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const QList<QByteArray> lines = p->readAllStandardOutput().trimmed().split('\n');
        ASSERT_EQ(lines.size(), perStation) << lines.join('|').constData();
        for (const QByteArray &line : lines) {
            const QList<QByteArray> f = line.trimmed().split(' ');
            ASSERT_EQ(f.size(), 2) << line.constData();
            const int sale = f[0].toInt();
            const int receipt = f[1].toInt();
            EXPECT_GT(sale, 0);
            EXPECT_FALSE(sales.contains(sale)) << "sale number twice: " << sale;
            EXPECT_FALSE(receipts.contains(receipt)) << "receipt number twice: " << receipt;
            sales.insert(sale);
            receipts.insert(receipt);
        }
    }
    EXPECT_FALSE(sales.contains(13));
    for (int r = 1; r <= 2 * perStation; ++r)
        EXPECT_TRUE(receipts.contains(r)) << r;
    QSqlQuery q = m_dbs[1]->exec(
        QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT PROGRESSIVO) FROM Venditat"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2 * perStation);
    EXPECT_EQ(q.value(1).toInt(), 2 * perStation);
}

INSTANTIATE_TEST_SUITE_P(Drivers, RegistrationProcessesTest,
    ::testing::Values(DriverKind::Sqlite, DriverKind::Postgres), [](const auto &info) {
        return std::string(info.param == DriverKind::Sqlite ? "Sqlite" : "Postgres");
    });

} // namespace
