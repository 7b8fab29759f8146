#include "Database.h"
#include "DemoVenue.h"
#include "DemoVenueEngine.h"
#include "GorvikFixture.h"
#include "PgCommitCut.h"
#include "PrivatePgServer.h"
#include "ProgramRun.h"
#include "Session.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <memory>

namespace {

// The first reply that comes, or empty when none came within the limit.
QByteArray firstReply(QTcpSocket &s, int limitMs)
{
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    while (reply.isEmpty() && clock.elapsed() < limitMs) {
        s.waitForReadyRead(20);
        reply += s.readAll();
    }
    return reply;
}

// The first reply to a text, or empty when none came within the limit.
QByteArray ask(QTcpSocket &s, const QByteArray &text, int limitMs)
{
    s.write(text);
    s.flush();
    return firstReply(s, limitMs);
}

int linesOfTable(Database &db, int table)
{
    auto q = db.exec(QStringLiteral("SELECT COUNT(*) AS N FROM TempVenditad d JOIN TempVenditat t "
                                    "ON t.PROGRESSIVO = d.PROGRESSIVO AND t.FRAZIONAMENTO = "
                                    "d.FRAZIONAMENTO WHERE t.NTAVOLO = :T"),
        {{QStringLiteral("T"), table}});
    return q.next() ? q.value(QStringLiteral("N")).toInt() : -1;
}

} // namespace

class GorvikReconnect : public GorvikFixture { };

// The venue's PostgreSQL server restarts while the handheld server runs: meanwhile
// every handheld command gets its refusal at once (never silence), the monitor says
// once what happened, and once the server is back the handhelds are served again
// without a restart of the handheld server.
TEST_F(GorvikReconnect, ServerAwayGetsRefusalsAndIsServedAgainOnceBack)
{
    POS_SKIP_WITHOUT_PRIVATE_PG();
    TestSupport::PrivatePgServer server;
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    TestSupport::PrivatePgServer::ServerEnvironment env(server);
    DemoVenue venue(m_dir.path());
    auto pg = TestSupport::useVenueEngine(venue, DriverKind::Postgres, QStringLiteral("gorvikre"));
    venue.create();
    TestSupport::session().setConfigFileName(venue.engineConfigFile());
    const quint16 port = writeHandheldIni();

    TestSupport::ProgramRun gorvik(m_busDir.path());
    gorvik.setChannelMode(QProcess::ForwardedErrorChannel);
    ASSERT_TRUE(gorvik.start(QStringLiteral(GORVIK_EXE), m_dir.path()));
    QTcpSocket handheld;
    ASSERT_TRUE(connectHandheld(handheld, gorvik, port));
    ASSERT_EQ(ask(handheld, "USERTESSARO1", 10000), "TESSARO1");
    ASSERT_TRUE(ask(handheld, "DATA::REFRESHTAVTAVOLI", 10000).startsWith("R"));

    ASSERT_TRUE(server.stop());
    // Each command is refused at once, as often as the handheld tries.
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(ask(handheld, "DATA::REFRESHTAVTAVOLI", 5000), "ERRORE");
        EXPECT_EQ(ask(handheld, "DATA::RECEIVE1|21+0", 5000), "ERRORE");
        EXPECT_EQ(ask(handheld, "DATA::CONTO21", 5000), "ERRORE");
        EXPECT_LT(clock.elapsed(), 4000);
    }
    const QByteArray order = "1|1001|T21|A20+2|";
    ASSERT_FALSE(ask(handheld, "DATA::SEND" + order, 5000).isEmpty());
    EXPECT_EQ(ask(handheld, "DATA::SENDOK", 5000), "ERROR");
    ASSERT_TRUE(gorvik.isRunning());

    ASSERT_TRUE(server.start());
    // Served again within a few seconds of the server's return.
    QElapsedTimer back;
    back.start();
    ASSERT_TRUE(waitFor(
        [&] { return ask(handheld, "DATA::REFRESHTAVTAVOLI", 2000).startsWith("R"); }, 10000));
    EXPECT_LT(back.elapsed(), 6000);
    ASSERT_FALSE(ask(handheld, "DATA::SEND" + order, 5000).isEmpty());
    EXPECT_EQ(ask(handheld, "DATA::SENDOK", 10000), "NEXT");
    Database db {TestSupport::session()};
    db.open(QStringLiteral("CUVOMATEURO"));
    EXPECT_EQ(linesOfTable(db, 21), 1) << "the order lands once, after the server is back";

    EXPECT_EQ(gorvik.terminate(), 0);
    const QString monitor = QString::fromLatin1(TestSupport::readFile(file("GorvikMonitor.Log")));
    EXPECT_EQ(monitor.count(QStringLiteral("Collegamento al database perso")), 1)
        << monitor.toStdString();
    EXPECT_EQ(monitor.count(QStringLiteral("Collegamento al database ripristinato")), 1);
}

