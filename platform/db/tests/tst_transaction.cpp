/*
 * Checks how Transaction, Savepoint and EditScope begin, join, keep and undo work on one
 * connection. The tests change TAB_ARTI through m_db and look at it through m_other, a second
 * connection that sees only committed rows, so a count shows what really reached the database. The
 * seed has five articles with codes 1 to 5: a count of 4 means one delete was committed, and 5
 * means none was.
 */
#include "Database.h"
#include "DbError.h"
#include "DbFixture.h"
#include "EditScope.h"
#include "Table.h"
#include "Transaction.h"

#include <stdexcept>

class TransactionTest : public SeededDbFixture {
protected:
    // The base class comes first, because the second connection needs the database that it
    // prepares.
    void SetUpDb() override
    {
        SeededDbFixture::SetUpDb();
        m_other = openDb();
    }

    // Rows of TAB_ARTI as another connection sees them.
    int committedRows()
    {
        QSqlQuery q = m_other->exec(QStringLiteral("SELECT COUNT(*) FROM TAB_ARTI"));
        // COUNT(*) gives 0 for an empty table, so -1 can only mean that no row came back.
        return q.next() ? q.value(0).toInt() : -1;
    }
    void deleteArticle(int code)
    {
        m_db->exec(QStringLiteral("DELETE FROM TAB_ARTI WHERE CODICE = :C"),
            {{QStringLiteral("C"), code}});
    }
    // A step that always runs inside its caller's transaction when there is one.
    void step(int code, bool fail)
    {
        // Inside an open transaction this commit() leaves the work to the caller; without one, tx
        // begins and commits its own. The throw comes after the delete, so a failing step always
        // has something to undo.
        Transaction tx(*m_db, Transaction::joinCaller);
        deleteArticle(code);
        if (fail)
            throw OperationError(QStringLiteral("step failed"));
        tx.commit();
    }

    std::unique_ptr<Database> m_other;
};

TEST_P(TransactionTest, APlainTransactionRefusesToJoinAnOpenOne)
{
    Transaction outer(*m_db);
    // Refused at construction: otherwise the commit of the inner one could end the outer one's
    // work too early.
    EXPECT_THROW(Transaction inner(*m_db), DbError);
    EXPECT_TRUE(m_db->inTransaction()); // the refusal left the outer one open
    deleteArticle(1);
    outer.commit();
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(committedRows(), 4);
}

TEST_P(TransactionTest, AJoinWithoutACallerBeginsAndCommitsItsOwn)
{
    step(1, false);
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(committedRows(), 4);
    // Leaving step() by the exception destroys its uncommitted tx, which rolls back. Article 2 is
    // therefore still there and the count stays 4.
    EXPECT_THROW(step(2, true), std::runtime_error);
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(committedRows(), 4);
}

TEST_P(TransactionTest, AJoinedStepIsCommittedOrRolledBackWithItsCaller)
{
    {
        Transaction outer(*m_db);
        step(1, false);
        EXPECT_TRUE(m_db->inTransaction()); // the joined commit left it to the caller
        EXPECT_EQ(committedRows(), 5);
        deleteArticle(2);
    } // the caller never committed: the joined step goes too
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(committedRows(), 5);

    {
        Transaction outer(*m_db);
        step(1, false);
        outer.rollback();
    }
    EXPECT_EQ(committedRows(), 5);

    // Both rounds above were undone, so articles 1 and 2 can be deleted again: 5 - 2 = 3.
    Transaction outer(*m_db);
    step(1, false);
    step(2, false);
    outer.commit();
    EXPECT_EQ(committedRows(), 3);
}

TEST_P(TransactionTest, AFailingJoinedStepUnwindsToTheCallerWhoRollsBackTheWhole)
{
    try {
        // Declared inside the try so that unwinding destroys it before the checks that follow. Its
        // rollback brings back article 1 as well as the 2 deleted by the step.
        Transaction outer(*m_db);
        deleteArticle(1);
        step(2, true);
        outer.commit();
        FAIL() << "the step's error should reach the caller";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "step failed");
    }
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(committedRows(), 5);
    // The connection takes a new transaction at once.
    Transaction again(*m_db);
    deleteArticle(3);
    again.commit();
    EXPECT_EQ(committedRows(), 4);
}

