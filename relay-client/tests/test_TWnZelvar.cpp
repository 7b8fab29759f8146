/*
 * Tests the whole relay inside one process: a TCP server sends table IDs, the window under test
 * reads each table's state from the test database, and bus windows of the receiving classes record
 * what is posted. SetUp creates the database, starts the server and writes Zelvar.ini before a
 * test builds its window, because the window's constructor uses all three. Further tests cover a
 * server that restarts or starts late, and the settings with their defaults and faults.
 */
#include "BusMessagesReceived.h"
#include "BusWindow.h"
#include "Database.h"
#include "Session.h"
#include "TDmZelvar.h"
#include "TWnZelvar.h"
#include "TableChange.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "ZelvarFixture.h"
#include "ZelvarIni.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <array>
#include <stdexcept>

namespace {

// The state's code is in the low byte, the covers in the second and the joined seats from bit 16:
// 4 + 1024 + 655360 = 656388. The row's FL_TIPOCONTO of 3 does not enter into it.
constexpr qint64 Packed12 = 4 + 4 * 256 + 10 * 65536; // "U", 4 covers, 10 joined seats
// 5 + 512 = 517; the row gives no joined seats, and they count as 0.
constexpr qint64 Packed13 = 5 + 2 * 256; // "CT", 2 covers

} // namespace

class TWnZelvarTest : public ZelvarFixture {
protected:
    void SetUp() override
    {
        ZelvarFixture::SetUp();
        createVenue();
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        port = server.serverPort();
        // This connection outlives server.close(), so peer is also set when a test makes the
        // server listen again.
        QObject::connect(&server, &QTcpServer::newConnection, &server,
            [this] { peer = server.nextPendingConnection(); });
        // Written after listen(), because the system chooses the port. The file holds a single
        // backslash before Priv, which makes it a subfolder of the current folder.
        writeIni(QStringLiteral("[Generale]\nPortaTCP=%1\nIpServer=127.0.0.1\nPrivateDir=\\Priv\n")
                     .arg(port)
                     .toLatin1());
    }
    void send(const QByteArray &bytes)
    {
        peer->write(bytes);
        peer->flush();
    }
    QTcpServer server;
    QTcpSocket *peer = nullptr;
    quint16 port = 0;
};

TEST_F(TWnZelvarTest, RelaysTheTablesToTheTableViewsOfThisPc)
{
    // One receiver for each class: the first two must get the messages, the third none. They exist
    // before the window, so they are there when the first table is posted.
    BusWindow vista(TableChange::VistaTavoliClass);
    BusWindow saleTouch(TableChange::SaleTouchClass);
    BusWindow comanda(TableChange::TouchComandaClass);
    ASSERT_TRUE(vista.isRegistered());
    BusMessagesReceived vistaSpy(vista);
    BusMessagesReceived saleSpy(saleTouch);
    BusMessagesReceived comandaSpy(comanda);

    TWnZelvar window(TestSupport::session(), QDir::currentPath(), 100);
    const quint32 id = TableChange::messageId();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zelvar - Numero build 47, data 20/07/2006"));
    EXPECT_EQ(window.messageIdText(), QString::number(id));
    EXPECT_EQ(window.portaTcpText(), QString::number(port));
    EXPECT_EQ(window.ipServerText(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(TestSupport::session().privateDir(), QDir::cleanPath(file(QStringLiteral("Priv"))));

    ASSERT_TRUE(waitFor([&] { return peer && window.Client().isConnected(); }));
    EXPECT_EQ(window.statoComunicazione(), QStringLiteral("COLLEGAMENTO ATTIVO"));
    // Table 13 is split over two sends, so this one completes only table 12.
    send("12;1");
    ASSERT_TRUE(waitFor([&] { return vistaSpy.list.size() == 1; }));
    send("3;99;");
    ASSERT_TRUE(waitFor([&] { return vistaSpy.list.size() == 3 && saleSpy.list.size() == 3; }));

    // Each entry holds the message ID, the table and its packed state. A table without a row is
    // still posted, with state 0.
    const QList<std::array<qint64, 3>> expected
        = {{id, 12, Packed12}, {id, 13, Packed13}, {id, 99, 0}}; // 99 has no row
    EXPECT_EQ(vistaSpy.list, expected);
    EXPECT_EQ(saleSpy.list, expected);
    // Gives a wrongly posted message time to arrive before the list is checked for being empty.
    waitFor([] { return false; }, 100);
    EXPECT_TRUE(comandaSpy.list.isEmpty()); // the order screen is not the relay's business
    EXPECT_EQ(window.tavoliText(),
        QStringLiteral("Refresh tavolo 12\nRefresh tavolo 13\nRefresh tavolo 99"));

    // The state is read as it is now, not as it was when the window opened.
    window.dm().DBIMPORTCOMANDE().exec(
        QStringLiteral("UPDATE T_tavolo SET FL_STATO='R', NR_COPERTI=6 WHERE ID=13"));
    send("13;");
    ASSERT_TRUE(waitFor([&] { return vistaSpy.list.size() == 4; }));
    // "R" packs as 2, so 6 covers give 2 + 1536 = 1538.
    EXPECT_EQ(vistaSpy.list.last()[2], 2 + 6 * 256);
}

TEST_F(TWnZelvarTest, ReconnectsAfterTheServerRestarts)
{
    BusWindow vista(TableChange::VistaTavoliClass);
    BusMessagesReceived vistaSpy(vista);
    TWnZelvar window(TestSupport::session(), QDir::currentPath(), 100);
    ASSERT_TRUE(waitFor([&] { return peer && window.Client().isConnected(); }));

    // Closing only stops new connections; the abort below is what cuts the existing one.
    server.close();
    peer->abort();
    ASSERT_TRUE(waitFor([&] { return !window.Client().isConnected(); }));
    EXPECT_EQ(window.statoComunicazione(), QStringLiteral("IN FASE DI COLLEGAMENTO ..."));
    // Cleared so that the wait below is met by a new socket and not by the old one.
    peer = nullptr;
    // About three reconnect intervals in which the attempts find no server.
    waitFor([] { return false; }, 300);

    // The same port as before, since the window read it once, when it was created.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(waitFor([&] { return peer && window.Client().isConnected(); }));
    EXPECT_EQ(window.statoComunicazione(), QStringLiteral("COLLEGAMENTO ATTIVO"));
    send("12;");
    ASSERT_TRUE(waitFor([&] { return vistaSpy.list.size() == 1; }));
    EXPECT_EQ(vistaSpy.list.at(0)[1], 12);
    EXPECT_EQ(vistaSpy.list.at(0)[2], Packed12);
}

TEST_F(TWnZelvarTest, ServerNotRunningAtStart)
{
    // The port number stays in Zelvar.ini, but nothing listens on it when the window starts.
    server.close();
    TWnZelvar window(TestSupport::session(), QDir::currentPath(), 100);
    // The label is empty until the first attempt has failed.
    ASSERT_TRUE(waitFor([&] { return !window.statoComunicazione().isEmpty(); }));
    EXPECT_EQ(window.statoComunicazione(), QStringLiteral("IN FASE DI COLLEGAMENTO ..."));
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port));
    EXPECT_TRUE(waitFor([&] { return peer && window.Client().isConnected(); }));
}

