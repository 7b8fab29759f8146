// Two touch sale stations (real processes, each in its own folder with its own till)
// and the handheld server's order import (a process too) on one demo venue, on SQLite
// and on PostgreSQL.
#include "Database.h"
#include "DbEngineConfig.h"
#include "DemoStation.h"
#include "DemoVenue.h"
#include "Session.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/types.h>

namespace {

QAtomicInt g_counter;

AliasParams pgMaintenance()
{
    AliasParams p;
    p.name = QStringLiteral("MANUTENZIONE");
    p.driver = DriverKind::Postgres;
    p.host = qEnvironmentVariable("POS_PG_HOST", QStringLiteral("127.0.0.1"));
    p.port = qEnvironmentVariable("POS_PG_PORT").toInt();
    p.user = qEnvironmentVariable("POS_PG_USER", QStringLiteral("postgres"));
    p.database = QStringLiteral("postgres");
    p.schema = QStringLiteral("public");
    return p;
}

// A program started on a folder, answering a line per command: a station, or the
// handheld server's import.
class Programma {
public:
    Programma(const char *exe, const QString &folder)
    {
        m_p.start(QString::fromLocal8Bit(exe), {QStringLiteral("--dir"), folder});
        EXPECT_TRUE(m_p.waitForStarted(10000));
        pronto = risposta();
    }
    ~Programma()
    {
        if (m_p.state() == QProcess::NotRunning)
            return;
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(10000)) {
            m_p.kill();
            m_p.waitForFinished(10000);
        }
    }
    QByteArray operator()(const QByteArray &comando)
    {
        m_p.write(comando + '\n');
        return risposta();
    }
    void uccidi()
    {
        ::kill(pid_t(m_p.processId()), SIGKILL);
        EXPECT_TRUE(m_p.waitForFinished(10000));
    }
    QByteArray pronto;

private:
    QByteArray risposta()
    {
        while (!m_buffer.contains('\n') && m_p.waitForReadyRead(60000))
            m_buffer += m_p.readAllStandardOutput();
        const qsizetype fine = m_buffer.indexOf('\n');
        if (fine < 0)
            return QByteArray("<nessuna risposta> ") + m_p.readAllStandardError();
        const QByteArray riga = m_buffer.left(fine).trimmed();
        m_buffer.remove(0, fine + 1);
        return riga;
    }
    QProcess m_p;
    QByteArray m_buffer;
};

struct Stazione : Programma {
    explicit Stazione(const QString &folder)
        : Programma(STAZIONE_HELPER, folder)
    {
    }
};

