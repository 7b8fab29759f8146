#include "BusWindow.h"
#include "Database.h"
#include "LocalBus.h"
#include "ProgramRun.h"
#include "Session.h"
#include "TableChange.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "ZelvarFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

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

// Two venues on one PC, each with its own server (stand-ins listening on the ports of
// each venue's Gorvik.ini) and its own bus, and a relay client in each venue's folder
// with no Zelvar.ini: each client connects to its own venue's server only, and a table
// relayed by one server reaches only its own venue's table views.
TEST_F(ZelvarProcess, TwoVenuesOnOnePcEachClientReachesItsOwnServer)
{
    struct Locale {
        QTemporaryDir dir;
        QTemporaryDir bus;
        QTcpServer server;
        std::unique_ptr<BusWindow> vista;
        QList<qint64> tavoli;
        std::unique_ptr<TestSupport::ProgramRun> zelvar;
    };
    Locale venues[2];
    for (Locale &v : venues) {
        ASSERT_TRUE(v.dir.isValid());
        ASSERT_TRUE(v.bus.isValid());
        ASSERT_TRUE(v.server.listen(QHostAddress::LocalHost, 0));
        TestSupport::writeFile(v.dir.filePath(QStringLiteral("Gorvik.ini")),
            QStringLiteral("[Client]\nPortClient=%1\n").arg(v.server.serverPort()).toLatin1());
        // Each venue's data: the relay client reads its tables from its own venue.
        TestSupport::TempAliases::createVenueIn(TestSupport::session(), v.dir.path());
    }
    for (Locale &v : venues) {
        LocalBus::setFolder(v.bus.path());
        v.vista = std::make_unique<BusWindow>(TableChange::VistaTavoliClass);
        Locale *p = &v;
        QObject::connect(v.vista.get(), &BusWindow::messagePosted, v.vista.get(),
            [p](quint32, qint64 table, qint64) { p->tavoli.append(table); });
    }
    LocalBus::setFolder(m_busDir.path());
    for (Locale &v : venues) {
        v.zelvar = std::make_unique<TestSupport::ProgramRun>(v.bus.path());
        v.zelvar->setWorkingDirectory(v.dir.path());
        v.zelvar->setChannelMode(QProcess::ForwardedChannels);
        ASSERT_TRUE(v.zelvar->start(QStringLiteral(ZELVAR_EXE), v.dir.path()));
    }
    for (Locale &v : venues)
        ASSERT_TRUE(waitFor([&] { return v.server.hasPendingConnections(); }, 20000))
            << "a relay client never reached its venue's server";
    QTcpSocket *primo = venues[0].server.nextPendingConnection();
    QTcpSocket *secondo = venues[1].server.nextPendingConnection();
    primo->write("12;");
    primo->flush();
    secondo->write("13;");
    secondo->flush();
    ASSERT_TRUE(waitFor(
        [&] { return venues[0].tavoli.size() == 1 && venues[1].tavoli.size() == 1; }, 10000));
    EXPECT_EQ(venues[0].tavoli, QList<qint64>({12}));
    EXPECT_EQ(venues[1].tavoli, QList<qint64>({13}));
    // One client each: nobody connected to the other venue's server.
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_FALSE(venues[0].server.hasPendingConnections());
    EXPECT_FALSE(venues[1].server.hasPendingConnections());
    for (Locale &v : venues)
        EXPECT_EQ(v.zelvar->terminate(), 0);
}