TEST_F(TWnZelvarTest, SettingsAndTheirFaults)
{
    // Defaults without Zelvar.ini.
    QFile::remove(file(QStringLiteral("Zelvar.ini")));
    ZelvarIni ini = ZelvarIni::read();
    // Neither settings file gives a port here, so the built-in one is used.
    EXPECT_EQ(ini.portaTcp, QStringLiteral("4097"));
    EXPECT_FALSE(ini.ipServer.isEmpty());
    EXPECT_EQ(ini.privateDir, QString());

    // The port of the venue's own server, from its settings beside the client; a port
    // of the client's own still wins.
    TestSupport::writeFile(file(QStringLiteral("Gorvik.ini")),
        "[Palmare]\nPortaTcp=5100\n[Client]\nPortClient=5101\n");
    // The other port in that file, 5100 under [Palmare], must not be taken.
    EXPECT_EQ(ZelvarIni::read().portaTcp, QStringLiteral("5101"));
    writeIni("[Generale]\nIpServer=127.0.0.1\n");
    // Zelvar.ini is there again but has no PortaTCP, so the server's port still applies.
    EXPECT_EQ(ZelvarIni::read().portaTcp, QStringLiteral("5101"));
    writeIni("[Generale]\nPortaTCP=5200\n");
    EXPECT_EQ(ZelvarIni::read().portaTcp, QStringLiteral("5200"));
    QFile::remove(file(QStringLiteral("Zelvar.ini")));
    QFile::remove(file(QStringLiteral("Gorvik.ini")));

    // The private folder: the current folder immediately followed by the setting.
    EXPECT_EQ(ZelvarPrivateDirPath(QStringLiteral("/srv/Zelvar"), QStringLiteral("\\PRIV")),
        QStringLiteral("/srv/Zelvar/PRIV"));
    // Without a leading separator the setting extends the folder's own name.
    EXPECT_EQ(ZelvarPrivateDirPath(QStringLiteral("/srv/Zelvar"), QStringLiteral("PRIV")),
        QStringLiteral("/srv/ZelvarPRIV"));
    EXPECT_EQ(ZelvarPrivateDirPath(QStringLiteral("/srv/Zelvar"), QString()),
        QStringLiteral("/srv/Zelvar"));

    // A port that is not a whole number stops the window before any connection.
    writeIni("[Generale]\nPortaTCP=40a\nIpServer=127.0.0.1\n");
    // "40a" fails the conversion to a number, and the constructor throws before it creates the
    // client.
    EXPECT_THROW(TWnZelvar(TestSupport::session(), QDir::currentPath(), 100), std::runtime_error);
    waitFor([] { return false; }, 100);
    // The server is listening during the wait, so a connection would have set peer.
    EXPECT_EQ(peer, nullptr);
}
