/*
 * Tests the client against a real TCP server on the loopback address, with both ends served by the
 * same event loop. The tests therefore wait with waitFor until a condition holds, or let a fixed
 * time pass to show that nothing more arrives. The received IDs gather in one list, in order, and
 * the tests compare that list after each send.
 */
#include "TRelayClient.h"
#include "ZelvarFixture.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

// The server side of the refresh stream: accepts one relay client at a time.
struct StreamServer {
    QTcpServer server;
    QTcpSocket *peer = nullptr;

    bool listen(quint16 port = 0)
    {
        if (!server.listen(QHostAddress::LocalHost, port))
            return false;
        // stop() removes this connection again with server.disconnect(), so a second listen() does
        // not connect it twice.
        QObject::connect(&server, &QTcpServer::newConnection, &server,
            [this] { peer = server.nextPendingConnection(); });
        return true;
    }
    void send(const QByteArray &bytes)
    {
        // Needs an accepted client: peer is null until the event loop has delivered newConnection.
        peer->write(bytes);
        peer->flush();
    }
    void stop()
    {
        // Closing the server only ends the listening; the accepted socket has to be aborted on its
        // own for the client to notice.
        server.close();
        server.disconnect();
        if (peer)
            peer->abort();
        delete peer;
        peer = nullptr;
    }
};

} // namespace

class TRelayClientTest : public ZelvarFixture {
protected:
    void SetUp() override
    {
        ZelvarFixture::SetUp();
        QObject::connect(
            &client, &TRelayClient::tableReceived, &client, [this](int t) { tables.append(t); });
        // Far below the default of 2000 ms, to keep the reconnection test short.
        client.setReconnectInterval(100);
    }
    void connectTo(StreamServer &s)
    {
        client.setServer(QStringLiteral("127.0.0.1"), s.server.serverPort());
        client.start();
        // Waits for both ends, since the client can be connected before the server has handed over
        // peer, which send() uses.
        ASSERT_TRUE(waitFor([&] { return s.peer && client.isConnected(); }));
    }
    TRelayClient client;
    QList<int> tables;
};

TEST_F(TRelayClientTest, DefaultReconnectIntervalIsTwoSeconds)
{
    EXPECT_EQ(TRelayClient().reconnectInterval(), 2000);
}

TEST_F(TRelayClientTest, KeepsAnIdSplitAcrossReads)
{
    StreamServer s;
    ASSERT_TRUE(s.listen());
    connectTo(s);
    EXPECT_EQ(client.statusText(), QStringLiteral("COLLEGAMENTO ATTIVO"));

    s.send("12;1");
    ASSERT_TRUE(waitFor([&] { return tables.size() == 1; }));
    // The "1" has no ";" yet and must not come out as table 1.
    waitFor([] { return false; }, 100); // let the rest arrive, if it would
    EXPECT_EQ(tables, QList<int>({12}));
    s.send("3;");
    ASSERT_TRUE(waitFor([&] { return tables.size() == 2; }));
    EXPECT_EQ(tables, QList<int>({12, 13}));

    // Several in one read; a token that is not a number is skipped, not the rest.
    s.send("12;5;x1;7");
    ASSERT_TRUE(waitFor([&] { return tables.size() == 4; }));
    // The 7 was still pending; its ";" makes it the fifth ID.
    s.send(";");
    ASSERT_TRUE(waitFor([&] { return tables.size() == 5; }));
    EXPECT_EQ(tables, QList<int>({12, 13, 12, 5, 7}));

    // A long run without ";" is not a table ID and is dropped.
    s.send(QByteArray(100, '9'));
    // The digits must be read, and dropped, before the next send. Read together with "4;" they
    // would form one token of 101 digits, which toInt refuses, and the 4 would be lost.
    waitFor([] { return false; }, 100);
    s.send("4;");
    ASSERT_TRUE(waitFor([&] { return tables.size() == 6; }));
    EXPECT_EQ(tables.last(), 4);
}

TEST_F(TRelayClientTest, ConnectsOnceTheServerStartsAndAgainAfterItRestarts)
{
    const quint16 port = freePort();
    client.setServer(QStringLiteral("127.0.0.1"), port);
    client.start();
    // The status is empty until the first attempt has succeeded or failed.
    ASSERT_TRUE(waitFor([&] { return !client.statusText().isEmpty(); }));
    EXPECT_EQ(client.statusText(), QStringLiteral("IN FASE DI COLLEGAMENTO ..."));
    EXPECT_FALSE(client.isConnected());

    {
        StreamServer s;
        ASSERT_TRUE(s.listen(port));
        // Nothing calls start() again: the client's own timer makes this connection.
        ASSERT_TRUE(waitFor([&] { return s.peer && client.isConnected(); }));
        EXPECT_EQ(client.statusText(), QStringLiteral("COLLEGAMENTO ATTIVO"));
        s.send("21;2"); // the unfinished "2" dies with the connection
        ASSERT_TRUE(waitFor([&] { return tables.size() == 1; }));
        s.stop();
    }
    ASSERT_TRUE(waitFor([&] { return !client.isConnected(); }));
    EXPECT_EQ(client.statusText(), QStringLiteral("IN FASE DI COLLEGAMENTO ..."));
    waitFor([] { return false; }, 300); // a few refused attempts

    StreamServer again;
    ASSERT_TRUE(again.listen(port));
    ASSERT_TRUE(waitFor([&] { return again.peer && client.isConnected(); }));
    // If the old "2" had been kept, this would arrive as table 23.
    again.send("3;");
    ASSERT_TRUE(waitFor([&] { return tables.size() == 2; }));
    EXPECT_EQ(tables, QList<int>({21, 3}));
}
