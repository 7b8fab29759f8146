// The maintenance program's window at the screen sizes of a till and of the VNC default,
// without a window manager: inside the screen, every button reachable. With
// POS_SHOTS_DIR set, it is saved there as PNG.
#include "DemoVenueCopy.h"
#include "ProgramFolder.h"
#include "ScreenFit.h"
#include "TWnRifolo.h"
#include "TestSupport.h"
#include "UApplication.h"
#include "WindowFit.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(RifoloScreenFit, TheWindowFitsTheScreen)
{
    QTemporaryDir dir;
    const QString venue = dir.filePath(QStringLiteral("venue"));
    TestSupport::DemoVenueCopy copy(venue);
    copy.makeProgramFolder(QStringLiteral("Rifolo"));
    WindowFit fit;
    qApp->installEventFilter(&fit);
    struct : IniMessageSink {
        void showMessage(const QString &) override { }
    } iniMessages;
    {
        TWnRifolo window(venue, QDir(venue).filePath(QStringLiteral("dbengine.ini")), iniMessages);
        window.show();
        ASSERT_TRUE(TestSupport::settle(&window));
        ScreenFit::expectWhole(&window);
        ScreenFit::shot(&window, QStringLiteral("rifolo-%1.png").arg(ScreenFit::screenName()));
    }
    qApp->removeEventFilter(&fit);
}
