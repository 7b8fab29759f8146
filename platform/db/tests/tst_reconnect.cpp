/*
 * Checks how a Database connection behaves when its PostgreSQL server stops or restarts under it.
 * One server is shared by the suite, while each test gets its own Session and aliases, a table T
 * with the row (1, 'uno'), and an observer that records in m_told what the session announces. The
 * tests stop or restart the server, use the connection again and expect either ConnectionLostError
 * or a link that works. Reads, writes, transactions, locked rows and notices are tested apart
 * because they differ in what may be repeated on a new link. A second connection from open() plays
 * another station or bears witness to what was committed.
 */
#include "Database.h"
#include "DbError.h"
#include "DbNotices.h"
#include "PrivatePgServer.h"
#include "Session.h"
#include "Table.h"
#include "TempAliases.h"
#include "Transaction.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A PostgreSQL server that goes away and comes back while a program holds a connection:
// a server of the suite's own, stopped and started again as a restart does.
class ReconnectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<TestSupport::PrivatePgServer>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        POS_SKIP_WITHOUT_PRIVATE_PG();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use m_db
        // without checking it.
        ASSERT_TRUE(s_server->running()) << s_server->error().toStdString();
        m_env = std::make_unique<TestSupport::PrivatePgServer::ServerEnvironment>(*s_server);
        m_aliases = std::make_unique<TestSupport::TempAliases>(DriverKind::Postgres);
        m_aliases->add(QStringLiteral("TESTDB"));
        m_session.setConfigFileName(m_aliases->iniFile());
        // Registered before the first open, and the tests compare m_told as a whole: opening a
        // connection must announce nothing, since the first entry they expect is "TESTDB perso".
        m_observer = m_session.addConnectionObserver([this](const QString &alias, const QString &,
                                                         bool lost) {
            m_told << (alias + (lost ? QStringLiteral(" perso") : QStringLiteral(" ripristinato")));
        });
        m_db = open();
        m_db->exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, V VARCHAR(20))"));
        m_db->exec(QStringLiteral("INSERT INTO T (ID, V) VALUES (1, 'uno')"));
    }

    // gtest calls this even when SetUp stopped half way, so m_aliases may still be null here.
    void TearDown() override
    {
        if (s_server && !s_server->running())
            return;
        if (s_server)
            s_server->start();
        m_db.reset();
        m_session.removeConnectionObserver(m_observer);
        if (m_aliases)
            m_aliases->dropSchemas();
    }

    // Each call makes a separate connection in the same session, owned by the caller. It sees what
    // m_db wrote only once that is committed.
    std::unique_ptr<Database> open()
    {
        auto db = std::make_unique<Database>(m_session);
        db->open(QStringLiteral("TESTDB"));
        return db;
    }

    // The server restarted: down, then up again.
    void restart()
    {
        // An ASSERT_ macro needs a function that returns void, and it leaves only restart(): the
        // calling test goes on with the failure recorded.
        ASSERT_TRUE(s_server->stop());
        ASSERT_TRUE(s_server->start());
    }

    // A missing row gives "(nessuna)", so a row that was never written cannot be confused with one
    // whose V is empty.
    QString valueOf(Database &db, int id)
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT V FROM T WHERE ID = :ID"), {{"ID", id}});
        return q.next() ? q.value(QStringLiteral("V")).toString() : QStringLiteral("(nessuna)");
    }

    // Uses the connection until it works again; false when it did not within the limit.
    bool backWithin(Database &db, int ms)
    {
        // qWaitFor processes events between attempts. Only ConnectionLostError means "not yet";
        // another exception leaves the lambda and fails the test.
        return QTest::qWaitFor(
            [&] {
                try {
                    db.exec(QStringLiteral("SELECT 1"));
                    return true;
                } catch (const ConnectionLostError &) {
                    return false;
                }
            },
            ms);
    }

    // Static because gtest builds a new fixture object for each test; the server outlives them
    // all.
    static std::unique_ptr<TestSupport::PrivatePgServer> s_server;
    std::unique_ptr<TestSupport::PrivatePgServer::ServerEnvironment> m_env;
    std::unique_ptr<TestSupport::TempAliases> m_aliases;
    // Declared before m_db: members are destroyed in reverse order, so the Database goes before
    // the session it was made with.
    Session m_session;
    int m_observer = 0;
    QStringList m_told;
    std::unique_ptr<Database> m_db;
};

std::unique_ptr<TestSupport::PrivatePgServer> ReconnectTest::s_server;

