// The handheld server's monitor at the screen sizes of a till and of the VNC default,
// without a window manager: inside the screen, its right edge and every button reachable.
// With POS_SHOTS_DIR set, it is saved there as PNG.
#include "GorvikFixture.h"
#include "ScreenFit.h"
#include "TWnMonitor.h"
#include "TestSupport.h"
#include "WindowFit.h"

#include <QApplication>
#include <QLabel>
#include <QTcpServer>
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

// A long general state (the handhelds' port taken) is read whole, on two lines if need be.
TEST_F(GorvikScreenFitTest, APortTakenIsReadWholeInTheGeneralState)
{
    QTcpServer altro;
    ASSERT_TRUE(altro.listen(QHostAddress::Any, 0));
    writeIni(QStringLiteral("[Palmare]\r\nPortaTcp=%1\r\n[Client]\r\nPortClient=0\r\n")
                 .arg(altro.serverPort())
                 .toLatin1());
    TWnMonitor monitor(settings);
    monitor.show();
    ASSERT_TRUE(TestSupport::settle(&monitor));
    ScreenFit::expectWhole(&monitor);
    QLabel *stato = monitor.PnCom();
    EXPECT_TRUE(
        stato->text().contains(QStringLiteral("PORTA TCP %1 GIÀ IN USO").arg(altro.serverPort())))
        << stato->text().toStdString();
    EXPECT_LE(stato->heightForWidth(stato->width()), stato->height()) << "the state is cut";
    EXPECT_LE(stato->mapTo(&monitor, QPoint(stato->width(), 0)).x(), monitor.width());
    ScreenFit::shot(&monitor, QStringLiteral("gorvik-porta-%1.png").arg(ScreenFit::screenName()));
}

} // namespace
