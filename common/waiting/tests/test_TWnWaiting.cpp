/*
 * Exercises the waiting window through its public members: the percentage calculation, the limits
 * on the position, and the life of windows made by ShowWaiting. The first two tests read values
 * straight after each call. The last one runs the event loop, because the animation frames and the
 * freeing of closed windows are waited for there.
 */
#include "TMWnWaiting.h"
#include "WaitingAnimation.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

TEST(TWnWaiting, BarShowsThePercentageOfThePositionUpToFull)
{
    struct Case {
        int position, maximum, percent;
    };
    // With a maximum of 0 the expected result is full for each position tried, even -1.
    const Case cases[] = {{0, 100, 0}, {1, 3, 33}, {2, 3, 66}, {3, 3, 100}, {150, 100, 100},
        {0, 0, 100}, {5, 0, 100}, {-1, 0, 100}};
    for (const Case &c : cases)
        EXPECT_EQ(TMWnWaiting::Percent(c.position, c.maximum), c.percent)
            << c.position << "/" << c.maximum;
}

TEST(TWnWaiting, PositionStaysWithinTheMaximumExceptWhenStepping)
{
    TWnWaiting w;
    EXPECT_EQ(w.Position(), 0);
    EXPECT_EQ(w.Max(), 100);
    EXPECT_EQ(w.LbWaitMessage->text(), "Attendere...");
    w.SetPosition(150);
    EXPECT_EQ(w.Position(), 100);
    EXPECT_EQ(w.PbCounter->value(), 100);
    w.SetPosition(20);
    // Lowering the maximum below the position, 10 against 20, must pull the position down with it.
    w.SetMax(10);
    EXPECT_EQ(w.Position(), 10);
    w.SetMax(40);
    w.StepIt();
    EXPECT_EQ(w.Position(), 11);
    // 11 of 40 is 27.5 percent: the bar drops the fraction.
    EXPECT_EQ(w.PbCounter->value(), 27);
    w.SetPosition(40);
    // StepIt may pass the maximum, 41 of 40, while the bar stays at 100.
    w.StepIt();
    EXPECT_EQ(w.Position(), 41);
    EXPECT_EQ(w.PbCounter->value(), 100);
}

TEST(TWnWaiting, ShowWaitingShowsTheMessageOnTopWithoutTitleAndClosingFreesIt)
{
    QPointer<TWnWaiting> w = ShowWaiting(QStringLiteral("Unione tavoli in corso..."));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->LbWaitMessage->text(), "Unione tavoli in corso...");
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->size(), QSize(303, 163));
    EXPECT_TRUE(w->AnWaiting->isPlaying());
    const int frame = w->AnWaiting->frame();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->AnWaiting->frame() != frame; }, 5000));
    // An empty message keeps the default text.
    QPointer<TWnWaiting> plain = ShowWaiting();
    EXPECT_EQ(plain->LbWaitMessage->text(), "Attendere...");
    w->close();
    plain->close();
    // A QPointer turns null when its window is destroyed, so this waits for the deletion, not just
    // the closing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w && !plain; }, 5000));
}
