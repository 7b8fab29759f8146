/*
 * Runs the monitor window with real loopback sockets and an ini file written for each case, then
 * checks its captions, client list, message lists, log files and relay state. Texts sent by a
 * client socket pass through the monitor to a handler that stores them in the fixture, where the
 * tests read them. Sockets and monitor depend on the event loop, so a test waits for a condition
 * before it compares. The last test uses a relay server of its own, without the window.
 */
#include "GorvikFixture.h"
#include "MemTable.h"
#include "RelayServer.h"
#include "SendTavoliInseriti.h"
#include "TWnMonitor.h"
#include "TestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace {

// One text as the monitor handed it over, with the number and name it gave the connection, so a
// test can check what was passed on as well as what is displayed.
struct Message {
    int number;
    QString name;
    QString text;
};

// A client socket from a given loopback address.
std::unique_ptr<QTcpSocket> connectFrom(const QString &local, quint16 port)
{
    auto s = std::make_unique<QTcpSocket>();
    if (!local.isEmpty())
        s->bind(QHostAddress(local));
    // This returns before the connection stands, so the caller has to wait for it.
    s->connectToHost(QHostAddress::LocalHost, port);
    return s;
}

} // namespace

class TWnMonitorTest : public GorvikFixture {
protected:
    void start(const QByteArray &ini)
    {
        // The ini file must be written before the monitor is built, since its contents decide
        // which servers are opened. The handler is installed afterwards and takes the place of the
        // default treatment of texts.
        writeIni(ini);
        monitor = std::make_unique<TWnMonitor>(settings);
        monitor->setReceivedTextHandler(
            [this](QTcpSocket *, int number, const QString &name, const QString &text) {
                received.append({number, name, text});
            });
    }
    // The tests configure port 0, which lets the system choose a free one; the real number is
    // known once the server listens. Fixed ports could collide with other programs.
    quint16 palmPort() const { return monitor->SocketPalm().serverPort(); }
    QString pnCom() const { return monitor->PnCom()->text(); }
    int clientRows() const { return monitor->CDSClients().recordCount(); }

    std::unique_ptr<TWnMonitor> monitor;
    QList<Message> received;
};

TEST_F(TWnMonitorTest, CreationFillsCaptionAndPanels)
{
    start("[Palmare]\nPortaTcp=0\n[Client]\nPortClient=0\n");
    EXPECT_EQ(monitor->windowTitle(),
        "Monitoraggio Acquisizione Comande - Numero build 96, data 14/08/2012");
    EXPECT_TRUE(monitor->SocketPalm().isListening());
    EXPECT_TRUE(monitor->SocketClient().isListening());
    EXPECT_EQ(pnCom(), "NESSUN PALMARE COLLEGATO: SERVER PRONTO");
    EXPECT_NE(monitor->tableMessageId(), 0u);
    EXPECT_EQ(monitor->relayClientCount(), 0);
    EXPECT_EQ(clientRows(), 0);
}

TEST_F(TWnMonitorTest, EmptyPortLeavesTheHandheldServerClosedButOpensTheRelay)
{
    // An empty port is not the same as 0. Empty means not configured and keeps the handheld server
    // shut, with a message in the panel, while 0 opens it on a free port.
    start("[Palmare]\nPortaTcp=\n[Client]\nPortClient=0\n");
    EXPECT_EQ(pnCom(), "PORTA TCP NON IMPOSTATA, CHIAMARE ASSISTENZA");
    EXPECT_FALSE(monitor->SocketPalm().isListening());
    EXPECT_TRUE(monitor->SocketClient().isListening());
}

TEST_F(TWnMonitorTest, APortTakenIsToldInTheGeneralStateWithItsNumber)
{
    QTcpServer altro;
    // This server takes a free port on all addresses and holds it until the test ends, so the
    // monitor is sure to find it in use.
    ASSERT_TRUE(altro.listen(QHostAddress::Any, 0));
    const quint16 port = altro.serverPort();
    start(QStringLiteral("[Palmare]\nPortaTcp=%1\n[Client]\nPortClient=0\n").arg(port).toLatin1());
    EXPECT_FALSE(monitor->SocketPalm().isListening());
    EXPECT_EQ(pnCom(),
        QStringLiteral(
            "PORTA TCP %1 GIÀ IN USO DA UN ALTRO PROGRAMMA: I PALMARI NON POSSONO COLLEGARSI")
            .arg(port));
    EXPECT_TRUE(monitor->SocketClient().isListening()) << "the relay clients are still served";
}

