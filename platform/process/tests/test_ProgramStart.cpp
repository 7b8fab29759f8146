/*
 * Runs small shell scripts as real processes to check starting, watching and finding them by name.
 * Each script loops until the test creates a release file, so the test decides when the process
 * ends. Waiting goes through the Qt event loop, which ProcessWatch needs to deliver its signal.
 */
#include "ProgramStart.h"
#include "RunningProcesses.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

QString writeScript(const QString &path, const QByteArray &body)
{
    TestSupport::writeFile(path, "#!/bin/sh\n" + body);
    // A newly written file is normally not executable, and startDetached would refuse it.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    return path;
}

} // namespace

TEST(ProgramStart, StartsDetachedAndTellsWhenTheProgramEnds)
{
    QTemporaryDir dir;
    // The script records its working folder and first argument, then waits for the file "fine" in
    // that folder.
    const QString script = writeScript(dir.filePath(QStringLiteral("attende")),
        "pwd > cartella.txt\necho \"$1\" > argomento.txt\n"
        "while [ ! -f fine ]; do sleep 0.05; done\n");
    const qint64 pid = ProgramStart::startDetached(script, {QStringLiteral("uno due")}, dir.path());
    ASSERT_GT(pid, 0);
    ProcessWatch watch(pid);
    QSignalSpy ended(&watch, &ProcessWatch::ended);
    // The shell creates this file before echo fills it, so its content is checked only after the
    // script has ended. The folder file is complete by now, as pwd ran before.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(dir.filePath(QStringLiteral("argomento.txt"))); }, 10000));
    EXPECT_FALSE(watch.hasEnded());
    EXPECT_EQ(TestSupport::readFile(dir.filePath(QStringLiteral("cartella.txt"))).trimmed(),
        QFile::encodeName(dir.path()));
    TestSupport::writeFile(dir.filePath(QStringLiteral("fine")), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.hasEnded(); }, 10000));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(TestSupport::readFile(dir.filePath(QStringLiteral("argomento.txt"))), "uno due\n");

    // A process that is already gone ends the watch at once.
    ProcessWatch gone(pid);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.hasEnded(); }, 5000));
}

TEST(ProgramStart, WhatCannotBeStartedGivesNoProcess)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("testo.txt"));
    TestSupport::writeFile(text, "non eseguibile");
    // An empty name, a missing file, a file without execute permission and a folder must all give
    // 0.
    for (const QString &program :
        {QString(), dir.filePath(QStringLiteral("manca")), text, dir.path()})
        EXPECT_EQ(ProgramStart::startDetached(program), 0) << program.toStdString();
}

TEST(RunningProcesses, SeesAProgramByItsExecutableName)
{
    QTemporaryDir dir;
    // A name no other process on this machine has.
    const QString name = QStringLiteral("sonda%1").arg(QCoreApplication::applicationPid());
    // The release file is named after $0, the script's own path, because this start passes no
    // working folder. The name has at most 12 characters with a 7-digit process id, so it fits the
    // kernel's limit of 15.
    const QString exe
        = writeScript(dir.filePath(name), "while [ ! -f \"$0.fine\" ]; do sleep 0.05; done\n");
    EXPECT_FALSE(RunningProcesses::isRunning(name));
    const qint64 pid = ProgramStart::startDetached(exe);
    ASSERT_GT(pid, 0);
    // Searching in upper case shows that letter case is ignored.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return RunningProcesses::isRunning(name.toUpper()); }, 10000));
    EXPECT_TRUE(RunningProcesses::namesOf(pid).contains(name))
        << RunningProcesses::namesOf(pid).join(QLatin1Char(' ')).toStdString();
    TestSupport::writeFile(exe + QStringLiteral(".fine"), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !RunningProcesses::isRunning(name); }, 10000));
    // An ended process goes by no name.
    EXPECT_EQ(RunningProcesses::namesOf(pid), QStringList());
    EXPECT_FALSE(RunningProcesses::isRunning(QString()));
    // This process itself is not counted.
    EXPECT_FALSE(RunningProcesses::isRunning(QCoreApplication::applicationName()));
}