// The demo venue (till 1 in its folder), a second station of it (till 2 in a folder of
// its own) and the handheld server's import, on the venue's folder.
class SaleStationsTest : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override
    {
        if (GetParam() == DriverKind::Postgres && qEnvironmentVariableIsEmpty("POS_PG_PORT"))
            GTEST_SKIP() << "POS_PG_PORT not set: no private PostgreSQL server";
        ASSERT_TRUE(m_dir.isValid());
        DemoVenue venue(locale());
        if (GetParam() == DriverKind::Postgres) {
            m_pgDatabase = QStringLiteral("stazioni_%1_%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(g_counter.fetchAndAddRelaxed(1));
            Database admin;
            admin.open(pgMaintenance());
            admin.exec(QStringLiteral("CREATE DATABASE ") + m_pgDatabase);
            const AliasParams p = pgMaintenance();
            venue.usePostgres(p.host, p.port, m_pgDatabase, p.user);
        }
        venue.create();
        DemoStation(cassa2(), locale(), 2).create();

        Session::instance().setConfigFileName(venue.engineConfigFile());
        m_import = std::make_unique<Programma>(IMPORTA_COMANDA_HELPER, locale());
        ASSERT_EQ(m_import->pronto, "PRONTO");
        m_db = std::make_unique<Database>();
        m_db->open(QStringLiteral("CUVOMATEURO"));
    }

    void TearDown() override
    {
        m_import.reset();
        m_db.reset();
        if (!m_pgDatabase.isEmpty()) {
            Database admin;
            admin.open(pgMaintenance());
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
        }
    }

    QString locale() const { return m_dir.filePath(QStringLiteral("locale")); }
    QString cassa2() const { return m_dir.filePath(QStringLiteral("cassa2")); }

    // A handheld order as the server receives it.
    void palmare(const QString &testo)
    {
        ASSERT_EQ((*m_import)(testo.toUtf8()), "IMPORTATA") << testo.toStdString();
    }

    QVariant valore(const QString &sql, const QVariantMap &params = {})
    {
        QSqlQuery q = m_db->exec(sql, params);
        return q.next() ? q.value(0) : QVariant();
    }

    // The open order's lines of a table as "article x quantity", in line order.
    QStringList righe(int tavolo)
    {
        QStringList out;
        QSqlQuery q
            = m_db->exec(QStringLiteral("SELECT d.ARTICOLO, d.QTAORDINATA FROM TempVenditad d "
                                        "JOIN T_tavolo t ON t.NR_OP_PROGRESSIVO = d.PROGRESSIVO "
                                        "WHERE t.ID = :T AND d.FRAZIONAMENTO = 0 ORDER BY d.RIGA"),
                {{QStringLiteral("T"), tavolo}});
        while (q.next())
            out << QStringLiteral("%1x%2").arg(q.value(0).toInt()).arg(q.value(1).toDouble());
        return out;
    }

    double importo(int tavolo)
    {
        return valore(QStringLiteral("SELECT h.IMPORTO FROM TempVenditat h JOIN T_tavolo t "
                                     "ON t.NR_OP_PROGRESSIVO = h.PROGRESSIVO "
                                     "WHERE t.ID = :T AND h.FRAZIONAMENTO = 0 AND h.NTAVOLO = :T"),
            {{QStringLiteral("T"), tavolo}})
            .toDouble();
    }

    int parcheggiate(int tavolo)
    {
        return valore(QStringLiteral("SELECT COUNT(*) FROM T_Errors WHERE ID_TAVOLO = :T"),
            {{QStringLiteral("T"), tavolo}})
            .toInt();
    }

    QTemporaryDir m_dir;
    QString m_pgDatabase;
    std::unique_ptr<Programma> m_import;
    std::unique_ptr<Database> m_db;
};

// Tables 5 and 7 on two stations at once: each order keeps its own lines and its header
// its own amount; each station's work table is a file in its own private folder.
TEST_P(SaleStationsTest, DifferentTablesNeverMix)
{
    Stazione a(locale());
    Stazione b(cassa2());
    const QList<QByteArray> pa = a.pronto.split(' ');
    const QList<QByteArray> pb = b.pronto.split(' ');
    ASSERT_EQ(pa.value(0), "PRONTO") << a.pronto.constData();
    ASSERT_EQ(pb.value(0), "PRONTO") << b.pronto.constData();
    EXPECT_EQ(pa.value(1), "1");
    EXPECT_EQ(pb.value(1), "2");
    EXPECT_EQ(QString::fromUtf8(pa.value(2)),
        QDir(locale()).filePath(QStringLiteral("Privata/CUVOTEMPEURO.sqlite")));
    EXPECT_EQ(QString::fromUtf8(pb.value(2)),
        QDir(cassa2()).filePath(QStringLiteral("Privata/CUVOTEMPEURO.sqlite")));
    if (GetParam() == DriverKind::Postgres) {
        // The PostgreSQL venue keeps no work table in the shared database.
        EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata "
                                        "WHERE schema_name = 'cuvotempeuro'"))
                      .toInt(),
            0);
    }

    EXPECT_EQ(a("apri 5"), "APERTO 0");
    EXPECT_EQ(b("apri 7"), "APERTO 0");
    EXPECT_EQ(a("aggiungi 50 1 6.5"), "OK 1");
    EXPECT_EQ(b("aggiungi 51 2 7"), "OK 1");
    EXPECT_EQ(b("aggiungi 70 1 3"), "OK 2");
    EXPECT_TRUE(a("salva").startsWith("SALVATO "));
    EXPECT_TRUE(b("salva").startsWith("SALVATO "));

    EXPECT_EQ(righe(5), (QStringList {"50x1"}));
    EXPECT_EQ(righe(7), (QStringList {"51x2", "70x1"}));
    EXPECT_DOUBLE_EQ(importo(5), 6.5);
    EXPECT_DOUBLE_EQ(importo(7), 17.0);
}