TEST_P(TransactionTest, ARollbackInsideAJoinedStepUndoesTheCallersWorkAndItsCommitFails)
{
    Transaction outer(*m_db);
    deleteArticle(1);
    {
        Transaction inner(*m_db, Transaction::joinCaller);
        EXPECT_TRUE(inner.joined());
        deleteArticle(2);
        // There is only one transaction in the database, so this ends it for both objects and
        // brings back articles 1 and 2.
        inner.rollback();
    }
    EXPECT_FALSE(m_db->inTransaction());
    // The outer object must report that its work is gone; a silent return would let the caller
    // believe article 1 was deleted.
    EXPECT_THROW(outer.commit(), DbError);
    EXPECT_EQ(committedRows(), 5);
}

TEST_P(TransactionTest, AnEditScopeCancelsAnUnpostedEditAndKeepsAPostedOne)
{
    Table t(m_db.get(), QStringLiteral("TAB_ARTI"));
    t.open();
    ASSERT_TRUE(t.findKey({2}));
    try {
        // Created before edit(), so its destructor runs when the throw leaves the block and
        // cancels the edit with the 99.0 in it.
        EditScope scope(t);
        t.edit();
        t.setValue(QStringLiteral("PREZZO"), 99.0);
        throw OperationError(QStringLiteral("fill failed"));
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(t.isEditing());
    EXPECT_NE(t.fieldByName(QStringLiteral("PREZZO")).asFloat(), 99.0);
    // The row is free again for another connection.
    Table theirs(m_other.get(), QStringLiteral("TAB_ARTI"));
    theirs.open();
    ASSERT_TRUE(theirs.findKey({2}));
    // Would throw if the cancelled edit still held its lock on the row.
    theirs.edit();
    theirs.cancel();

    {
        // After the post no edit is open when the scope ends, so the 7.0 stays.
        EditScope scope(t);
        t.edit();
        t.setValue(QStringLiteral("PREZZO"), 7.0);
        t.post();
    }
    theirs.refresh();
    ASSERT_TRUE(theirs.findKey({2}));
    EXPECT_DOUBLE_EQ(theirs.fieldByName(QStringLiteral("PREZZO")).asFloat(), 7.0);
}

TEST_P(TransactionTest, ASavepointUndoesItsStepAloneAndTheTransactionGoesOn)
{
    // A savepoint exists only within a transaction, so without one the constructor throws.
    EXPECT_THROW(Savepoint outside(*m_db), DbError);

    Transaction tx(*m_db);
    // As a transaction that needs no guard around each statement runs.
    m_db->setStatementSavepoints(false);
    deleteArticle(1);
    {
        // release() keeps the delete of article 2 as part of the transaction; it is still not
        // committed.
        Savepoint kept(*m_db);
        deleteArticle(2);
        kept.release();
    }
    {
        // With the savepoints around single statements off, only this rollback makes PostgreSQL
        // accept statements again. Without it the delete of article 4 would fail.
        Savepoint failed(*m_db);
        deleteArticle(3);
        // On PostgreSQL a failed statement spoils the transaction back to the step.
        EXPECT_THROW(m_db->exec(QStringLiteral("SELECT * FROM NO_SUCH_TABLE")), DbError);
    } // left without release: undone
    {
        Savepoint outer(*m_db);
        deleteArticle(4);
        {
            // Undoes article 5 alone; article 4, deleted before it in the outer savepoint, is kept
            // by the release below.
            Savepoint inner(*m_db);
            deleteArticle(5);
            inner.rollback();
        }
        outer.release();
    }
    EXPECT_EQ(committedRows(), 5) << "nothing is seen before the commit";
    tx.commit();
    m_db->setStatementSavepoints(true);
    // 1, 2 and 4 deleted; 3 and 5 back.
    EXPECT_EQ(committedRows(), 2);
    QSqlQuery q = m_other->exec(QStringLiteral("SELECT CODICE FROM TAB_ARTI ORDER BY CODICE"));
    QList<int> codes;
    while (q.next())
        codes << q.value(0).toInt();
    EXPECT_EQ(codes, (QList<int> {3, 5}));
}

// gtest runs TEST_P tests only for a suite that has been instantiated.
POS_DB_INSTANTIATE(TransactionTest);
