#include "CodePage.h"
#include "Database.h"
#include "DemoVenue.h"
#include "GorvikFixture.h"
#include "ProgramRun.h"
#include "Session.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <utility>
#include <vector>

namespace {
// Two ports free now and different from each other.
std::pair<quint16, quint16> twoFreePorts()
{
    QTcpServer first;
    QTcpServer second;
    first.listen(QHostAddress::LocalHost, 0);
    second.listen(QHostAddress::LocalHost, 0);
    return {first.serverPort(), second.serverPort()};
}

int claimOfSide1(Database &db)
{
    auto q = db.exec(QStringLiteral("SELECT ID_TAV_MOD_ACQUI FROM Cliente WHERE ID = 1"));
    return q.next() ? q.value(QStringLiteral("ID_TAV_MOD_ACQUI")).toInt() : -99;
}
} // namespace

class GorvikProcess : public GorvikFixture { };

TEST_F(GorvikProcess, StartsListensReleasesSide1AndStopsOnSigterm)
{
    createVenue();
    const auto ports = twoFreePorts();
    const quint16 port = ports.first;
    const quint16 relayPort = ports.second;
    writeIni(QStringLiteral("[Palmare]\nPortaTcp=%1\n[Client]\nPortClient=%2\n")
                 .arg(port)
                 .arg(relayPort)
                 .toLatin1());
    Database db {TestSupport::session()};
    db.open(QStringLiteral("CUVOMATEURO"));
    // A claim left by a crashed run.
    db.exec(QStringLiteral("INSERT INTO Cliente (ID, ID_TAV_MOD_ACQUI, ID_TAV_MOD_CUVODESK) "
                           "VALUES (1, 12, -1)"));

    TestSupport::ProgramRun gorvik(m_busDir.path());
    gorvik.setChannelMode(QProcess::ForwardedErrorChannel);
    ASSERT_TRUE(gorvik.start(QStringLiteral(GORVIK_EXE), m_dir.path()));

    QTcpSocket handheld;
    ASSERT_TRUE(connectHandheld(handheld, gorvik, port)) << gorvik.output().toStdString();
    EXPECT_TRUE(waitFor([&] { return claimOfSide1(db) == -1; }, 10000));
    // The running server speaks the handheld protocol: USER is answered with the name.
    handheld.write("USERTESSARO3");
    handheld.flush();
    QByteArray reply;
    EXPECT_TRUE(waitFor(
        [&] {
            handheld.waitForReadyRead(50);
            reply += handheld.readAll();
            return reply.contains("TESSARO3");
        },
        10000))
        << reply.toStdString();

    EXPECT_EQ(gorvik.terminate(), 0); // SIGTERM; -2 on a crash, -1 when it had to be killed
    EXPECT_TRUE(TestSupport::readFile(file("GorvikMonitor.Log"))
                    .contains("Data e ora di chiusura di cuvormonitor: "));
}

// The real server with its handhelds' port taken by another program: it runs on (the
// relay clients are served), and its monitor names the port taken.
TEST_F(GorvikProcess, WithItsPortTakenItSaysWhichPort)
{
    createVenue();
    QTcpServer altro;
    ASSERT_TRUE(altro.listen(QHostAddress::Any, 0));
    writeIni(QStringLiteral("[Palmare]\nPortaTcp=%1\n[Client]\nPortClient=0\n")
                 .arg(altro.serverPort())
                 .toLatin1());
    TestSupport::ProgramRun gorvik(m_busDir.path());
    ASSERT_TRUE(gorvik.start(QStringLiteral(GORVIK_EXE), m_dir.path()));
    ASSERT_TRUE(gorvik.waitForWindow(QStringLiteral("TWnMonitor")))
        << gorvik.output().toStdString();
    EXPECT_EQ(gorvik.terminate(), 0);
    const QByteArray log = TestSupport::readFile(file("GorvikMonitor.Log"));
    // The logs are written in the single-byte code page.
    EXPECT_TRUE(log.contains(CodePage::toSingleByte(
        QStringLiteral("PORTA TCP %1 GIÀ IN USO DA UN ALTRO PROGRAMMA").arg(altro.serverPort()))))
        << log.toStdString();
}

