#include "ClickProbe.h"
#include "EventWait.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

// A wait serves the program's timers but holds a click until it is over; the click
// then reaches its button once, not lost and not doubled.
TEST(EventWait, ServesTimersAndHoldsAClickUntilTheEnd)
{
    // The process's first painted button loads the fonts, which can take longer than the
    // wait: it is done before.
    QPushButton first(QStringLiteral("Prova"));
    first.show();
    ASSERT_TRUE(TestSupport::settle(&first));
    ClickProbe probe(10);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(5);
    QElapsedTimer clock;
    clock.start();
    EventWait::forMs(150);
    EXPECT_GE(clock.elapsed(), 145);
    EXPECT_TRUE(probe.fired());
    // At least one tick served during the wait; how many depends on the machine's load.
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(probe.clicks(), 0);
    probe.deliver();
    EXPECT_EQ(probe.clicks(), 1);
}

TEST(EventWait, UntilEndsAsSoonAsTheConditionHolds)
{
    bool answered = false;
    QTimer::singleShot(30, [&] { answered = true; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(EventWait::until([&] { return answered; }, 5000));
    EXPECT_LT(clock.elapsed(), 4000);
    // Already true: no wait at all; never true: false at the deadline.
    clock.restart();
    EXPECT_TRUE(EventWait::until([] { return true; }, 5000));
    EXPECT_FALSE(EventWait::until([] { return false; }, 60));
    EXPECT_GE(clock.elapsed(), 55);
}

// Keys held meanwhile come after the wait in the order they were typed.
TEST(EventWait, HeldKeysKeepTheirOrder)
{
    struct Receiver : QObject {
        QString typed;
        bool event(QEvent *e) override
        {
            if (e->type() != QEvent::KeyPress)
                return QObject::event(e);
            typed += static_cast<QKeyEvent *>(e)->text();
            return true;
        }
    } receiver;
    QTimer::singleShot(5, [&] {
        for (const QString &k : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, k);
            QCoreApplication::sendEvent(&receiver, &key);
        }
    });
    EventWait::forMs(60);
    EXPECT_TRUE(receiver.typed.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.typed, QStringLiteral("abc"));
}

// With a transaction open on this thread a wait only sleeps (nothing else may run
// inside the transaction); a wait for a row lock is allowed to, the others are a
// fault that debug builds stop at.
TEST(EventWait, InsideATransactionNothingIsServed)
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    OpenTransactions::opened();
    EXPECT_FALSE(EventWait::untilOrSleep([] { return false; }, 50));
    OpenTransactions::closed();
    EXPECT_FALSE(fired);
    EventWait::forMs(20);
    EXPECT_TRUE(fired);
}