// Table 3 on both stations: the second is refused at once while the first has it, and
// gets it with the first one's lines once the first has left; nothing is lost.
TEST_P(SaleStationsTest, SameTableIsRefusedToTheSecondStationUntilTheFirstLeaves)
{
    Stazione a(locale());
    Stazione b(cassa2());
    EXPECT_EQ(a("apri 3"), "APERTO 0");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(b("apri 3"), "OCCUPATO");
    EXPECT_LT(clock.elapsed(), 2500) << "a table another station holds is refused without waiting";
    EXPECT_EQ(b("apri 4"), "APERTO 0");
    EXPECT_TRUE(b("salva").startsWith("SALVATO "));

    EXPECT_EQ(a("aggiungi 20 1 5"), "OK 1");
    EXPECT_TRUE(a("salva").startsWith("SALVATO "));
    EXPECT_EQ(b("apri 3"), "APERTO 1");
    EXPECT_EQ(a("apri 3"), "OCCUPATO");
    EXPECT_EQ(b("aggiungi 21 1 8"), "OK 2");
    EXPECT_TRUE(b("salva").startsWith("SALVATO "));
    EXPECT_EQ(righe(3), (QStringList {"20x1", "21x1"}));
    EXPECT_DOUBLE_EQ(importo(3), 13.0);
}

// A handheld order for a table a station has open is parked, not written under the
// station's feet; once the station has left, it lands exactly once.
TEST_P(SaleStationsTest, HandheldOrderForAClaimedTableIsParkedAndLandsOnceAfterRelease)
{
    Stazione a(locale());
    Stazione b(cassa2());
    EXPECT_EQ(a("apri 5"), "APERTO 0");
    palmare(QStringLiteral("x|001|T5|A70+2|"));
    EXPECT_EQ(parcheggiate(5), 1);
    EXPECT_TRUE(righe(5).isEmpty());
    EXPECT_EQ(a("aggiungi 50 1 6.5"), "OK 1");
    EXPECT_TRUE(a("salva").startsWith("SALVATO "));
    EXPECT_EQ(righe(5), (QStringList {"50x1"}));

    // The next order the server takes brings the parked lines in.
    palmare(QStringLiteral("y|001|T8|A71|"));
    EXPECT_EQ(parcheggiate(5), 0);
    EXPECT_EQ(righe(5), (QStringList {"50x1", "70x2"}));
    EXPECT_EQ(b("apri 5"), "APERTO 2");
    EXPECT_TRUE(b("salva").startsWith("SALVATO "));
    palmare(QStringLiteral("z|001|T8|A71|"));
    EXPECT_EQ(righe(5), (QStringList {"50x1", "70x2"}));
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM T_Errors")).toInt(), 0);
}

// A station killed with table 3 open: its claim is void at once, for the other station
// and for the handheld import, and the lines parked meanwhile land.
TEST_P(SaleStationsTest, AKilledStationsClaimIsFreeAtOnce)
{
    Stazione a(locale());
    Stazione b(cassa2());
    EXPECT_EQ(a("apri 3"), "APERTO 0");
    EXPECT_EQ(a("aggiungi 50 1 6.5"), "OK 1");
    palmare(QStringLiteral("w|001|T3|A71|"));
    EXPECT_EQ(parcheggiate(3), 1);
    a.uccidi();

    palmare(QStringLiteral("x|001|T3|A70|"));
    EXPECT_EQ(parcheggiate(3), 0);
    EXPECT_EQ(righe(3), (QStringList {"70x1", "71x1"}));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(b("apri 3"), "APERTO 2");
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_TRUE(b("salva").startsWith("SALVATO "));
    EXPECT_EQ(righe(3), (QStringList {"70x1", "71x1"}));
}

std::string driverName(const ::testing::TestParamInfo<DriverKind> &info)
{
    return info.param == DriverKind::Sqlite ? "Sqlite" : "Postgres";
}

INSTANTIATE_TEST_SUITE_P(Drivers, SaleStationsTest,
    ::testing::Values(DriverKind::Sqlite, DriverKind::Postgres), driverName);

} // namespace