TEST_F(TWnMonitorTest, BadRelayPortOpensNeitherServer)
{
    // The handheld port is valid here, yet the unreadable relay port keeps both servers closed.
    // The first row of the list quotes the wrong value so that it can be found in the ini file.
    start("[Palmare]\nPortaTcp=0\n[Client]\nPortClient=abc\n");
    EXPECT_FALSE(monitor->SocketPalm().isListening());
    EXPECT_FALSE(monitor->SocketClient().isListening());
    ASSERT_GE(monitor->LbMonitor()->count(), 1);
    EXPECT_TRUE(monitor->LbMonitor()->item(0)->text().contains("'abc'"));
}

TEST_F(TWnMonitorTest, HandheldsAreCountedListedAndForgotten)
{
    start("[Palmare]\nPortaTcp=0\nIndirizziConsentiti=127.0.0.1\n[Client]\nPortClient=0\n");
    auto a = connectFrom({}, palmPort());
    auto b = connectFrom({}, palmPort());
    ASSERT_TRUE(a->waitForConnected(3000));
    ASSERT_TRUE(b->waitForConnected(3000));
    a->write("USERTESSARO3");
    // Both sockets are connected but one has spoken, and the count is 1: a connection is counted
    // and listed from its first text, not from the moment it is accepted.
    ASSERT_TRUE(waitFor([&] { return received.size() == 1; }));
    EXPECT_EQ(received.at(0).number, 1);
    EXPECT_EQ(received.at(0).name, "TESSARO3");
    EXPECT_EQ(received.at(0).text, "USERTESSARO3");
    EXPECT_EQ(monitor->connectionCount(), 1);
    EXPECT_EQ(pnCom(), "ATTUALMENTE CI SONO 1 PALMARI COLLEGATI");
    ASSERT_EQ(clientRows(), 1);
    MemTable &c = monitor->CDSClients();
    c.first();
    // The number comes from the order of the first texts. The name is what follows USER, and the
    // list adds the address in brackets.
    EXPECT_EQ(c.value("ID").toInt(), 1);
    EXPECT_EQ(c.value("NOME").toString(), "TESSARO3 (127.0.0.1)");
    EXPECT_EQ(c.value("STATO").toString(), "INIZIO COMUNICAZIONE");

    b->write("USERPALM2");
    ASSERT_TRUE(waitFor([&] { return received.size() == 2; }));
    a->write("DATA::SEND abc"); // a later text keeps the connection's name and number
    ASSERT_TRUE(waitFor([&] { return received.size() == 3; }));
    EXPECT_EQ(received.at(2).number, 1);
    EXPECT_EQ(received.at(2).name, "TESSARO3");
    EXPECT_EQ(pnCom(), "ATTUALMENTE CI SONO 2 PALMARI COLLEGATI");
    EXPECT_EQ(clientRows(), 2);

    // The row that goes is the one of the connection that closed; the other keeps its number 2 and
    // does not move up to 1.
    a->disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return monitor->connectionCount() == 1; }));
    EXPECT_EQ(pnCom(), "ATTUALMENTE CI SONO 1 PALMARI COLLEGATI");
    ASSERT_EQ(clientRows(), 1);
    c.first();
    EXPECT_EQ(c.value("ID").toInt(), 2);

    // A silent connection leaving does not drive the count below the real one.
    auto silent = connectFrom({}, palmPort());
    ASSERT_TRUE(silent->waitForConnected(3000));
    // The condition is never true, so this simply handles events for 100 ms. It gives the server
    // time to accept the silent connection before it leaves again.
    waitFor([] { return false; }, 100);
    silent->disconnectFromHost();
    b->disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return clientRows() == 0; }));
    // The extra time lets a late disconnection be handled too; a count taken one too low by the
    // silent socket would show up after it.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(monitor->connectionCount(), 0);
    EXPECT_EQ(pnCom(), "NESSUN PALMARE COLLEGATO: SERVER PRONTO");

    // Connection numbers are never reused.
    auto d = connectFrom({}, palmPort());
    ASSERT_TRUE(d->waitForConnected(3000));
    d->write("USERX");
    ASSERT_TRUE(waitFor([&] { return received.size() == 4; }));
    // The first two speakers had 1 and 2 and are gone, yet the new one gets 3. The silent
    // connection in between used up no number.
    EXPECT_EQ(received.at(3).number, 3);
}

