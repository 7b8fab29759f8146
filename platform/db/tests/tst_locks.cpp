#include "Database.h"
#include "DbError.h"
#include "DbFixture.h"
#include "HelperProcess.h"
#include "RecordLocks.h"
#include "RetryLoop.h"
#include "RowHolder.h"
#include "Session.h"
#include "Table.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTimer>

class LockTest : public SeededDbFixture {
protected:
    // Edits the row on a fresh table of `db`, positioned on CODICE = code.
    static std::unique_ptr<Table> tableOn(Database &db, int code)
    {
        auto t = std::make_unique<Table>(&db, QStringLiteral("TAB_ARTI"));
        t->open();
        EXPECT_TRUE(t->findKey({code}));
        return t;
    }
};

TEST_P(LockTest, EditLocksTheRowForOtherConnectionsUntilPostOrCancel)
{
    auto second = openDb();
    auto mine = tableOn(*m_db, 2);
    auto theirs = tableOn(*second, 2);
    auto otherRow = tableOn(*second, 3);

    mine->edit();
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(theirs->edit(), RecordLockedError);
    EXPECT_LT(clock.elapsed(), 2000); // refused at once, not after a wait
    EXPECT_EQ(theirs->state(), DatasetState::Browse);
    EXPECT_THROW(theirs->deleteRecord(), RecordLockedError);
    otherRow->edit(); // other rows stay free
    otherRow->cancel();

    mine->setValue(QStringLiteral("PREZZO"), 8.0);
    mine->post();
    theirs->edit();
    // The edit reads what the other program posted.
    EXPECT_DOUBLE_EQ(theirs->fieldByName(QStringLiteral("PREZZO")).asFloat(), 8.0);
    EXPECT_THROW(mine->edit(), RecordLockedError);
    theirs->cancel();
    mine->edit();
    mine->cancel();

    // Two datasets of one connection share its lock.
    auto mine2 = tableOn(*m_db, 2);
    mine->edit();
    mine2->edit();
    mine2->cancel();
    EXPECT_THROW(theirs->edit(), RecordLockedError);
    mine->cancel();
    theirs->edit();
    theirs->cancel();
    EXPECT_EQ(m_db->locks().count(), 0);
}

TEST_P(LockTest, DeleteAllRecordsStopsAtARowHeldElsewhereKeepingWhatItDeleted)
{
    auto second = openDb();
    auto theirs = tableOn(*second, 3);
    theirs->edit();
    auto mine = std::make_unique<Table>(m_db.get(), QStringLiteral("TAB_ARTI"));
    mine->open();
    EXPECT_THROW(mine->deleteAllRecords(), RecordLockedError);
    EXPECT_FALSE(m_db->inAnyTransaction());
    EXPECT_EQ(m_db->locks().count(), 0);
    // The rows before the held one are gone for every connection; the rest stay.
    const auto stored = [&] {
        QList<int> out;
        QSqlQuery q = second->exec(QStringLiteral("SELECT CODICE FROM TAB_ARTI ORDER BY CODICE"));
        while (q.next())
            out << q.value(0).toInt();
        return out;
    };
    EXPECT_EQ(stored(), (QList<int> {3, 4, 5}));
    theirs->cancel();
    mine->refresh();
    mine->deleteAllRecords();
    EXPECT_TRUE(mine->isEmpty());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(m_db->locks().count(), 0);
}

TEST_P(LockTest, ClosingAConnectionReleasesItsLocks)
{
    auto second = openDb();
    auto theirs = tableOn(*second, 4);
    {
        auto third = openDb();
        auto mine = tableOn(*third, 4);
        mine->edit();
        EXPECT_THROW(theirs->edit(), RecordLockedError);
        mine.reset();
    }
    theirs->edit();
    theirs->cancel();
}

