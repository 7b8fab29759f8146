/*
 * Checks TouchTableLock against a test database in which the handheld import holds table 12 in the
 * lock row of Cliente. The fixture starts with both station fields at -1, meaning free, and each
 * test builds its lock over a TDmModificaTavolo on that same connection. Results are judged by the
 * returned bool and, where the row exists, by the fields read back.
 */
#include "SqlHelpers.h"
#include "TDmModificaTavolo.h"
#include "TableTestDb.h"
#include "TouchTableLock.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class TouchTableLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.exec(db.cuvo(),
            QStringLiteral(
                "UPDATE Cliente SET ID_TAV_MOD_CUVODESK = -1, ID_TAV_SUBORD_CUVODESK = -1, "
                "ID_TAV_MOD_ACQUI = 12 WHERE ID = 1"));
    }
    int field(const char *name)
    {
        const QVariant q = SqlHelpers::primo(db.cuvo(),
            QStringLiteral("SELECT %1 FROM Cliente WHERE ID = 1").arg(QLatin1String(name)));
        // -99 stands for a missing row, so it can't be mistaken for -1, a free field.
        return q.isValid() ? q.toInt() : -99;
    }
    TableTestDb db;
};

TEST_F(TouchTableLockTest, RefusesAtOnceWhatTheHandheldImportHolds)
{
    TDmModificaTavolo shared(&db.cuvo());
    TouchTableLock lock(shared);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(lock.BloccaTavolo(12));
    // The second table counts as much as the first: 12 in either place refuses the pair.
    EXPECT_FALSE(lock.BloccaTavolo(7, 12));
    EXPECT_LT(clock.elapsed(), 2000);
    // Table 7 was free, yet the refused pair leaves no half-taken lock behind.
    EXPECT_EQ(field("ID_TAV_MOD_CUVODESK"), -1);

    EXPECT_TRUE(lock.BloccaTavolo(7, 8));
    EXPECT_EQ(field("ID_TAV_MOD_CUVODESK"), 7);
    EXPECT_EQ(field("ID_TAV_SUBORD_CUVODESK"), 8);
    EXPECT_EQ(field("ID_TAV_MOD_ACQUI"), 12);

    EXPECT_TRUE(lock.SbloccaTavolo());
    EXPECT_EQ(field("ID_TAV_MOD_CUVODESK"), -1);
    EXPECT_EQ(field("ID_TAV_SUBORD_CUVODESK"), -1);
    EXPECT_EQ(field("ID_TAV_MOD_ACQUI"), 12);
}

// The station fields of the lock row tell nothing of who holds a table: one left
// there by a station without a live claim does not refuse.
TEST_F(TouchTableLockTest, AStationFieldWithoutALiveClaimDoesNotRefuse)
{
    db.exec(db.cuvo(),
        QStringLiteral(
            "UPDATE Cliente SET ID_TAV_MOD_CUVODESK = 7, ID_TAV_MOD_ACQUI = -1 WHERE ID = 1"));
    TDmModificaTavolo shared(&db.cuvo());
    TouchTableLock lock(shared);
    EXPECT_TRUE(lock.BloccaTavolo(7));
    EXPECT_EQ(field("ID_TAV_SUBORD_CUVODESK"), -1);
}

TEST_F(TouchTableLockTest, MissingParameterRowIsRefused)
{
    db.exec(db.cuvo(), QStringLiteral("DELETE FROM Cliente"));
    TDmModificaTavolo shared(&db.cuvo());
    TouchTableLock lock(shared);
    EXPECT_FALSE(lock.BloccaTavolo(3));
    // With no row to write, releasing reports failure as well.
    EXPECT_FALSE(lock.SbloccaTavolo());
}

} // namespace