TEST_F(TWnMonitorTest, AddressNotAllowedIsClosedAtOnce)
{
    start("[Palmare]\nPortaTcp=0\nIndirizziConsentiti=127.0.0.1\n[Client]\nPortClient=0\n");
    auto s = connectFrom(QStringLiteral("127.0.0.2"), palmPort());
    // The connection succeeds even for a refused address, because the system completes it before
    // the program can look at the peer. The refusal is seen as the disconnection that follows.
    ASSERT_TRUE(s->waitForConnected(3000));
    s->write("USERINTRUSO");
    ASSERT_TRUE(waitFor([&] { return s->state() == QAbstractSocket::UnconnectedState; }));
    waitFor([] { return false; }, 100);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(clientRows(), 0);
    EXPECT_EQ(monitor->connectionCount(), 0);
    ASSERT_EQ(monitor->LbMonitor()->count(), 1);
    EXPECT_EQ(monitor->LbMonitor()->item(0)->text(),
        "Connessione rifiutata da 127.0.0.2: indirizzo non consentito");
}

TEST_F(TWnMonitorTest, ReceivedTextWithoutHandlerGoesToTheStringsLog)
{
    start("[Palmare]\nPortaTcp=0\n[Client]\nPortClient=0\n");
    // start() has installed a handler that collects the texts; an empty one has to replace it for
    // the text to reach the log.
    monitor->setReceivedTextHandler({});
    auto s = connectFrom({}, palmPort());
    ASSERT_TRUE(s->waitForConnected(3000));
    s->write("USERT1");
    const QString log = file("GorvikStringhe.log");
    ASSERT_TRUE(waitFor([&] { return !TestSupport::readFile(log).isEmpty(); }));
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^T1 \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d>>USERT1\r\n$"))
                    .match(QString::fromLatin1(TestSupport::readFile(log)))
                    .hasMatch());
    EXPECT_EQ(s->bytesAvailable(), 0); // no reply
}

TEST_F(TWnMonitorTest, ListsAreAppendedToTheLogsAtClose)
{
    // The pattern serves as a template: %1 is filled with the expected rows of each list, between
    // the closing line with its date and the row of 64 asterisks.
    const QRegularExpression block(QStringLiteral(
        "\r\nData e ora di chiusura di cuvormonitor: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\r\n"
        "%1\\*{64}\r\n"));
    for (int run = 0; run < 2; ++run) {
        start("[Palmare]\nPortaTcp=0\n[Client]\nPortClient=0\n");
        monitor->LbFile()->addItem(QStringLiteral("TESSARO3>>T|1|T12|"));
        monitor->LbFile()->addItem(QStringLiteral("città"));
        monitor->LbMonitor()->addItem(QStringLiteral("Data e Ora ESPORTAZIONE"));
        // Destroying the monitor writes the two lists to their logs. Doing it inside the loop
        // closes the first run before the second one starts.
        monitor.reset();
    }
    const QString comande = QString::fromLatin1(TestSupport::readFile(file("GorvikComande.Log")));
    const QString monitorLog
        = QString::fromLatin1(TestSupport::readFile(file("GorvikMonitor.Log")));
    // The bars are escaped because a plain | means "or" in a pattern. The accented letter must be
    // a single byte in the file, as the log is read back as Latin-1.
    const QRegularExpression comandeBlock(
        block.pattern().arg(QStringLiteral("TESSARO3>>T\\|1\\|T12\\|\r\ncitt\u00e0\r\n")));
    const QRegularExpression monitorBlock(
        block.pattern().arg(QStringLiteral("Data e Ora ESPORTAZIONE\r\n")));
    // Two runs must leave exactly two blocks from start to end. A log overwritten at each close
    // would hold one.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(%1){2}$").arg(comandeBlock.pattern()))
                    .match(comande)
                    .hasMatch())
        << comande.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(%1){2}$").arg(monitorBlock.pattern()))
                    .match(monitorLog)
                    .hasMatch())
        << monitorLog.toStdString();
}