// Starting, the server lets go of the handhelds' claim a run that crashed may have left,
// and waits for the lock row while another program holds it (a sale station that
// registers). A handheld that connects meanwhile is answered once the server serves:
// its first text is never dropped.
TEST_F(GorvikReconnect, AHandheldThatConnectsWhileTheStartWaitsForTheLockRowIsAnswered)
{
    POS_SKIP_WITHOUT_PRIVATE_PG();
    TestSupport::PrivatePgServer server;
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    TestSupport::PrivatePgServer::ServerEnvironment env(server);
    DemoVenue venue(m_dir.path());
    auto pg = TestSupport::useVenueEngine(venue, DriverKind::Postgres, QStringLiteral("gorvikrow"));
    venue.create();
    TestSupport::session().setConfigFileName(venue.engineConfigFile());
    const quint16 port = writeHandheldIni();
    Database station {TestSupport::session()};
    station.open(QStringLiteral("CUVOMATEURO"));
    station.startTransaction();
    ASSERT_TRUE(
        station.exec(QStringLiteral("SELECT ID FROM Cliente WHERE ID = 1 FOR UPDATE")).next());

    TestSupport::ProgramRun gorvik(m_busDir.path());
    gorvik.setChannelMode(QProcess::ForwardedErrorChannel);
    ASSERT_TRUE(gorvik.start(QStringLiteral(GORVIK_EXE), m_dir.path()));
    QTcpSocket handheld;
    ASSERT_TRUE(connectHandheld(handheld, gorvik, port));
    handheld.write("USERTESSARO1");
    handheld.flush();
    // The text reaches the server while the row is still held.
    QThread::msleep(1000);
    station.rollback();
    EXPECT_EQ(firstReply(handheld, 20000), "TESSARO1");
    EXPECT_TRUE(ask(handheld, "DATA::REFRESHTAVTAVOLI", 10000).startsWith("R"));
    EXPECT_EQ(gorvik.terminate(), 0);
}

namespace {

// The upload of an order: the text, then its confirmation; the reply to the confirmation
// (empty when the text itself got none).
QByteArray sendOrder(QTcpSocket &s, const QByteArray &order, int limitMs)
{
    if (ask(s, "DATA::SEND" + order, limitMs).isEmpty())
        return {};
    return ask(s, "DATA::SENDOK", limitMs);
}

// What a handheld does with "ERROR": it sends the order again, until "NEXT".
bool resendUntilNext(QTcpSocket &s, const QByteArray &order)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        const QByteArray reply = sendOrder(s, order, 10000);
        if (reply == "NEXT")
            return true;
        QThread::msleep(200);
    }
    return false;
}

// The kitchen and bar tickets printed for the table, in every sector's file.
int ticketsOfTable(const QString &venue, int table)
{
    const QByteArray mark = "Tavolo: " + QByteArray::number(table) + "\x1b";
    int tickets = 0;
    const QDir stampe(QDir(venue).filePath(QStringLiteral("stampe")));
    for (const QString &name : stampe.entryList({QStringLiteral("*.txt")}, QDir::Files))
        tickets += int(TestSupport::readFile(stampe.filePath(name)).count(mark));
    return tickets;
}

} // namespace

// The handheld server on a venue whose PostgreSQL server it reaches through a relay
// that cuts the link at a commit (PgCommitCut).
class GorvikCommitCut : public GorvikFixture {
protected:
    void SetUp() override
    {
        GorvikFixture::SetUp();
        if (!TestSupport::PrivatePgServer::available())
            GTEST_SKIP() << "no PostgreSQL server programs to run as the postgres user";
        m_server = std::make_unique<TestSupport::PrivatePgServer>();
        ASSERT_TRUE(m_server->running()) << m_server->error().toStdString();
        m_env = std::make_unique<TestSupport::PrivatePgServer::ServerEnvironment>(*m_server);
        m_cut = std::make_unique<PgCommitCut>(m_server->port());
        m_pg = std::make_unique<TestSupport::TempPgDatabase>(QStringLiteral("gorvikcut"));
        DemoVenue venue(m_dir.path());
        venue.usePostgres(TestSupport::TempPgDatabase::host(), m_cut->port(), m_pg->name(),
            TestSupport::TempPgDatabase::user());
        venue.create();
        TestSupport::session().setConfigFileName(venue.engineConfigFile());
        m_port = writeHandheldIni();
        m_db = std::make_unique<Database>(TestSupport::session());
        m_db->open(QStringLiteral("CUVOMATEURO"));
    }
    void TearDown() override
    {
        m_gorvik.reset();
        m_db.reset();
        m_cut.reset();
        m_pg.reset();
        m_env.reset();
        m_server.reset();
        GorvikFixture::TearDown();
    }