// The real server in a venue without its sale and back-office INI files: the missing files
// are told in a message box, not on a console nobody reads, and the server runs on and
// takes an order (whose prices would read the back-office INI).
TEST_F(GorvikProcess, AMissingIniIsToldInAMessageBoxAndTheServerRuns)
{
    createVenue();
    const auto ports = twoFreePorts();
    const quint16 port = ports.first;
    const quint16 relayPort = ports.second;
    writeIni(QStringLiteral("[Palmare]\nPortaTcp=%1\n[Client]\nPortClient=%2\n")
                 .arg(port)
                 .arg(relayPort)
                 .toLatin1());
    TestSupport::ProgramRun gorvik(m_busDir.path());
    ASSERT_TRUE(gorvik.start(QStringLiteral(GORVIK_EXE), m_dir.path()));
    ASSERT_TRUE(gorvik.waitForWindow(QStringLiteral("TWnMonitor")))
        << gorvik.output().toStdString();
    QTcpSocket handheld;
    ASSERT_TRUE(waitFor(
        [&] {
            handheld.abort();
            handheld.connectToHost(QHostAddress::LocalHost, port);
            return handheld.waitForConnected(200);
        },
        20000));
    QByteArray reply;
    const auto ask = [&](const QByteArray &text) {
        reply.clear();
        handheld.write(text);
        handheld.flush();
        return waitFor(
            [&] {
                handheld.waitForReadyRead(50);
                reply += handheld.readAll();
                return !reply.isEmpty();
            },
            10000);
    };
    ASSERT_TRUE(ask("USERTESSARO1")) << reply.toStdString();
    ASSERT_TRUE(ask("DATA::SEND1|1001|T5|A20|")) << reply.toStdString();
    ASSERT_TRUE(ask("DATA::SENDOK")) << reply.toStdString();
    ASSERT_TRUE(gorvik.isRunning());
    EXPECT_EQ(gorvik.terminate(), 0);
    const QString output = QString::fromUtf8(gorvik.output());
    EXPECT_FALSE(output.contains(QStringLiteral("non è stato trovato"))) << output.toStdString();
}

// A start that fails (here the venue's databases are not configured) is told on the
// screen and waits for the operator, instead of ending with a line on the console.
TEST_F(GorvikProcess, AFailedStartIsToldOnTheScreen)
{
    writeIni(QStringLiteral("[Palmare]\nPortaTcp=0\n[Client]\nPortClient=0\n").toLatin1());
    TestSupport::ProgramRun gorvik(m_busDir.path());
    ASSERT_TRUE(gorvik.start(QStringLiteral(GORVIK_EXE), m_dir.path()));
    ASSERT_TRUE(gorvik.waitForOutput("avvio non riuscito")) << gorvik.output().toStdString();
    // Its message box stands until it is answered.
    EXPECT_FALSE(gorvik.waitForExit(3000)) << gorvik.output().toStdString();
}

TEST_F(GorvikProcess, SecondStartEndsWithCode2UnlessMulti)
{
    createVenue();
    writeIni(QStringLiteral("[Palmare]\nPortaTcp=0\n[Client]\nPortClient=0\n").toLatin1());
    auto launch = [&](TestSupport::ProgramRun &p, const QStringList &extra) {
        p.setChannelMode(QProcess::ForwardedErrorChannel);
        return p.start(QStringLiteral(GORVIK_EXE), m_dir.path(), extra);
    };
    TestSupport::ProgramRun first(m_busDir.path());
    ASSERT_TRUE(launch(first, {}));
    // Running once its window is on the bus.
    ASSERT_TRUE(first.waitForWindow(QStringLiteral("TWnMonitor")));

    TestSupport::ProgramRun second(m_busDir.path());
    ASSERT_TRUE(launch(second, {}));
    ASSERT_TRUE(second.waitForExit(15000));
    EXPECT_EQ(second.process().exitCode(), 2);

    TestSupport::ProgramRun multi(m_busDir.path());
    ASSERT_TRUE(launch(multi, {QStringLiteral("/MULTI")}));
    EXPECT_FALSE(multi.waitForExit(1500));
    multi.process().terminate();
    first.process().terminate();
    ASSERT_TRUE(multi.waitForExit(15000));
    ASSERT_TRUE(first.waitForExit(15000));
    EXPECT_EQ(multi.process().exitCode(), 0);
    EXPECT_EQ(first.process().exitCode(), 0);
}