TEST_F(TWnMonitorTest, RelayPanelsFollowTheConfiguredClients)
{
    // Clients are numbered from 1. The loopback address is given to the second, so its connection
    // must switch panel 2 and leave panel 1 alone; number 3 is beyond NrClient and gives an empty
    // text.
    start("[Palmare]\nPortaTcp=0\n[Client]\nPortClient=0\nAggiornaClient=1\nNrClient=2\n"
          "IpClient1=10.9.9.9\nIpClient2=127.0.0.1\n");
    EXPECT_EQ(monitor->relayClientCount(), 2);
    EXPECT_EQ(monitor->relayClientState(1), "DISATTIVO");
    EXPECT_EQ(monitor->relayClientState(2), "DISATTIVO");
    EXPECT_EQ(monitor->relayClientState(3), "");
    auto s = connectFrom({}, monitor->SocketClient().serverPort());
    ASSERT_TRUE(s->waitForConnected(3000));
    ASSERT_TRUE(waitFor([&] { return monitor->relayClientState(2) == "ATTIVO"; }));
    EXPECT_EQ(monitor->relayClientState(1), "DISATTIVO");
    s->disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return monitor->relayClientState(2) == "DISATTIVO"; }));
}

TEST_F(TWnMonitorTest, RelayPanelsStayHiddenWithUpdatesOff)
{
    start("[Palmare]\nPortaTcp=0\n[Client]\nPortClient=0\nAggiornaClient=0\nNrClient=2\n"
          "IpClient1=127.0.0.1\n");
    // Two clients are configured, but with AggiornaClient=0 none gets a panel and the state text
    // stays empty. The relay server listens all the same.
    EXPECT_EQ(monitor->relayClientCount(), 0);
    EXPECT_EQ(monitor->relayClientState(1), "");
    EXPECT_TRUE(monitor->SocketClient().isListening());
}

TEST_F(TWnMonitorTest, ClosingAsksAndReportsOnlyAYes)
{
    start("[Palmare]\nPortaTcp=0\n[Client]\nPortClient=0\n");
    QStringList asked;
    bool answer = false;
    int confirmed = 0;
    // The question is answered by this function instead of a dialog, which would block the test.
    // It reads answer by reference, so changing the variable changes the next reply.
    monitor->setCloseConfirmation([&](const QString &q) {
        asked << q;
        return answer;
    });
    QObject::connect(monitor.get(), &TWnMonitor::closeConfirmed, [&] { ++confirmed; });
    monitor->Chiudi();
    EXPECT_EQ(confirmed, 0);
    answer = true;
    monitor->Chiudi();
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(asked,
        QStringList({"Confermare la chiusura di Gorvik", "Confermare la chiusura di Gorvik"}));
    // The window's own close box leaves the server running.
    monitor->show();
    // close() returns false when the window refuses the event, so the close box does not end the
    // server; the confirmed path is Chiudi().
    EXPECT_FALSE(monitor->close());
}

TEST_F(TWnMonitorTest, RefreshStreamGoesOnlyToConfiguredRelayClients)
{
    RelayServer server;
    server.setConfiguredAddresses({QStringLiteral("127.0.0.1")});
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    auto configured = connectFrom({}, server.serverPort());
    auto other = connectFrom(QStringLiteral("127.0.0.2"), server.serverPort());
    ASSERT_TRUE(configured->waitForConnected(3000));
    ASSERT_TRUE(other->waitForConnected(3000));
    // Both connections must be known to the server before anything is sent. Otherwise the second
    // could stay empty because it came too late and not because its address is not configured.
    ASSERT_TRUE(waitFor([&] { return server.connections().size() == 2; }));

    MemTable tables;
    tables.addField(QStringLiteral("TAVOLO"), FieldKind::Long);
    tables.open();
    for (int t : {12, 13}) {
        tables.append();
        tables.setValue(QStringLiteral("TAVOLO"), t);
        tables.post();
    }
    SendTavoliInseriti(server, tables);
    QByteArray got;
    // The bytes may arrive in pieces, so they are collected until the six of "12;13;" are there.
    // The wait after it would reveal surplus bytes, and it gives the other socket time to receive
    // something it should not.
    ASSERT_TRUE(waitFor([&] {
        got += configured->readAll();
        return got.size() >= 6;
    }));
    waitFor([] { return false; }, 200);
    got += configured->readAll();
    EXPECT_EQ(got, QByteArray("12;13;"));
    EXPECT_EQ(other->readAll(), QByteArray());
}
