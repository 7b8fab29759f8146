// The handheld loader's window at the screen sizes of a till and of the VNC default,
// without a window manager: inside the screen, every button reachable. With
// POS_SHOTS_DIR set, it is saved there as PNG.
#include "DemoVenueCopy.h"
#include "MenuDateEdit.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "ScreenFit.h"
#include "Session.h"
#include "SystemClock.h"
#include "TWnTessapod.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "WindowFit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(TessapodScreenFit, TheWindowFitsTheScreen)
{
    QTemporaryDir dir;
    const QString venue = dir.filePath(QStringLiteral("venue"));
    TestSupport::DemoVenueCopy copy(venue);
    copy.makeProgramFolder(QStringLiteral("Tessapod"));
    TestSupport::session().setConfigFileName(QDir(venue).filePath(QStringLiteral("dbengine.ini")));
    Registry::setMachineFolder(QDir(venue).filePath(QStringLiteral("registry")));
    WindowFit fit;
    qApp->installEventFilter(&fit);
    {
        TWnTessapod window(TestSupport::session());
        window.Avvia();
        window.show();
        ASSERT_TRUE(TestSupport::settle(&window));
        ScreenFit::expectWhole(&window);
        ScreenFit::shot(&window, QStringLiteral("tessapod-%1.png").arg(ScreenFit::screenName()));

        // "Menù del giorno" without a date: its calendar opens on the current month and
        // chooses nothing by itself.
        // The programs' clock on a fixed day: the calendar opens on its month, not the machine's.
        const QDate today(2031, 5, 14);
        ScopedSystemClock clock(QDateTime(today, QTime(12, 0)));
        MenuDateEdit *menu = window.MenuDelGiorno();
        menu->setDate(QDate());
        // A click on the edit's arrow, as the operator opens it.
        QTest::mouseClick(menu->arrow(), Qt::LeftButton);
        QCalendarWidget *calendar = menu->calendarWidget();
        ASSERT_TRUE(QTest::qWaitFor([calendar] { return calendar->isVisible(); }));
        EXPECT_EQ(calendar->yearShown(), today.year());
        EXPECT_EQ(calendar->monthShown(), today.month());
        EXPECT_FALSE(menu->date().isValid());
        // The whole month shows, inside the screen.
        EXPECT_TRUE(
            menu->screen()->availableGeometry().contains(calendar->window()->frameGeometry()));
        ScreenFit::shot(calendar->window(),
            QStringLiteral("tessapod-calendario-%1.png").arg(ScreenFit::screenName()));
        QTest::keyClick(calendar, Qt::Key_Escape);
        EXPECT_FALSE(menu->date().isValid());

        ScreenFit::expectClosesFromItsButton(&window);
    }
    qApp->removeEventFilter(&fit);
    Registry::setMachineFolder(QString());
    TestSupport::session().setConfigFileName(QString());
}
