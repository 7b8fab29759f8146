#include "Database.h"
#include "GorvikFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

int claimOfSide1(Database &db)
{
    auto q = db.exec(QStringLiteral("SELECT ID_TAV_MOD_ACQUI FROM Cliente WHERE ID = 1"));
    return q.next() ? q.value(0).toInt() : -99;
}
} // namespace

class GorvikProcess : public GorvikFixture { };

TEST_F(GorvikProcess, StartsListensReleasesSide1AndStopsOnSigterm)
{
    createVenue();
    const quint16 port = freePort();
    const quint16 relayPort = freePort();
    writeIni(QStringLiteral("[Palmare]\nPortaTcp=%1\n[Client]\nPortClient=%2\n")
                 .arg(port)
                 .arg(relayPort)
                 .toLatin1());
    Database db;
    db.open(QStringLiteral("CUVOMATEURO"));
    // A claim left by a crashed run.
    db.exec(QStringLiteral("INSERT INTO Cliente (ID, ID_TAV_MOD_ACQUI, ID_TAV_MOD_CUVODESK) "
                           "VALUES (1, 12, -1)"));

    QProcess gorvik;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("POS_BUS_DIR"), m_busDir.path());
    gorvik.setProcessEnvironment(env);
    gorvik.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gorvik.start(QStringLiteral(GORVIK_EXE), {QStringLiteral("--dir"), m_dir.path()});
    ASSERT_TRUE(gorvik.waitForStarted(10000));

    QTcpSocket handheld;
    ASSERT_TRUE(waitFor(
        [&] {
            if (gorvik.state() != QProcess::Running)
                return true;
            handheld.abort();
            handheld.connectToHost(QHostAddress::LocalHost, port);
            return handheld.waitForConnected(200);
        },
        20000));
    ASSERT_EQ(gorvik.state(), QProcess::Running) << gorvik.readAllStandardOutput().toStdString();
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

    gorvik.terminate(); // SIGTERM
    ASSERT_TRUE(gorvik.waitForFinished(15000));
    EXPECT_EQ(gorvik.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(gorvik.exitCode(), 0);
    EXPECT_TRUE(TestSupport::readFile(file("GorvikMonitor.Log"))
                    .contains("Data e ora di chiusura di cuvormonitor: "));
}

TEST_F(GorvikProcess, SecondStartEndsWithCode2UnlessMulti)
{
    createVenue();
    writeIni(QStringLiteral("[Palmare]\nPortaTcp=0\n[Client]\nPortClient=0\n").toLatin1());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("POS_BUS_DIR"), m_busDir.path());
    auto launch = [&](QProcess &p, const QStringList &extra) {
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(GORVIK_EXE),
            QStringList {QStringLiteral("--dir"), m_dir.path()} + extra);
        return p.waitForStarted(10000);
    };
    QProcess first;
    ASSERT_TRUE(launch(first, {}));
    // Running once its window is on the bus.
    ASSERT_TRUE(waitFor(
        [&] { return !QDir(m_busDir.path()).entryList({"TWnMonitor*"}, QDir::System).isEmpty(); },
        20000));

    QProcess second;
    ASSERT_TRUE(launch(second, {}));
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 2);

    QProcess multi;
    ASSERT_TRUE(launch(multi, {QStringLiteral("/MULTI")}));
    EXPECT_FALSE(multi.waitForFinished(1500));
    multi.terminate();
    first.terminate();
    ASSERT_TRUE(multi.waitForFinished(15000));
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(multi.exitCode(), 0);
    EXPECT_EQ(first.exitCode(), 0);
}
