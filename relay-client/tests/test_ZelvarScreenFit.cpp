// The relay client's window at the screen sizes of a till and of the VNC default,
// without a window manager: inside the screen, every button reachable. With
// POS_SHOTS_DIR set, it is saved there as PNG.
#include "ModalDriver.h"
#include "ScreenFit.h"
#include "TWnZelvar.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "ZelvarFixture.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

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
        ScreenFit::expectWhole(&window);
        ScreenFit::shot(&window, QStringLiteral("zelvar-%1.png").arg(ScreenFit::screenName()));

        // No notification area here: the window's own "Chiudi" is the way out, and it
        // asks first.
        auto *chiudi = window.findChild<QPushButton *>(QStringLiteral("BtnChiudi"));
        ASSERT_NE(chiudi, nullptr);
        EXPECT_TRUE(chiudi->isVisibleTo(&window));
        EXPECT_EQ(chiudi->text(), QStringLiteral("Chiudi"));
        QString asked;
        ModalDriver::whenShown<QMessageBox>([&asked](QMessageBox *box) {
            asked = box->text();
            box->button(QMessageBox::No)->click();
        });
        chiudi->click();
        EXPECT_EQ(asked, QStringLiteral("Confermare la chiusura di Zelvar"));
        EXPECT_TRUE(window.isVisible());
    }
    qApp->removeEventFilter(&fit);
}
