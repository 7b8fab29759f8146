/*
 * Runs the launcher against a temporary station folder whose programs are shell scripts. The
 * scripts append to log.txt, which shows what really ran and in which order, while RecordingUi
 * keeps what the launcher reported. Scripts that are waited for block until the test writes their
 * release file, so a test can look at the state in between. The later tests do the same with the
 * real window and with the built program.
 */
#include "ProgramRun.h"
#include "TCuvostart.h"
#include "TInstallLabel.h"
#include "TWnCuvostart.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// Stands in for the window and never blocks on a message. A started program is kept as "attesa N"
// when it is waited for and as "avvio N" when not, its end as "fine N", where N is the line's
// index in the list from 0.
class RecordingUi : public CuvostartUi {
public:
    QStringList errors;
    QStringList texts;
    QStringList events;
    void ShowError(const QString &text) override { errors << text; }
    void ShowProgramTexts(const QStringList &t) override { texts = t; }
    void ProgramStarted(int line, bool waiting) override
    {
        events << QStringLiteral("%1%2").arg(waiting ? "attesa " : "avvio ").arg(line);
    }
    void ProgramDone(int line) override { events << QStringLiteral("fine %1").arg(line); }
};

// A station folder with small scripts that write what they do to log.txt; a script
// that is waited for goes on only when its "via-NAME" file appears.
class CuvostartTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    RecordingUi ui;

    QString folder() const { return dir.path(); }
    QString path(const QString &name) const { return dir.filePath(name); }

    // The script first changes to its own folder, so log.txt and the release files are found there
    // whatever working directory it is started with.
    void script(const QString &name, const QByteArray &body)
    {
        const QString p = path(name);
        writeFile(p, "#!/bin/sh\ncd \"$(dirname \"$0\")\"\n" + body);
        // A new file is not executable by itself, and a program without that right is not
        // resolved.
        QFile::setPermissions(p, QFile::permissions(p) | QFile::ExeOwner);
    }
    // Logs NAME-inizio with its arguments, polls for via-NAME and then logs NAME-fine. Without
    // arguments the first line is exactly "attesa-inizio", which matters because logHas compares
    // whole lines.
    void waitingScript(const QString &name)
    {
        const QByteArray n = name.toUtf8();
        script(name,
            "echo " + n + "-inizio \"$@\" >> log.txt\nwhile [ ! -f via-" + n
                + " ]; do sleep 0.05; done\necho " + n + "-fine >> log.txt\n");
    }
    void quickScript(const QString &name)
    {
        script(name, "echo " + name.toUtf8() + " \"$@\" >> log.txt\n");
    }
    // May be called before the script runs: it then finds the file at its first check and does not
    // wait.
    void release(const QString &name) { writeFile(path(QStringLiteral("via-") + name), ""); }
    QStringList log() const
    {
        return QString::fromUtf8(readFile(path(QStringLiteral("log.txt"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool logHas(const QString &line) const { return log().contains(line); }
    // qWaitFor keeps the event loop running while it polls, so the launcher can go on to its next
    // program in the meantime.
    bool waitForLog(const QString &line) const
    {
        return QTest::qWaitFor([&] { return logHas(line); }, 20000);
    }

    void writeStation()
    {
        waitingScript(QStringLiteral("attesa"));
        quickScript(QStringLiteral("rapido"));
        quickScript(QStringLiteral("senzapuntoevirgola"));
        waitingScript(QStringLiteral("ultimo"));
        writeFile(path(QStringLiteral("Programmi.txt")),
            "./attesa;1,Si attende\r\n"
            "rapido;0,Senza attesa\r\n"
            "manca;0,Programma mancante\r\n"
            "senzapuntoevirgola\r\n"
            "\r\n"
            "ultimo;,Flag mancante\r\n");
    }
};

} // namespace

// Goes through the whole list after a clean shutdown (Apertura=0) and checks that a line marked 1
// holds back the ones after it.
TEST_F(CuvostartTest, StartsTheListWaitingForThoseMarkedSo)
{
    writeStation();
    writeFile(path(QStringLiteral("Cuvomat.ini")), "[Database]\r\nApertura=0\r\n");
    waitingScript(QStringLiteral("rifolo"));
    TCuvostart launcher(folder(), ui);
    launcher.Start();

    ASSERT_TRUE(waitForLog(QStringLiteral("attesa-inizio")));
    // Each line has its text, also those that start nothing: without a "," the whole line is
    // shown, and the empty line stays as an empty text so that indexes match the file.
    EXPECT_EQ(ui.texts,
        (QStringList {QStringLiteral("Si attende"), QStringLiteral("Senza attesa"),
            QStringLiteral("Programma mancante"), QStringLiteral("senzapuntoevirgola"), QString(),
            QStringLiteral("Flag mancante")}));
    // The first script is still blocked, so no later program may have been reported or logged.
    EXPECT_EQ(ui.events, QStringList {QStringLiteral("attesa 0")});
    EXPECT_EQ(log(), QStringList {QStringLiteral("attesa-inizio")});

    release(QStringLiteral("attesa"));
    ASSERT_TRUE(waitForLog(QStringLiteral("ultimo-inizio")));
    // Needs its own wait: the launcher does not wait for rapido, so its log line may come after
    // that of ultimo.
    EXPECT_TRUE(waitForLog(QStringLiteral("rapido")));
    EXPECT_FALSE(launcher.isFinished());
    EXPECT_LT(
        log().indexOf(QStringLiteral("attesa-fine")), log().indexOf(QStringLiteral("rapido")));

    release(QStringLiteral("ultimo"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return launcher.isFinished(); }, 20000));
    EXPECT_EQ(ui.events,
        (QStringList {QStringLiteral("attesa 0"), QStringLiteral("fine 0"),
            QStringLiteral("avvio 1"), QStringLiteral("fine 1"), QStringLiteral("attesa 5"),
            QStringLiteral("fine 5")}));
    // Neither the line without ";" nor the maintenance after a clean shutdown ran.
    EXPECT_FALSE(logHas(QStringLiteral("senzapuntoevirgola")));
    EXPECT_FALSE(logHas(QStringLiteral("rifolo-inizio")));
    EXPECT_TRUE(ui.errors.isEmpty());

    // Once per run.
    launcher.Start();
    // Gives anything a second Start might have queued the chance to run before the log is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(log().count(QStringLiteral("attesa-inizio")), 1);
}

// With Apertura=1 the maintenance script must run before the list, and the flag must already be 0
// in the file when it does.
TEST_F(CuvostartTest, UncleanShutdownRunsTheMaintenanceFirstWithTheFlagCleared)
{
    writeStation();
    writeFile(path(QStringLiteral("Cuvomat.ini")),
        "; stazione 1\r\n[Database]\r\nApertura=1\r\nDBName=ZARP\r\n");
    // Copies the flag's line into the log as the script itself sees it, then blocks so that the
    // test can check that the list has not begun.
    script(QStringLiteral("rifolo"),
        "echo rifolo-inizio \"$@\" >> log.txt\ngrep -i apertura Cuvomat.ini >> log.txt\n"
        "while [ ! -f via-rifolo ]; do sleep 0.05; done\n");
    TCuvostart launcher(folder(), ui);
    launcher.Start();

    // The maintenance program gets the folder with --dir even though setPassFolder was not called.
    ASSERT_TRUE(waitForLog(QStringLiteral("rifolo-inizio --dir ") + QDir(folder()).absolutePath()));
    EXPECT_EQ(ui.errors, QStringList {TCuvostart::UncleanShutdownMessage()});
    EXPECT_TRUE(ui.errors.value(0).startsWith(
        QStringLiteral("E' stata effettuata una chiusura dei programmi in modo errato.\nSto "
                       "facendo partire l'Rifolo.")));
    // The script logs its start before the grep, so the second line may still be missing at this
    // point.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log().size() >= 2; }, 10000));
    // The INI has CR LF and the log is split at LF only, so trimmed() removes the CR left at the
    // end.
    EXPECT_EQ(log().value(1).trimmed(), QStringLiteral("Apertura=0"));
    EXPECT_TRUE(ui.texts.isEmpty()); // nothing listed or started yet

    release(QStringLiteral("rifolo"));
    ASSERT_TRUE(waitForLog(QStringLiteral("attesa-inizio")));
    // Only the flag's value has changed: the comment, the other key and the line ends are as
    // before.
    EXPECT_EQ(readFile(path(QStringLiteral("Cuvomat.ini"))),
        "; stazione 1\r\n[Database]\r\nApertura=0\r\nDBName=ZARP\r\n");
    release(QStringLiteral("attesa"));
    release(QStringLiteral("ultimo"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return launcher.isFinished(); }, 20000));
}

TEST_F(CuvostartTest, MissingFilesAndMissingMaintenanceProgram)
{
    // No Cuvomat.ini: no maintenance and no file created; no Programmi.txt: the message.
    TCuvostart launcher(folder(), ui);
    launcher.Start();
    // With nothing to start, the launcher is finished by the time Start returns, so no waiting is
    // needed.
    EXPECT_TRUE(launcher.isFinished());
    EXPECT_EQ(ui.errors,
        QStringList {QStringLiteral("File di configurazione \"%1\" non trovato.")
                         .arg(QDir::toNativeSeparators(path(QStringLiteral("Programmi.txt"))))});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Cuvomat.ini"))));

    // Flag set and no maintenance program anywhere: the list still starts.
    RecordingUi ui2;
    writeFile(path(QStringLiteral("Cuvomat.ini")), "[Database]\r\nApertura=1\r\n");
    quickScript(QStringLiteral("rapido"));
    writeFile(path(QStringLiteral("Programmi.txt")), "rapido;1,R\n");
    TCuvostart second(folder(), ui2);
    // Names a folder that does not exist, so that no maintenance program can be found in the
    // launcher's own folder.
    second.setOwnFolder(path(QStringLiteral("vuota")));
    EXPECT_TRUE(second.MaintenanceProgram().isEmpty());
    second.Start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.isFinished(); }, 20000));
    // No wait here: the line is marked 1, so being finished means that the script has ended and
    // its log line is written.
    EXPECT_TRUE(logHas(QStringLiteral("rapido")));
    EXPECT_EQ(ui2.errors, QStringList {TCuvostart::UncleanShutdownMessage()});
}