TEST_P(LockTest, ConnectionsOfAnotherSessionOfThisProcessHoldTheirLocks)
{
    // A second engine session in the same process, on the same configuration.
    Session other;
    other.setConfigFileName(m_ini);
    auto second = TestSupport::TempAliases::open(other, QStringLiteral("TESTDB"));
    auto mine = tableOn(*m_db, 2);
    auto theirs = tableOn(*second, 2);
    mine->edit();
    EXPECT_THROW(theirs->edit(), RecordLockedError);
    mine->cancel();
    theirs->edit();
    EXPECT_THROW(mine->edit(), RecordLockedError);
    theirs->cancel();
    if (!isSqlite())
        return;
    // A lock naming a connection of this process that is no longer open was left
    // behind: it is taken over.
    mine->edit();
    second->exec(QStringLiteral("UPDATE pos_record_locks SET connection = :C"),
        {{QStringLiteral("C"),
            QStringLiteral("%1:%2:0").arg(Session::hostName()).arg(Session::processId())}});
    theirs->edit();
    theirs->cancel();
    mine->cancel();
    EXPECT_EQ(second->locks().count(), 0);
}

// The other program of the test below: holds a row in edit until killed.
POS_HELPER_ROLE(lock_holder)
{
    return TestSupport::holdRowInEdit(arguments);
}

TEST_P(LockTest, AnotherProcessHoldsTheLockUntilItIsKilled)
{
    TestSupport::HelperProcess child;
    ASSERT_TRUE(child.startRole(QStringLiteral("lock_holder"),
        {m_ini, QStringLiteral("TESTDB"), QStringLiteral("tab_arti"), QStringLiteral("1")}));
    const QByteArray out = child.readLine();
    ASSERT_EQ(out, QByteArray("LOCKED")) << out.constData() << child.readAll().constData();

    auto t = tableOn(*m_db, 1);
    EXPECT_THROW(t->edit(), RecordLockedError);

    child.kill();
    ASSERT_TRUE(child.waitForExit(10000));
    // The dead program's lock is free: taken over on SQLite, ended with the
    // session on PostgreSQL (which may need a moment to notice the closed socket).
    RetryLoop loop(5000);
    EXPECT_TRUE(loop.run([&] {
        t->edit();
        return true;
    }));
    EXPECT_EQ(t->state(), DatasetState::Edit);
    t->cancel();
}

// A wait while a transaction is open serves no events, found out by the loop
// itself: nothing else runs in the middle of the work, and what was queued runs
// after the wait. Once the transaction is over the next wait serves them again.
TEST_P(LockTest, ARetryInsideATransactionRunsNoOtherWork)
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    m_db->startTransaction();
    RetryLoop loop(300);
    int attempts = 0;
    EXPECT_FALSE(loop.run([&] {
        ++attempts;
        return false;
    }));
    EXPECT_GT(attempts, 1);
    EXPECT_FALSE(fired);
    m_db->rollback();

    RetryLoop after(300);
    EXPECT_FALSE(after.run([] { return false; }));
    EXPECT_TRUE(fired);
}

TEST_P(LockTest, RetryLoopWaitsWhileServingEvents)
{
    auto second = openDb();
    auto holder = tableOn(*second, 5);
    auto t = tableOn(*m_db, 5);
    holder->edit();

    // Long enough for several attempts even on a loaded machine.
    RetryLoop shortLoop(2000);
    int attempts = 0;
    EXPECT_FALSE(shortLoop.run([&] {
        ++attempts;
        t->edit();
        return true;
    }));
    EXPECT_TRUE(shortLoop.timedOut());
    EXPECT_GT(attempts, 1);

    // A timer fires inside the wait and releases the row.
    QTimer::singleShot(200, [&] { holder->cancel(); });
    RetryLoop loop(5000);
    EXPECT_TRUE(loop.run([&] {
        t->edit();
        return true;
    }));
    EXPECT_FALSE(loop.timedOut());
    t->cancel();
    // One wait at a time.
    EXPECT_THROW(loop.run([&] { return loop.run([] { return true; }); }), DbError);
}

// Waiting for a row another connection holds: a look about every
// RetryLoop::PollIntervalMs, and no error per look in the server's log.
TEST_P(LockTest, WaitingForALockedRowPollsQuietly)
{
    auto second = openDb();
    auto holder = tableOn(*second, 4);
    auto t = tableOn(*m_db, 4);
    holder->edit();

    const QString logFile = qEnvironmentVariable("POS_PG_LOG");
    auto errorLines = [&] {
        QFile f(logFile);
        if (!f.open(QIODevice::ReadOnly))
            return qsizetype(-1);
        // Only lock refusals count: other tests share the server and its log.
        return f.readAll().count("could not obtain lock");
    };
    const qsizetype errorsBefore = isSqlite() ? 0 : errorLines();

    RetryLoop loop(1000);
    int attempts = 0;
    EXPECT_FALSE(loop.run([&] {
        ++attempts;
        t->edit();
        return true;
    }));
    EXPECT_GE(attempts, 3);
    EXPECT_LE(attempts, 1000 / RetryLoop::PollIntervalMs + 2);
    EXPECT_EQ(t->state(), DatasetState::Browse);
    if (!isSqlite() && errorsBefore >= 0) {
        EXPECT_EQ(errorLines(), errorsBefore)
            << "a refused lock left an error in " << logFile.toStdString();
    }
    holder->cancel();
    t->edit();
    t->cancel();
}

