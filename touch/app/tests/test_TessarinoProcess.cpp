#include "DemoVenue.h"
#include "ProgramRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Tessarino, StartsOnTheDemoVenueAndEndsCleanlyOnSigterm)
{
    QTemporaryDir dir;
    DemoVenue venue(dir.filePath("venue"));
    venue.create();
    TestSupport::ProgramRun p;
    ASSERT_TRUE(p.start(QStringLiteral(TESSARINO_EXE), venue.folder()));
    // Running once the sale screen's window is on its bus (behind the login).
    ASSERT_TRUE(p.waitForWindow(QStringLiteral("TWnSaleTouch"))) << p.output().constData();
    EXPECT_EQ(p.terminate(), 0) << p.output().constData();
    // The station's private directory of [Generale] PrivateDir.
    EXPECT_TRUE(QFile::exists(venue.folder() + "/Privata"));
}

TEST(Tessarino, MissingBackOfficeIniStopsTheStartupWithAnError)
{
    QTemporaryDir dir;
    DemoVenue venue(dir.filePath("venue"));
    venue.create();
    ASSERT_TRUE(QFile::remove(venue.folder() + "/Cuvodesk.ini"));
    TestSupport::ProgramRun p;
    ASSERT_TRUE(p.start(QStringLiteral(TESSARINO_EXE), venue.folder()));
    // The error stays on screen until it is answered (here: until SIGTERM).
    p.waitForOutput("Ini Cuvodesk non trovato in path: ");
    ASSERT_TRUE(p.isRunning()) << p.output().constData();
    EXPECT_EQ(p.terminate(), 1);
    EXPECT_TRUE(p.output().contains("Ini Cuvodesk non trovato in path: "));
}