// Checks where a program name is looked for (the current folder, the launcher's own folder, the
// search path) and which programs are handed --dir.
TEST_F(CuvostartTest, ResolvesProgramsAndHandsTheFolderToTheSuitesPrograms)
{
    quickScript(QStringLiteral("Gorvik"));
    QDir().mkpath(path(QStringLiteral("bin")));
    quickScript(QStringLiteral("bin/zelvar"));
    quickScript(QStringLiteral("bin/altro"));
    writeFile(path(QStringLiteral("testo.txt")), "non eseguibile");
    TCuvostart launcher(folder(), ui);
    launcher.setOwnFolder(path(QStringLiteral("bin")));
    // Letter case is ignored, and the result has the spelling of the file on disk.
    EXPECT_EQ(launcher.ResolveProgram(QStringLiteral("gorvik")), path(QStringLiteral("Gorvik")));
    // Backslashes count as folder separators, so lists written for Windows work; the leading "./"
    // stays in the result.
    EXPECT_EQ(
        launcher.ResolveProgram(QStringLiteral(".\\GORVIK")), path(QStringLiteral("./Gorvik")));
    // Not in the current folder, so it is found in the own folder, set to bin above.
    EXPECT_EQ(
        launcher.ResolveProgram(QStringLiteral("zelvar")), path(QStringLiteral("bin/zelvar")));
    EXPECT_EQ(
        launcher.ResolveProgram(QStringLiteral("bin\\altro")), path(QStringLiteral("bin/altro")));
    EXPECT_EQ(launcher.ResolveProgram(path(QStringLiteral("bin/altro"))),
        path(QStringLiteral("bin/altro")));
    EXPECT_EQ(launcher.ResolveProgram(QStringLiteral("sh")),
        QStandardPaths::findExecutable(QStringLiteral("sh")));
    // Nothing is found for an empty name, a file without the right to execute, a folder, or a
    // missing file. In "sub/zelvar" the folder part counts: zelvar in the own folder is not taken
    // instead.
    for (const QString &none : {QString(), QStringLiteral("testo.txt"), QStringLiteral("bin"),
             QStringLiteral("sub/zelvar"), QStringLiteral("manca")})
        EXPECT_TRUE(launcher.ResolveProgram(none).isEmpty()) << none.toStdString();

    EXPECT_TRUE(launcher.ProgramArguments(path(QStringLiteral("Gorvik"))).isEmpty());
    launcher.setPassFolder(true);
    EXPECT_EQ(launcher.ProgramArguments(path(QStringLiteral("Gorvik"))),
        (QStringList {QStringLiteral("--dir"), launcher.currentFolder()}));
    // Even with the folder passed on, this program gets no arguments: the answer depends on the
    // program, not on the setting alone.
    EXPECT_TRUE(launcher.ProgramArguments(path(QStringLiteral("bin/altro"))).isEmpty());
}