// A station that dies inside a transaction loses its locks within about a
// minute: the server probes the link and ends a transaction left idle.
TEST_P(LockTest, PostgresSessionsGiveUpDeadStationsWithinAMinute)
{
    if (isSqlite())
        GTEST_SKIP() << "PostgreSQL only";
    auto show = [&](const char *setting) {
        QSqlQuery q = m_db->exec(QStringLiteral("SHOW %1").arg(QLatin1String(setting)));
        return q.next() ? q.value(0).toString() : QString();
    };
    EXPECT_EQ(show("idle_in_transaction_session_timeout"), QStringLiteral("1min"));
    EXPECT_EQ(show("tcp_keepalives_idle"), QString::number(Database::KeepaliveIdleS));
    EXPECT_EQ(show("tcp_keepalives_interval"), QString::number(Database::KeepaliveIntervalS));
    EXPECT_EQ(show("tcp_keepalives_count"), QString::number(Database::KeepaliveCount));
    EXPECT_LE(
        Database::KeepaliveIdleS + Database::KeepaliveCount * Database::KeepaliveIntervalS, 60);
    // A row held in edit while a person works is not cut off by the limit.
    auto t = tableOn(*m_db, 2);
    t->edit();
    EXPECT_EQ(show("idle_in_transaction_session_timeout"), QStringLiteral("0"));
    t->cancel();
    EXPECT_EQ(show("idle_in_transaction_session_timeout"), QStringLiteral("1min"));
}

TEST_P(LockTest, EditWorksAfterTheFirstLockWasTakenInARolledBackTransaction)
{
    auto t = tableOn(*m_db, 5);
    m_db->startTransaction();
    t->edit();
    t->cancel();
    m_db->rollback();
    t->edit();
    t->cancel();
}

TEST_P(LockTest, TransactionsCommitRollBackAndRefuseNesting)
{
    auto other = openDb();
    Table check(other.get(), QStringLiteral("TAB_ARTI"));
    {
        Transaction tx(*m_db);
        m_db->exec(QStringLiteral("DELETE FROM TAB_ARTI WHERE CODICE = 1"));
        EXPECT_THROW(m_db->startTransaction(), DbError);
        // A failed statement does not spoil the transaction.
        EXPECT_THROW(
            m_db->exec(QStringLiteral("INSERT INTO TAB_ARTI (CODICE) VALUES (2)")), DbError);
        m_db->exec(QStringLiteral("DELETE FROM TAB_ARTI WHERE CODICE = 2"));
    } // not committed: rolled back
    check.open();
    EXPECT_EQ(check.recordCount(), 5);

    Transaction tx(*m_db);
    auto t = tableOn(*m_db, 3);
    t->edit();
    t->setValue(QStringLiteral("PREZZO"), 2.5);
    t->post();
    m_db->exec(QStringLiteral("DELETE FROM TAB_ARTI WHERE CODICE = 4"));
    tx.commit();
    EXPECT_THROW(m_db->commit(), DbError);
    check.refresh();
    EXPECT_EQ(check.recordCount(), 4);
    ASSERT_TRUE(check.findKey({3}));
    EXPECT_DOUBLE_EQ(check.fieldByName(QStringLiteral("PREZZO")).asFloat(), 2.5);
    // The row posted inside the transaction is free again.
    auto theirs = tableOn(*other, 3);
    theirs->edit();
    theirs->cancel();

    // A transaction is refused while rows of this connection are in edit.
    t->edit();
    EXPECT_THROW(m_db->startTransaction(), DbError);
    t->cancel();
    m_db->startTransaction();
    m_db->rollback();
}

POS_DB_INSTANTIATE(LockTest);
