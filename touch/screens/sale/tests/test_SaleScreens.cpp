#include "PasswordCipherKey.h"
#include "TWnSplashScreen.h"
#include "TfmUtente.h"

#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>

// The splash and the login as the program shows them; with TOUCH_SCREENSHOT_DIR set
// they are also written there as PNG files to be looked at.
TEST(TouchScreens, SplashAndLogin)
{
    const QString dir = qEnvironmentVariable("TOUCH_SCREENSHOT_DIR");
    ShowSplashScreen();
    TWnSplashScreen *splash = SplashScreen();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->size(), QSize(415, 278));
    EXPECT_EQ(splash->windowTitle(), "Inizializzazione del sistema");
    const QImage shot = splash->grab().toImage();
    // The build text is written in white one pixel up and left of its black copy.
    bool white = false;
    for (int x = 239; x < 415 && !white; ++x) {
        for (int y = 259; y < 278 && !white; ++y)
            white = shot.pixelColor(x, y) == QColor(Qt::white);
    }
    EXPECT_TRUE(white);
    if (!dir.isEmpty())
        shot.save(dir + "/splash.png");
    CloseSplashScreen();
    EXPECT_EQ(SplashScreen(), nullptr);

    TfmUtente login(nullptr, PasswordCipherKey({}));
    login.edtUtente()->setText("GESTORE");
    login.edtPassw()->setText("TRATTORIA");
    login.show();
    EXPECT_EQ(login.titleText(), "Login");
    EXPECT_EQ(login.edtPassw()->echoMode(), QLineEdit::Password);
    EXPECT_NE(login.edtPassw()->displayText(), "TRATTORIA");
    if (!dir.isEmpty())
        login.grab().save(dir + "/login.png");
}
