// The handheld server's monitor at the screen sizes of a till and of the VNC default,
// without a window manager: inside the screen, its right edge and every button reachable.
// With POS_SHOTS_DIR set, it is saved there as PNG.
#include "GorvikFixture.h"
#include "ScreenFit.h"
#include "TWnMonitor.h"
#include "TestSupport.h"
#include "WindowFit.h"

#include <QApplication>
#include <memory>

namespace {

class GorvikScreenFitTest : public GorvikFixture {
protected:
    void SetUp() override
    {
        GorvikFixture::SetUp();
        qApp->installEventFilter(&fit);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&fit);
        GorvikFixture::TearDown();
    }
    WindowFit fit;
};

TEST_F(GorvikScreenFitTest, TheMonitorFitsTheScreen)
{
    writeIni("[Palmare]\r\nPortaTcp=0\r\n[Client]\r\nPortClient=0\r\n");
    TWnMonitor monitor(settings);
    monitor.show();
    ASSERT_TRUE(TestSupport::settle(&monitor));
    ScreenFit::expectWhole(&monitor);
    ScreenFit::shot(&monitor, QStringLiteral("gorvik-%1.png").arg(ScreenFit::screenName()));
}

} // namespace
