/*
 * Drives the waiting window of TouchRoomsWaiting from showing through stepping to closing, and
 * finds it as a visible TWnWaiting among the application's top-level widgets.
 */
#include "TMWnWaiting.h"
#include "TouchRoomsWaiting.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {
TWnWaiting *shownWaiting()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *waiting = qobject_cast<TWnWaiting *>(w); waiting && waiting->isVisible())
            return waiting;
    }
    return nullptr;
}
} // namespace

TEST(TouchRoomsWaiting, TheRoomsModulesWaitingIsTheSharedWaitingWindow)
{
    TouchRoomsWaiting ui;
    ui.ShowWaiting(QStringLiteral("Unione tavoli in corso..."), 4);
    TWnWaiting *w = shownWaiting();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Max(), 4);
    ui.StepWaiting();
    ui.StepWaiting();
    ui.StepWaiting();
    // Three steps out of a maximum of 4 stand at 3 / 4, so the bar reads 75.
    EXPECT_EQ(w->PbCounter->value(), 75);
    ui.CloseWaiting();
    // The window may take a moment to go.
    EXPECT_TRUE(QTest::qWaitFor([] { return shownWaiting() == nullptr; }, 5000));
    // Stepping or closing again with no window does nothing.
    ui.StepWaiting();
    ui.CloseWaiting();
}