TEST_F(ReconnectTest, ServerGoneIsToldOnceEveryUseFailsAtOnceAndTheLinkComesBackByItself)
{
    // The server stays down here, so even a plain read cannot be repeated on a new link and has to
    // throw.
    ASSERT_TRUE(s_server->stop());
    try {
        m_db->exec(QStringLiteral("SELECT V FROM T"));
        FAIL() << "a read without a server succeeded";
    } catch (const ConnectionLostError &e) {
        // Italian first; the engine's text only after it.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(ConnectionLostError::notice()))
            << e.what();
    }
    // Every later use fails at once, not after a wait of its own, and says nothing more.
    for (int i = 0; i < 5; ++i) {
        // The clock starts anew in each round, and the two uses of a round together must stay
        // under 1500 ms.
        QElapsedTimer clock;
        clock.start();
        EXPECT_THROW(
            m_db->execCached(QStringLiteral("SELECT V FROM T WHERE ID = :ID"), {{"ID", 1}}),
            ConnectionLostError);
        // Beginning needs the server, so the constructor itself throws and no tx is left to roll
        // back.
        EXPECT_THROW(Transaction tx(*m_db), ConnectionLostError);
        EXPECT_LT(clock.elapsed(), 1500);
    }
    // One first read and 5 x 2 later uses make eleven failures, yet the loss is announced once.
    EXPECT_EQ(m_told, QStringList {QStringLiteral("TESTDB perso")});

    ASSERT_TRUE(s_server->start());
    ASSERT_TRUE(backWithin(*m_db, 10000));
    EXPECT_EQ(m_told,
        (QStringList {QStringLiteral("TESTDB perso"), QStringLiteral("TESTDB ripristinato")}));
    // The session is set up again: the alias's schema, statements prepared anew, writes.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(
            m_db->execCached(QStringLiteral("SELECT V FROM T WHERE ID = :ID"), {{"ID", 1}})->next(),
            true);
    {
        Transaction tx(*m_db);
        m_db->exec(QStringLiteral("INSERT INTO T (ID, V) VALUES (2, 'due')"));
        tx.commit();
    }
    // Read through a new connection, so the row is found only if the commit reached the server.
    EXPECT_EQ(valueOf(*open(), 2), QStringLiteral("due"));
}

TEST_F(ReconnectTest, AReadAfterARestartWhileIdleSimplyRuns)
{
    // Nothing uses m_db between stop and start, so the SELECT is what meets the broken link. It
    // changes nothing and no transaction is open, so it can run again on a new link: the caller
    // just gets the row, while the observer hears both the loss and the return.
    restart();
    EXPECT_EQ(valueOf(*m_db, 1), QStringLiteral("uno"));
    EXPECT_EQ(m_told,
        (QStringList {QStringLiteral("TESTDB perso"), QStringLiteral("TESTDB ripristinato")}));
}

TEST_F(ReconnectTest, AWriteWhoseLinkBrokeIsNotRunTwice)
{
    // A write may have been carried out before its link broke, so it is reported and not repeated.
    // The UPDATE appends to V to make a repeat visible: 'unox' would mean that it ran after all.
    restart();
    EXPECT_THROW(
        m_db->exec(QStringLiteral("UPDATE T SET V = V || 'x' WHERE ID = 1")), ConnectionLostError);
    // The next use has the link back; the write the link lost was never run again.
    EXPECT_EQ(valueOf(*m_db, 1), QStringLiteral("uno"));
}