// The same run through the real window: showing it starts the list, the rows follow the programs,
// and the end of the list closes it.
TEST_F(CuvostartTest, WindowListsTheProgramsAndClosesAtTheEnd)
{
    waitingScript(QStringLiteral("attesa"));
    quickScript(QStringLiteral("rapido"));
    writeFile(path(QStringLiteral("Programmi.txt")), "attesa;1,Cucina\nrapido;0,Bar\n");
    TWnCuvostart window(folder());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Cuvostart - Numero build 47, data 20/07/2006"));
    EXPECT_EQ(window.size(), QSize(378, 321));
    window.show();
    ASSERT_TRUE(waitForLog(QStringLiteral("attesa-inizio")));
    EXPECT_EQ(window.iLPassaggi()->lines(),
        (QStringList {QStringLiteral("Cucina"), QStringLiteral("Bar")}));
    // The second row must stay Pending while the first script is blocked.
    EXPECT_EQ(window.iLPassaggi()->image(0), TInstallLabel::Image::Running);
    EXPECT_EQ(window.iLPassaggi()->image(1), TInstallLabel::Image::Pending);
    // Shown again (after a message box, say): nothing starts twice.
    window.hide();
    window.show();
    release(QStringLiteral("attesa"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 20000));
    // The window closes without waiting for rapido to end, so its log line may come later.
    EXPECT_TRUE(waitForLog(QStringLiteral("rapido")));
    EXPECT_EQ(window.iLPassaggi()->image(1), TInstallLabel::Image::Done);
    EXPECT_EQ(log().count(QStringLiteral("attesa-inizio")), 1);
}

// Runs the built executable. Its exit without outside help shows that closing the window ends the
// event loop, and the --dir in the log shows that main passed on the folder it was given.
TEST_F(CuvostartTest, ProgramStartsTheStationOfItsFolderAndEnds)
{
    quickScript(QStringLiteral("gorvik"));
    writeFile(path(QStringLiteral("Programmi.txt")), "gorvik;0,Server palmari\n");
    TestSupport::ProgramRun cuvostart;
    ASSERT_TRUE(cuvostart.start(QStringLiteral(CUVOSTART_EXE), folder()));
    ASSERT_TRUE(cuvostart.waitForExit(30000));
    EXPECT_EQ(cuvostart.process().exitCode(), 0);
    // gorvik is marked 0, so the launcher may have exited before the script writes its line.
    EXPECT_TRUE(waitForLog(QStringLiteral("gorvik --dir ") + QDir(folder()).absolutePath()));
}
