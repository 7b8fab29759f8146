// The relay client's window at the screen sizes of a till and of the VNC default,
// without a window manager: inside the screen, every button reachable. With
// POS_SHOTS_DIR set, it is saved there as PNG.
#include "ScreenFit.h"
#include "TWnZelvar.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "ZelvarFixture.h"

#include <QApplication>
#include <QDir>

class ZelvarScreenFitTest : public ZelvarFixture { };

TEST_F(ZelvarScreenFitTest, TheWindowFitsTheScreen)
{
    createVenue();
    writeIni(QStringLiteral("[Generale]\nPortaTCP=%1\nIpServer=127.0.0.1\nPrivateDir=\\Priv\n")
                 .arg(freePort())
                 .toLatin1());
    WindowFit fit;
    qApp->installEventFilter(&fit);
    {
        TWnZelvar window(TestSupport::session(), QDir::currentPath(), 100);
        window.show();
        ASSERT_TRUE(TestSupport::settle(&window));
        const QStringList cut = ScreenFit::unreachable(&window);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
        ScreenFit::shot(&window, QStringLiteral("zelvar-%1.png").arg(ScreenFit::screenName()));
    }
    qApp->removeEventFilter(&fit);
}
