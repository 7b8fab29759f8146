#include "Database.h"
#include "DemoVenue.h"
#include "DemoVenueEngine.h"
#include "GorvikFixture.h"
#include "PrivatePgServer.h"
#include "ProgramRun.h"
#include "Session.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace {

// The first reply to a text, or empty when none came within the limit.
QByteArray ask(QTcpSocket &s, const QByteArray &text, int limitMs)
{
    s.write(text);
    s.flush();
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    while (reply.isEmpty() && clock.elapsed() < limitMs) {
        s.waitForReadyRead(20);
        reply += s.readAll();
    }
    return reply;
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
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    writeIni(QStringLiteral("[Palmare]\nPortaTcp=%1\n[Client]\nPortClient=0\n"
                            "[Generale]\nPrivateDir=PrivataGorvik\n")
                 .arg(port)
                 .toLatin1());

    TestSupport::ProgramRun gorvik(m_busDir.path());
    gorvik.setChannelMode(QProcess::ForwardedErrorChannel);
    ASSERT_TRUE(gorvik.start(QStringLiteral(GORVIK_EXE), m_dir.path()));
    QTcpSocket handheld;
    ASSERT_TRUE(waitFor(
        [&] {
            handheld.abort();
            handheld.connectToHost(QHostAddress::LocalHost, port);
            return handheld.waitForConnected(200) || !gorvik.isRunning();
        },
        20000));
    ASSERT_TRUE(gorvik.isRunning());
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