TEST_F(ReconnectTest, ATransactionCutByTheLossIsNotCommittedAndItsRollbackNeedsNoServer)
{
    {
        // Row 3 is written before the restart and rows 4 and 5 are tried after it. The server
        // drops the open transaction when it stops, so row 3 is lost although its INSERT
        // succeeded.
        Transaction tx(*m_db);
        m_db->exec(QStringLiteral("INSERT INTO T (ID, V) VALUES (3, 'tre')"));
        restart();
        EXPECT_THROW(m_db->exec(QStringLiteral("INSERT INTO T (ID, V) VALUES (4, 'quattro')")),
            ConnectionLostError);
        // No connection is made again under the transaction: the rest of it would be
        // written without its beginning.
        EXPECT_THROW(m_db->exec(QStringLiteral("INSERT INTO T (ID, V) VALUES (5, 'cinque')")),
            ConnectionLostError);
        // The insert of row 4 met the loss before any commit was asked for, so the outcome is
        // known: nothing was written, and outcomeUnknown() must be false.
        try {
            tx.commit();
            FAIL() << "a transaction lost with its link was committed";
        } catch (const ConnectionLostError &e) {
            EXPECT_FALSE(e.outcomeUnknown()) << "it was never committed";
        }
    }
    EXPECT_FALSE(m_db->inTransaction());
    // Outside the transaction a read may reconnect again. Finding row 5 here would mean that an
    // insert had run alone on a new link.
    EXPECT_EQ(valueOf(*m_db, 3), QStringLiteral("(nessuna)"));
    EXPECT_EQ(valueOf(*m_db, 5), QStringLiteral("(nessuna)"));

    // Lost again inside a transaction that is then rolled back: no server needed.
    {
        Transaction tx(*m_db);
        ASSERT_TRUE(s_server->stop());
        EXPECT_THROW(m_db->exec(QStringLiteral("INSERT INTO T (ID, V) VALUES (6, 'sei')")),
            ConnectionLostError);
        // Must return without throwing while the server is down: the work went with the link, so
        // there is nothing left to undo there.
        tx.rollback();
    }
    EXPECT_FALSE(m_db->inTransaction());
    ASSERT_TRUE(s_server->start());
    ASSERT_TRUE(backWithin(*m_db, 10000));
    Transaction tx(*m_db);
    m_db->exec(QStringLiteral("INSERT INTO T (ID, V) VALUES (7, 'sette')"));
    tx.commit();
    EXPECT_EQ(valueOf(*m_db, 7), QStringLiteral("sette"));
}

TEST_F(ReconnectTest, ARowInEditIsLockedAgainWhenTheLinkComesBack)
{
    // The lock taken by edit() belongs to the server connection and goes with it. backWithin()
    // brings the link back, and by then the lock must be held again, before the second connection
    // tries the same row.
    Table mine(m_db.get(), QStringLiteral("T"));
    mine.open();
    ASSERT_TRUE(mine.findKey({1}));
    mine.edit();
    restart();
    ASSERT_TRUE(backWithin(*m_db, 10000));

    auto other = open();
    Table theirs(other.get(), QStringLiteral("T"));
    theirs.open();
    ASSERT_TRUE(theirs.findKey({1}));
    EXPECT_THROW(theirs.edit(), RecordLockedError) << "the lock lost with the link was taken again";

    mine.setValue(QStringLiteral("V"), QStringLiteral("mia"));
    mine.post();
    EXPECT_EQ(valueOf(*other, 1), QStringLiteral("mia"));
    // The post has ended the edit, so the row that was refused above can now be locked by the
    // other connection.
    theirs.edit();
    theirs.cancel();
}

TEST_F(ReconnectTest, AnEditWhoseRowAnotherChangedMeanwhileFailsAtItsPost)
{
    Table mine(m_db.get(), QStringLiteral("T"));
    mine.open();
    ASSERT_TRUE(mine.findKey({1}));
    mine.edit();
    restart();
    // Another station writes the row while this one has not noticed the loss yet.
    auto other = open();
    // Has to come before m_db is used again: once its link is back, the row in edit is locked
    // again, as the test above shows.
    other->exec(QStringLiteral("UPDATE T SET V = 'loro' WHERE ID = 1"));
    ASSERT_TRUE(backWithin(*m_db, 10000));

    mine.setValue(QStringLiteral("V"), QStringLiteral("mia"));
    // Posting 'mia' now would silently wipe out 'loro', so post() must refuse and tell the user to
    // repeat the change.
    try {
        mine.post();
        FAIL() << "an edit whose lock was lost wrote over another's change";
    } catch (const DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Ripetere la modifica")))
            << e.what();
    }
    mine.cancel();
    EXPECT_EQ(valueOf(*other, 1), QStringLiteral("loro"));
}

TEST_F(ReconnectTest, NoticesAreHeardAgainAfterTheLinkComesBack)
{
    // PostgreSQL ties what a session listens to to its connection, so the new link must register
    // the channel again for this same listener object.
    DbNotices::Listener listener(*m_db, QStringLiteral("tavoli"));
    ASSERT_TRUE(listener.listening());
    QStringList heard;
    QObject::connect(&listener, &DbNotices::Listener::notice,
        [&](const QString &payload, bool) { heard << payload; });
    restart();
    ASSERT_TRUE(backWithin(*m_db, 10000));
    // Sent only after the link is back, because PostgreSQL keeps no notification for a session
    // that was not listening at the time.
    auto other = open();
    DbNotices::send(*other, QStringLiteral("tavoli"), QStringLiteral("12"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The connection is used at each poll, and events are processed between polls. Looking
            // for "12" with contains() lets other notices arrive without failing the test.
            m_db->exec(QStringLiteral("SELECT 1"));
            return heard.contains(QStringLiteral("12"));
        },
        10000));
}