    // A server started (on a bus of its own: a killed one leaves its own behind) and a
    // handheld connected to it and identified.
    void startGorvik(QTcpSocket &handheld)
    {
        m_gorvik = std::make_unique<TestSupport::ProgramRun>();
        m_gorvik->setChannelMode(QProcess::ForwardedErrorChannel);
        ASSERT_TRUE(m_gorvik->start(QStringLiteral(GORVIK_EXE), m_dir.path()));
        ASSERT_TRUE(connectHandheld(handheld, *m_gorvik, m_port));
        ASSERT_EQ(ask(handheld, "USERTESSARO1", 10000), "TESSARO1");
    }

    static QByteArray order(int round)
    {
        return "c" + QByteArray::number(round) + "|1001|T21|A20+2|";
    }

    std::unique_ptr<TestSupport::PrivatePgServer> m_server;
    std::unique_ptr<TestSupport::PrivatePgServer::ServerEnvironment> m_env;
    std::unique_ptr<PgCommitCut> m_cut;
    std::unique_ptr<TestSupport::TempPgDatabase> m_pg;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TestSupport::ProgramRun> m_gorvik;
    quint16 m_port = 0;
};

// The link to the server breaks at the commit of an order, before its answer comes
// back, and whether the order was stored nobody can say: stored (the cut after the
// COMMIT) or not (before it). The handheld gets "ERROR" and sends the order again;
// either way the table has its dish once and the kitchen its ticket once.
TEST_F(GorvikCommitCut, AnOrderWhoseCommitWasCutLandsOnceWhenSentAgain)
{
    QTcpSocket handheld;
    ASSERT_NO_FATAL_FAILURE(startGorvik(handheld));
    int round = 0;
    for (const auto taglio :
        {PgCommitCut::Taglio::DopoIlCommit, PgCommitCut::Taglio::PrimaDelCommit,
            PgCommitCut::Taglio::DopoIlCommit, PgCommitCut::Taglio::PrimaDelCommit,
            PgCommitCut::Taglio::DopoIlCommit, PgCommitCut::Taglio::DopoIlCommit}) {
        ++round;
        SCOPED_TRACE(round);
        ASSERT_FALSE(ask(handheld, "DATA::SEND" + order(round), 10000).isEmpty());
        m_cut->arma(taglio, true);
        EXPECT_EQ(ask(handheld, "DATA::SENDOK", 10000), "ERROR");
        ASSERT_TRUE(m_cut->tagliato());
        ASSERT_TRUE(resendUntilNext(handheld, order(round)));
        EXPECT_EQ(linesOfTable(*m_db, 21), round);
        EXPECT_EQ(ticketsOfTable(m_dir.path(), 21), round);
    }
    ASSERT_TRUE(m_gorvik->isRunning());
    EXPECT_EQ(m_gorvik->terminate(), 0);
}

// The server is killed after the commit of an order, before it answers (its link held
// at the commit: stored, or not yet sent). The handheld sends the order again to the
// server started anew: the table has its dish once and the kitchen its ticket once.
TEST_F(GorvikCommitCut, AnOrderOfAServerKilledAtItsCommitLandsOnceWhenSentAgain)
{
    int round = 0;
    for (const auto taglio :
        {PgCommitCut::Taglio::DopoIlCommit, PgCommitCut::Taglio::PrimaDelCommit,
            PgCommitCut::Taglio::DopoIlCommit, PgCommitCut::Taglio::DopoIlCommit}) {
        ++round;
        SCOPED_TRACE(round);
        {
            QTcpSocket handheld;
            ASSERT_NO_FATAL_FAILURE(startGorvik(handheld));
            ASSERT_FALSE(ask(handheld, "DATA::SEND" + order(round), 10000).isEmpty());
            m_cut->arma(taglio, false);
            handheld.write("DATA::SENDOK");
            handheld.flush();
            ASSERT_TRUE(waitFor([&] { return m_cut->tagliato(); }, 10000));
            m_gorvik->process().kill();
            ASSERT_TRUE(m_gorvik->waitForExit());
            handheld.waitForReadyRead(200);
            EXPECT_EQ(handheld.readAll(), QByteArray()) << "killed before it answered";
        }
        QTcpSocket handheld;
        ASSERT_NO_FATAL_FAILURE(startGorvik(handheld));
        ASSERT_TRUE(resendUntilNext(handheld, order(round)));
        EXPECT_EQ(linesOfTable(*m_db, 21), round);
        EXPECT_EQ(ticketsOfTable(m_dir.path(), 21), round);
        EXPECT_EQ(m_gorvik->terminate(), 0);
    }
}
