/*
 * Checks that ScopedSystemClock replaces the clock read through SystemClock, that scopes nest, and
 * that the Fixed and Running modes behave differently. Comparisons with the real clock allow a few
 * seconds, since time passes between two readings.
 */
#include "SystemClock.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {
qint64 secsFromRealClock(const QDateTime &t)
{
    return qAbs(t.secsTo(QDateTime::currentDateTime()));
}
} // namespace

TEST(SystemClock, ASetClockNestsAndGivesBackTheOneItReplaced)
{
    const QDateTime eve(QDate(2031, 12, 31), QTime(23, 59, 30));
    const QDateTime leap(QDate(2032, 2, 29), QTime(10, 0));
    EXPECT_LE(secsFromRealClock(SystemClock::now()), 5);
    {
        ScopedSystemClock clock(eve);
        EXPECT_EQ(SystemClock::now(), eve);
        EXPECT_EQ(SystemClock::today(), QDate(2031, 12, 31));
        EXPECT_EQ(SystemClock::currentTime(), QTime(23, 59, 30));
        // 23:59:30 plus 45 seconds is 00:00:15 of the next day, so the date and the year change
        // too.
        clock.advance(45);
        EXPECT_EQ(SystemClock::today(), QDate(2032, 1, 1));
        EXPECT_EQ(SystemClock::currentTime(), QTime(0, 0, 15));
        {
            ScopedSystemClock inner(leap);
            EXPECT_EQ(SystemClock::today(), QDate(2032, 2, 29));
        }
        // The outer clock comes back with its 45 seconds of advance, not at its first instant.
        EXPECT_EQ(SystemClock::now(), eve.addSecs(45));
    }
    EXPECT_LE(secsFromRealClock(SystemClock::now()), 5);
}

TEST(SystemClock, ARunningClockGoesOnFromTheInstantItWasGiven)
{
    const QDateTime start(QDate(2030, 6, 15), QTime(12, 0));
    ScopedSystemClock clock(start, ScopedSystemClock::Running);
    QThread::msleep(20);
    const qint64 ran = start.msecsTo(SystemClock::now());
    EXPECT_GE(ran, 20);
    // The upper limit is wide so that a loaded machine does not fail the test.
    EXPECT_LT(ran, 60000);
    clock.set(start.addDays(1));
    EXPECT_EQ(SystemClock::today(), QDate(2030, 6, 16));
}
