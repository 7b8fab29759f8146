#include "BusWindow.h"
#include "ProgramRun.h"
#include "TableChange.h"
#include "ZelvarFixture.h"

#include <QProcess>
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

    TestSupport::ProgramRun zelvar(m_busDir.path());
    zelvar.setWorkingDirectory(m_dir.path());
    zelvar.setChannelMode(QProcess::ForwardedChannels);
    ASSERT_TRUE(zelvar.start(QStringLiteral(ZELVAR_EXE), m_dir.path()));

    ASSERT_TRUE(
        waitFor([&] { return server.hasPendingConnections() || !zelvar.isRunning(); }, 20000));
    ASSERT_TRUE(zelvar.isRunning());
    QTcpSocket *peer = server.nextPendingConnection();
    peer->write("12;1");
    peer->flush();
    // The message split over two reads of the relay.
    QThread::msleep(50);
    peer->write("3;");
    peer->flush();
    ASSERT_TRUE(waitFor([&] { return tables.size() == 2; }, 10000));
    EXPECT_EQ(tables, QList<qint64>({12, 13}));

    EXPECT_EQ(zelvar.terminate(), 0); // SIGTERM; -2 on a crash, -1 when it had to be killed
}