TEST_F(GorvikProcess, ServesSurvivesADatabaseErrorInItsTimerAndEndsCleanlyOnSigterm)
{
    DemoVenue venue(m_dir.path());
    venue.create();
    TestSupport::session().setConfigFileName(venue.engineConfigFile());
    const auto ports = twoFreePorts();
    const quint16 port = ports.first;
    const quint16 relayPort = ports.second;
    writeIni(QStringLiteral("[Palmare]\nPortaTcp=%1\n[Client]\nPortClient=%2\n"
                            "[Generale]\nPrivateDir=PrivataGorvik\n")
                 .arg(port)
                 .arg(relayPort)
                 .toLatin1());
    Database db {TestSupport::session()};
    db.open(QStringLiteral("CUVOMATEURO"));

    TestSupport::ProgramRun gorvik(m_busDir.path());
    // A machine without Italian regional settings.
    gorvik.setEnvironment(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    gorvik.removeEnvironment(QStringLiteral("LC_ALL"));
    gorvik.setChannelMode(QProcess::ForwardedErrorChannel);
    ASSERT_TRUE(gorvik.start(QStringLiteral(GORVIK_EXE), m_dir.path()));

    auto ask = [&](QTcpSocket &s, const QByteArray &text) {
        s.write(text);
        s.flush();
        QByteArray reply;
        waitFor(
            [&] {
                s.waitForReadyRead(20);
                reply += s.readAll();
                return !reply.isEmpty() || !gorvik.isRunning();
            },
            20000);
        return reply;
    };
    std::vector<std::unique_ptr<QTcpSocket>> handhelds;
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        ASSERT_TRUE(waitFor(
            [&] {
                s->abort();
                s->connectToHost(QHostAddress::LocalHost, port);
                return s->waitForConnected(200) || !gorvik.isRunning();
            },
            20000));
        ASSERT_TRUE(gorvik.isRunning());
        const QByteArray name = "TESSARO" + QByteArray::number(i + 1);
        ASSERT_EQ(ask(*s, "USER" + name), name);
        const QByteArray order
            = QByteArray::number(i + 1) + "|1001|T" + QByteArray::number(21 + i) + "|A20+2|";
        ASSERT_FALSE(ask(*s, "DATA::SEND" + order).isEmpty());
        ASSERT_EQ(ask(*s, "DATA::SENDOK"), "NEXT");
        handhelds.push_back(std::move(s));
    }
    // The amount in the decimal comma, though the machine's locale is C.
    db.exec(QStringLiteral("update TempVenditat set IMPORTO = 8.5 where NTAVOLO = 21"));
    EXPECT_EQ(ask(*handhelds[0], "DATA::CONTO21"), "8,5");

    // The error check of every 15 s finds its table gone: the error is logged and
    // the server goes on.
    db.exec(QStringLiteral("DROP TABLE T_Errors"));
    EXPECT_TRUE(waitFor(
        [&] {
            return TestSupport::readFile(file("GorvikErrori.log")).contains("][0][Gorvik] Errore: ")
                || !gorvik.isRunning();
        },
        40000));
    ASSERT_TRUE(gorvik.isRunning());
    EXPECT_TRUE(ask(*handhelds[1], "DATA::REFRESHTAVTAVOLI").startsWith("R1"));

    EXPECT_EQ(gorvik.terminate(), 0); // SIGTERM, the handhelds still connected
    for (auto &s : handhelds)
        EXPECT_TRUE(waitFor([&] { return s->state() == QAbstractSocket::UnconnectedState; }))
            << "the server closed the connection";
    auto claim = db.exec(QStringLiteral("SELECT ID_TAV_MOD_ACQUI FROM Cliente WHERE ID = 1"));
    ASSERT_TRUE(claim.next());
    EXPECT_EQ(claim.value(QStringLiteral("ID_TAV_MOD_ACQUI")).toInt(), -1);
    const QByteArray monitorLog = TestSupport::readFile(file("GorvikMonitor.Log"));
    EXPECT_TRUE(monitorLog.contains("Data e ora di chiusura di cuvormonitor: "));
    EXPECT_TRUE(monitorLog.contains("T_Errors")) << "the timer's error is in the monitor list";
    EXPECT_TRUE(TestSupport::readFile(file("GorvikComande.Log")).contains("TESSARO3>>3|1001|T23|"));
}

