#include "BusWindow.h"
#include "TableChange.h"
#include "ZelvarFixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

class ZelvarProcess : public ZelvarFixture { };

TEST_F(ZelvarProcess, RelaysAndEndsOnSigterm)
{
    createVenue();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    writeIni(QStringLiteral("[Generale]\nPortaTCP=%1\nIpServer=127.0.0.1\nPrivateDir=\\Priv\n")
                 .arg(server.serverPort())
                 .toLatin1());
    BusWindow vista(TableChange::VistaTavoliClass);
    QList<qint64> tables;
    QObject::connect(&vista, &BusWindow::messagePosted, &vista,
        [&](quint32, qint64 table, qint64) { tables.append(table); });

    QProcess zelvar;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("POS_BUS_DIR"), m_busDir.path());
    zelvar.setProcessEnvironment(env);
    zelvar.setWorkingDirectory(m_dir.path());
    zelvar.setProcessChannelMode(QProcess::ForwardedChannels);
    zelvar.start(QStringLiteral(ZELVAR_EXE), {QStringLiteral("--dir"), m_dir.path()});
    ASSERT_TRUE(zelvar.waitForStarted(10000));

    ASSERT_TRUE(waitFor(
        [&] { return server.hasPendingConnections() || zelvar.state() != QProcess::Running; },
        20000));
    ASSERT_EQ(zelvar.state(), QProcess::Running);
    QTcpSocket *peer = server.nextPendingConnection();
    peer->write("12;1");
    peer->flush();
    QThread::msleep(50);
    peer->write("3;");
    peer->flush();
    ASSERT_TRUE(waitFor([&] { return tables.size() == 2; }, 10000));
    EXPECT_EQ(tables, QList<qint64>({12, 13}));

    zelvar.terminate(); // SIGTERM
    ASSERT_TRUE(zelvar.waitForFinished(15000));
    EXPECT_EQ(zelvar.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zelvar.exitCode(), 0);
}
