#include "DemoVenue.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {
// Starts tessarino on the venue; true when it is still running (waiting in the login
// or on a message) after the start-up had time to run.
bool startAndWait(QProcess &p, const QString &folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A bus of its own, so that a tessarino started by another test at the same time is
    // not taken for an earlier instance of this one.
    const QString bus = folder + QStringLiteral("/bus");
    QDir().mkpath(bus);
    env.insert("POS_BUS_DIR", bus);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(TESSARINO_EXE), {"--dir", folder});
    if (!p.waitForStarted(10000))
        return false;
    return !p.waitForFinished(4000);
}

int terminate(QProcess &p)
{
    ::kill(pid_t(p.processId()), SIGTERM);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}
} // namespace

TEST(Tessarino, StartsOnTheDemoVenueAndEndsCleanlyOnSigterm)
{
    QTemporaryDir dir;
    DemoVenue venue(dir.filePath("venue"));
    venue.create();
    QProcess p;
    ASSERT_TRUE(startAndWait(p, venue.folder())) << p.readAll().constData();
    EXPECT_EQ(terminate(p), 0) << p.readAll().constData();
    // The station's private directory of [Generale] PrivateDir.
    EXPECT_TRUE(QFile::exists(venue.folder() + "/Privata"));
}

TEST(Tessarino, MissingBackOfficeIniStopsTheStartupWithAnError)
{
    QTemporaryDir dir;
    DemoVenue venue(dir.filePath("venue"));
    venue.create();
    ASSERT_TRUE(QFile::remove(venue.folder() + "/Cuvodesk.ini"));
    QProcess p;
    // The error stays on screen until it is answered (here: until SIGTERM).
    ASSERT_TRUE(startAndWait(p, venue.folder())) << p.readAll().constData();
    EXPECT_EQ(terminate(p), 1);
    EXPECT_TRUE(p.readAll().contains("Ini Cuvodesk non trovato in path: "));
}
