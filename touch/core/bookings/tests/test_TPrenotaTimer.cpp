/*
 * Checks the order of the lists, the computed delays and the re-arming after a tick, without
 * waiting for real time. Clock returns a field the tests set, Tick is called directly and no event
 * loop runs, so the QTimer cannot fire in between. OnTimer notes the ID that is current while it
 * runs.
 */
#include "OperationError.h"
#include "TPrenotaTimer.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

QDateTime alle(int h, int m)
{
    return QDateTime(QDate(2026, 12, 17), QTime(h, m));
}

struct TimerTest : ::testing::Test {
    TimerTest()
    {
        t.Clock = [this] { return adesso; };
        t.MinAnticipo = 30;
        t.DefaultInterval = 1000;
        t.OnTimer = [this] { eseguiti << t.Corrente().id; };
    }
    QDateTime adesso = alle(19, 0);
    TPrenotaTimer t;
    QList<int> eseguiti;
};

} // namespace

TEST_F(TimerTest, ListsInTimeOrderArmedForTheFirst)
{
    t.AggiungiPrenotazione(1, 10, alle(21, 0));
    t.AggiungiPrenotazione(2, 11, alle(20, 0));
    // Same time as booking 2 but added later, so it goes behind it.
    t.AggiungiPrenotazione(3, 12, alle(20, 0));
    EXPECT_EQ(t.Ora(), QStringList({"20.00.00", "20.00.00", "21.00.00"}));
    EXPECT_EQ(t.Id(), QStringList({"2", "3", "1"}));
    EXPECT_EQ(t.Tavolo(), QStringList({"11", "12", "10"}));
    EXPECT_FALSE(t.Enabled());

    // 20:00 less 30 minutes, at 19:00.
    t.SetActive(true);
    EXPECT_TRUE(t.Enabled());
    EXPECT_EQ(t.Corrente().id, 2);
    EXPECT_EQ(t.Interval(), 30 * 60 * 1000);

    // Removing the first re-arms for the next; an earlier entry becomes the first.
    t.RimuoviPrenotazione(2);
    EXPECT_EQ(t.Corrente().id, 3);
    // 19:40 less 30 minutes is 19:10, ten minutes from the clock's 19:00, so booking 1 moves from
    // last to first.
    t.AggiornaPrenotazione(1, 10, alle(19, 40));
    EXPECT_EQ(t.Corrente().id, 1);
    EXPECT_EQ(t.Interval(), 10 * 60 * 1000);
    // A time already passed: the default interval.
    t.AggiungiPrenotazione(4, 13, alle(19, 10));
    EXPECT_EQ(t.Corrente().id, 4);
    EXPECT_EQ(t.Interval(), 1000);
}

TEST_F(TimerTest, TickTakesTheFirstAndArmsTheNext)
{
    t.AggiungiPrenotazione(1, 10, alle(20, 0));
    t.AggiungiPrenotazione(2, 11, alle(20, 30));
    t.SetActive(true);
    adesso = alle(19, 30);
    t.Tick();
    // The handler saw booking 1, although Corrente() is already booking 2 once Tick has returned.
    EXPECT_EQ(eseguiti, QList<int>({1}));
    EXPECT_EQ(t.Id(), QStringList({"2"}));
    EXPECT_EQ(t.Corrente().id, 2);
    EXPECT_EQ(t.Interval(), 30 * 60 * 1000);
    t.Tick();
    EXPECT_EQ(eseguiti, QList<int>({1, 2}));
    EXPECT_FALSE(t.Enabled());
    EXPECT_EQ(t.Corrente().id, 0);

    // Not active: no arming; inactive again: stopped.
    t.SetActive(false);
    t.AggiungiPrenotazione(3, 12, alle(20, 0));
    EXPECT_FALSE(t.Enabled());
}

TEST_F(TimerTest, AFailingLoadStillArmsTheNext)
{
    t.AggiungiPrenotazione(1, 10, alle(20, 0));
    t.AggiungiPrenotazione(2, 11, alle(20, 30));
    t.SetActive(true);
    // Replaced after arming; Tick calls whatever handler is set at that moment.
    t.OnTimer = [] { throw OperationError(QStringLiteral("guasto")); };
    EXPECT_THROW(t.Tick(), std::runtime_error);
    // The failed entry is gone and not tried again; the exception still reaches the caller.
    EXPECT_EQ(t.Corrente().id, 2);
    EXPECT_TRUE(t.Enabled());
}
