/*
 * Repeats the table lock checks on the database engines the fixture is instantiated for, and adds
 * the case of another process holding the lock row. That process runs the hold role, reports
 * LOCKED on its output and keeps the row in edit while the test tries to take a table over its own
 * connection.
 */
#include "Catalogue.h"
#include "Database.h"
#include "HelperProcess.h"
#include "MainDbTest.h"
#include "RowHolder.h"
#include "SqlHelpers.h"
#include "TDmModificaTavolo.h"
#include "TableLockDbTest.h"
#include "TempAliases.h"
#include "TouchTableLock.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

// The other program that holds the lock row in edit.
POS_HELPER_ROLE(hold)
{
    return TestSupport::holdRowInEdit(arguments);
}

namespace {

const QString kAlias = QString::fromLatin1(Alias::Mat);

// The handheld import holding table 12.
class TouchTableLockDriverTest : public TableLockDbTest {
protected:
    TouchTableLockDriverTest()
        : TableLockDbTest(12)
    {
    }

    void TearDown() override
    {
        // The helper goes first, because it works on the same database that the base class tears
        // down next.
        m_helper.reset();
        TableLockDbTest::TearDown();
    }

    int field(const char *name)
    {
        const QVariant q = SqlHelpers::primo(
            *m_db, QStringLiteral("SELECT %1 FROM Cliente WHERE ID = 1").arg(QLatin1String(name)));
        return q.isValid() ? q.toInt() : -99;
    }

    std::unique_ptr<TestSupport::HelperProcess> m_helper;
};

TEST_P(TouchTableLockDriverTest, HandheldTableRefusedAtOnceOthersTaken)
{
    TouchTableLock lock(*m_dm);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(lock.BloccaTavolo(12));
    EXPECT_FALSE(lock.BloccaTavolo(7, 12));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(lock.BloccaTavolo(7));
    EXPECT_EQ(field("ID_TAV_MOD_CUVODESK"), 7);
    EXPECT_EQ(field("ID_TAV_SUBORD_CUVODESK"), -1);
    EXPECT_TRUE(lock.SbloccaTavolo());
    EXPECT_EQ(field("ID_TAV_MOD_CUVODESK"), -1);
    EXPECT_EQ(field("ID_TAV_MOD_ACQUI"), 12);
}

TEST_P(TouchTableLockDriverTest, RowHeldInEditByAnotherProgramTimesOut)
{
    m_helper = std::make_unique<TestSupport::HelperProcess>();
    ASSERT_TRUE(m_helper->startRole(QStringLiteral("hold"),
        {m_ini, kAlias, QStringLiteral("Cliente"), QStringLiteral("1"), QStringLiteral("9000")}));
    // Waits for the helper's report: an earlier attempt could take the table before the row is
    // held.
    const QByteArray out = m_helper->readLine();
    ASSERT_EQ(out, QByteArray("LOCKED")) << m_helper->readAll().constData();

    TouchTableLock lock(*m_dm);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(lock.BloccaTavolo(7));
    // The lower bound proves that the lock waited for the row instead of refusing at once, as it
    // does for table 12; 500 ms are allowed as tolerance.
    EXPECT_GE(clock.elapsed(), TDmModificaTavolo::TimeOutMs - 500);
    EXPECT_EQ(field("ID_TAV_MOD_CUVODESK"), -1);
}

POS_INSTANTIATE_ON_ENGINES(TouchTableLockDriverTest);

} // namespace