// Two venues on one PC, each with its server on the ports of its own Gorvik.ini and no
// bus folder given: each server finds its venue's bus from its venue's data, so neither
// takes the other for a second instance of itself, each serves its own handhelds, and a
// second start in one venue still ends at once.
TEST_F(GorvikProcess, TwoVenuesOnOnePcRunAServerEach)
{
    QTemporaryDir runtime;
    QTemporaryDir altra;
    ASSERT_TRUE(runtime.isValid() && altra.isValid());
    const QString cartelle[2] = {m_dir.path(), altra.path()};
    quint16 porte[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        TestSupport::TempAliases::createVenueIn(TestSupport::session(), cartelle[i]);
        const auto ports = twoFreePorts();
        const quint16 port = ports.first;
        const quint16 relayPort = ports.second;
        porte[i] = port;
        TestSupport::writeFile(QDir(cartelle[i]).filePath(QStringLiteral("Gorvik.ini")),
            QStringLiteral("[Palmare]\nPortaTcp=%1\n[Client]\nPortClient=%2\n")
                .arg(port)
                .arg(relayPort)
                .toLatin1());
    }
    const auto avvia = [&](TestSupport::ProgramRun &p, const QString &cartella) {
        p.removeEnvironment(QStringLiteral("POS_BUS_DIR"));
        p.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        p.setChannelMode(QProcess::ForwardedErrorChannel);
        return p.start(QStringLiteral(GORVIK_EXE), cartella);
    };
    std::vector<std::unique_ptr<TestSupport::ProgramRun>> server;
    for (int i = 0; i < 2; ++i) {
        server.push_back(std::make_unique<TestSupport::ProgramRun>());
        ASSERT_TRUE(avvia(*server.back(), cartelle[i]));
    }
    for (int i = 0; i < 2; ++i) {
        QTcpSocket handheld;
        EXPECT_TRUE(waitFor(
            [&] {
                if (!server[i]->isRunning())
                    return true;
                handheld.abort();
                handheld.connectToHost(QHostAddress::LocalHost, porte[i]);
                return handheld.waitForConnected(200);
            },
            20000));
        EXPECT_TRUE(server[i]->isRunning()) << "venue " << i << " lost its server";
        EXPECT_EQ(handheld.state(), QAbstractSocket::ConnectedState) << "venue " << i;
    }
    TestSupport::ProgramRun seconda;
    ASSERT_TRUE(avvia(seconda, cartelle[0]));
    ASSERT_TRUE(seconda.waitForExit(15000));
    EXPECT_EQ(seconda.process().exitCode(), 2);
    for (auto &s : server) {
        EXPECT_TRUE(s->isRunning());
        EXPECT_EQ(s->terminate(), 0);
    }
}

TEST_F(GorvikProcess, ASettingsFileThatCannotBeReadStopsTheStartNamingIt)
{
    createVenue();
    QByteArray garbage;
    for (int i = 0; i < 618; ++i)
        garbage.append(char(1 + (i * 7919 + 13) % 255));
    writeIni(garbage);
    TestSupport::ProgramRun gorvik(m_busDir.path());
    ASSERT_TRUE(gorvik.start(QStringLiteral(GORVIK_EXE), m_dir.path()));
    // The refusal is the failed start's: told in its message box, which stands until it
    // is answered, and on the log.
    ASSERT_TRUE(gorvik.waitForOutput("avvio non riuscito")) << gorvik.output().toStdString();
    EXPECT_FALSE(gorvik.waitForExit(3000)) << gorvik.output().toStdString();
    const QString output = QString::fromUtf8(gorvik.output());
    EXPECT_TRUE(output.contains(QStringLiteral("Il file delle impostazioni %1 non si può leggere: "
                                               "non è un file di testo")
                                    .arg(file(QStringLiteral("Gorvik.ini")))))
        << output.toStdString();
}
