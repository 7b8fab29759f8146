/*
 * Checks RecreateAlias at two levels: the fixture calls the function directly with string streams,
 * while the last test starts the built program and reads its exit code and output. Most tests
 * write kBefore to a fresh temporary folder, run the tool and then compare the file's raw bytes or
 * read it back through DbEngineConfig. The byte comparisons are what show that comments, line ends
 * and the other sections are left alone. One test also reads the file from a second thread while
 * the tool rewrites it.
 */
#include "DbEngineConfig.h"
#include "ProgramRun.h"
#include "RecreateAlias.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// The starting file of the tests. It holds what a rewrite could damage: comments before and inside
// a section, CR LF line ends, engine settings, SQLite aliases and a PostgreSQL one. The PostgreSQL
// section is last, so the text expected after adding an alias begins with its "USER=pos" line.
const QByteArray kBefore = "; configurazione del motore della trattoria\r\n"
                           "[Engine]\r\n"
                           "TablePassword=abc\r\n"
                           "\r\n"
                           "[CUVOMATEURO]\r\n"
                           "; i dati della sala\r\n"
                           "DRIVER=SQLITE\r\n"
                           "PATH=data/cuvomateuro\r\n"
                           "\r\n"
                           "[CUVOTAPEURO]\r\n"
                           "DRIVER=SQLITE\r\n"
                           "PATH=data/cuvotapeuro\r\n"
                           "\r\n"
                           "[CUVOPALMEURO]\r\n"
                           "DRIVER=POSTGRES\r\n"
                           "HOST=127.0.0.1\r\n"
                           "DATABASE=pos\r\n"
                           "USER=pos\r\n";

// Each test gets its own fixture object and so its own folder. The member order matters: ini is
// built from dir, which must be constructed first. ini can be changed, and one test points it at a
// file that does not exist.
class RecreateAliasTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ini = dir.filePath(QStringLiteral("dbengine.ini"));
    QString out, err;

    // Clears both texts first, so that after a call out and err hold the messages of that call
    // alone, even when a test runs the tool many times.
    RanvelExit run(const QStringList &arguments)
    {
        out.clear();
        err.clear();
        QTextStream o(&out), e(&err);
        return RecreateAlias(arguments, ini, o, e);
    }
};

} // namespace

// The alias is asked for in lower case while the file has it in upper case. The section must be
// found all the same and keep its header as written, or the byte comparison below fails.
TEST_F(RecreateAliasTest, ReplacesTheAliasKeepingCommentsAndOtherAliases)
{
    writeFile(ini, kBefore);
    EXPECT_EQ(run({QStringLiteral("cuvomateuro"), QStringLiteral("/srv/trattoria/dati")}),
        RanvelExit::Done);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    // The expected file is the starting one with a single PATH value exchanged, so any other
    // changed byte, such as a lost comment or a bare LF, fails the test.
    QByteArray after = kBefore;
    after.replace("PATH=data/cuvomateuro", "PATH=/srv/trattoria/dati");
    EXPECT_EQ(readFile(ini), after);
    EXPECT_EQ(DbEngineConfig(ini).alias(QStringLiteral("CUVOMATEURO")).path,
        QStringLiteral("/srv/trattoria/dati"));

    // Only the alias name: PATH empty, which is the folder of dbengine.ini.
    EXPECT_EQ(run({QStringLiteral("CUVOTAPEURO")}), RanvelExit::Done);
    // The PATH line stays in the section with nothing after the equals sign; it is not left out.
    EXPECT_TRUE(readFile(ini).contains("[CUVOTAPEURO]\r\nDRIVER=SQLITE\r\nPATH=\r\n"));
    EXPECT_EQ(
        DbEngineConfig(ini).alias(QStringLiteral("CUVOTAPEURO")).path, QDir::cleanPath(dir.path()));

    // An alias that did not exist is simply added.
    EXPECT_EQ(
        run({QStringLiteral("MAGAZZINOEURO"), QStringLiteral("C:\\Magazzino")}), RanvelExit::Done);
    // A new section goes to the end of the file after one blank line, and the Windows path keeps
    // its backslashes as typed.
    EXPECT_TRUE(readFile(ini).endsWith(
        "USER=pos\r\n\r\n[MAGAZZINOEURO]\r\nDRIVER=SQLITE\r\nPATH=C:\\Magazzino\r\n"));
}

// The output says what was done and where the alias now points; a folder that is not
// there yet is written all the same, with a warning.
TEST_F(RecreateAliasTest, SaysWhatItDidAndWarnsOfAMissingFolder)
{
    writeFile(ini, kBefore);
    // Only "fatture" is created; "manca" stays missing, so that the case using it gets the
    // warning.
    QDir(dir.path()).mkpath(QStringLiteral("fatture"));
    const QString fatture = QDir::toNativeSeparators(dir.filePath(QStringLiteral("fatture")));
    const QString manca = QDir::toNativeSeparators(dir.filePath(QStringLiteral("manca")));
    // The cases share one file and their order counts: the first adds ZARP, so the second finds it
    // there and must say "ricreato" instead of "aggiunto".
    const struct {
        QString alias, folder, said;
        bool warned;
    } cases[] = {
        // Not in dbengine.ini, not one of the system's names either: added.
        {QStringLiteral("ZARP"), QStringLiteral("fatture"),
            QStringLiteral("Alias ZARP aggiunto: PATH=fatture (%1)").arg(fatture), false},
        {QStringLiteral("ZARP"), QStringLiteral("manca"),
            QStringLiteral("Alias ZARP ricreato: PATH=manca (%1)").arg(manca), true},
        {QStringLiteral("CUVOMATEURO"), QStringLiteral("fatture"),
            QStringLiteral("Alias CUVOMATEURO ricreato: PATH=fatture (%1)").arg(fatture), false},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(run({c.alias, c.folder}), RanvelExit::Done) << err.toStdString();
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        // Only the start is compared, since the warning follows on a line of its own in the same
        // stream.
        EXPECT_TRUE(out.startsWith(c.said)) << out.toStdString();
        // The missing folder is a warning in out, not an error: the exit code is still Done and
        // err stays empty.
        EXPECT_EQ(out.contains(QStringLiteral("Attenzione: la cartella %1 non esiste").arg(manca)),
            c.warned)
            << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("RecreateAlias"))) << out.toStdString();
        QStringList lines = DbEngineConfig(ini).aliasParamLines(c.alias);
        // Sorted so that the check does not depend on the order of DRIVER and PATH within the
        // section.
        lines.sort();
        EXPECT_EQ(lines,
            (QStringList {QStringLiteral("DRIVER=SQLITE"), QStringLiteral("PATH=") + c.folder}));
        // The file keeps the relative folder as typed, but reading the alias resolves it against
        // the folder of dbengine.ini: "fatture" becomes the "fatture" folder inside dir.
        EXPECT_EQ(DbEngineConfig(ini).alias(c.alias).path, QDir::cleanPath(dir.filePath(c.folder)));
    }
}

// The tool returns Done before it writes anything for such an alias, so the whole file must be
// byte for byte the same although a folder was given.
TEST_F(RecreateAliasTest, PostgresAliasKeepsItsConnectionSettings)
{
    writeFile(ini, kBefore);
    EXPECT_EQ(
        run({QStringLiteral("CUVOPALMEURO"), QStringLiteral("/srv/palmari")}), RanvelExit::Done);
    EXPECT_EQ(readFile(ini), kBefore);
    EXPECT_TRUE(out.contains(QStringLiteral("PostgreSQL"))) << out.toStdString();
}

// The temporary alias is each station's own: a shared folder or schema given to it is
// not written, and a section that pointed it at a shared schema is set right.
TEST_F(RecreateAliasTest, TemporaryAliasStaysTheStationsOwn)
{
    // The section is appended after kBefore, so the last check can show that everything before it
    // was kept.
    writeFile(ini,
        kBefore + "\r\n[CUVOTEMPEURO]\r\nDRIVER=POSTGRES\r\nHOST=127.0.0.1\r\nSCHEMA=comune\r\n");
    EXPECT_EQ(run({QStringLiteral("CUVOTEMPEURO"), QStringLiteral("/srv/trattoria/temp")}),
        RanvelExit::Done);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("directory privata"))) << out.toStdString();
    const DbEngineConfig config(ini);
    // DRIVER is the one line left: HOST and SCHEMA are gone, and no PATH is written for the folder
    // given on the command line.
    EXPECT_EQ(config.aliasParamLines(QStringLiteral("CUVOTEMPEURO")),
        QStringList {QStringLiteral("DRIVER=SQLITE")});
    EXPECT_TRUE(config.alias(QStringLiteral("CUVOTEMPEURO")).stationOwn);
    EXPECT_FALSE(readFile(ini).contains("/srv/trattoria/temp"));
    EXPECT_TRUE(readFile(ini).startsWith(kBefore));
}

// Each case must stop before the alias is written, whether the number of arguments, the alias name
// or the folder is refused.
TEST_F(RecreateAliasTest, BadInputChangesNothing)
{
    writeFile(ini, kBefore);
    // A plain file beside dbengine.ini. Given as the relative folder "un_file" it resolves to this
    // path, which exists but is not a folder.
    writeFile(dir.filePath(QStringLiteral("un_file")), "x");
    // The folder with a line break would, if written as it is, end the PATH line and start a
    // second [CUVOTAPEURO] header. "Engine" is refused because it names the section of the engine
    // settings, and "[X]" because brackets would break the section header.
    struct Case {
        QStringList arguments;
        RanvelExit exit;
        QString inMessage;
    } cases[] = {
        {{}, RanvelExit::Usage, RanvelUsage()},
        {{QStringLiteral("CUVOMATEURO"), QStringLiteral("/a"), QStringLiteral("terzo")},
            RanvelExit::Usage, RanvelUsage()},
        {{QStringLiteral("CUVOMATEURO"), QStringLiteral("un_file")}, RanvelExit::Failed,
            QStringLiteral("non è una cartella")},
        {{QStringLiteral("CUVOMATEURO"), QStringLiteral("/a\r\n[CUVOTAPEURO]")}, RanvelExit::Failed,
            QStringLiteral("carattere di controllo")},
        {{QStringLiteral("Engine"), QStringLiteral("/a")}, RanvelExit::Failed,
            QStringLiteral("impostazioni del motore")},
        {{QStringLiteral("[X]"), QStringLiteral("/a")}, RanvelExit::Failed,
            QStringLiteral("nome alias non valido")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(run(c.arguments), c.exit) << c.arguments.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(err.contains(c.inMessage)) << err.toStdString();
        // Compared after each case, so that a write is blamed on the case that made it.
        EXPECT_EQ(readFile(ini), kBefore);
    }
    // The text is spelled out here because the other checks compare with RanvelUsage() itself and
    // would not notice a change in it.
    EXPECT_EQ(RanvelUsage(),
        QStringLiteral("Parametro: 1 = NomeAlias; 2 = directory degli archivi. [Build 354]"));

    // No dbengine.ini where it is looked for: refused, and none is made.
    ini = dir.filePath(QStringLiteral("manca/dbengine.ini"));
    // The folder "manca" does not exist either. The file is checked before the alias and the
    // folder, so these valid arguments still end in Failed.
    EXPECT_EQ(run({QStringLiteral("CUVOMATEURO"), QStringLiteral("/a")}), RanvelExit::Failed);
    EXPECT_TRUE(err.contains(QStringLiteral("non c'è dbengine.ini"))) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ini));
}

// The arguments as a technician may type them: an option is never an alias or a folder.
TEST_F(RecreateAliasTest, OptionsShowTheUsageAndChangeNothing)
{
    writeFile(ini, kBefore);
    // Help is answered in out with exit code Done only when it is the sole argument. "CUVOMATEURO
    // --help" has two, so it counts as a wrong option: usage in err and exit code Usage.
    struct Case {
        QStringList arguments;
        RanvelExit exit;
        bool usageOnOut;
    } cases[] = {
        {{QStringLiteral("--help")}, RanvelExit::Done, true},
        {{QStringLiteral("-h")}, RanvelExit::Done, true},
        {{QStringLiteral("/?")}, RanvelExit::Done, true},
        {{QStringLiteral("--version")}, RanvelExit::Usage, false},
        {{QStringLiteral("CUVOMATEURO"), QStringLiteral("--help")}, RanvelExit::Usage, false},
        {{QStringLiteral("--force"), QStringLiteral("dati")}, RanvelExit::Usage, false},
        {{QStringLiteral("CUVOMATEURO"), QStringLiteral("-x")}, RanvelExit::Usage, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(run(c.arguments), c.exit);
        // Trimmed because the tool ends the usage with a line break.
        EXPECT_EQ((c.usageOnOut ? out : err).trimmed(), RanvelUsage());
        // The usage goes to one stream only; the other must stay empty.
        EXPECT_TRUE((c.usageOnOut ? err : out).isEmpty());
        EXPECT_EQ(readFile(ini), kBefore);
    }
    // A folder that begins with a dash is given with its path.
    EXPECT_EQ(run({QStringLiteral("CUVOMATEURO"), QStringLiteral("./-dati")}), RanvelExit::Done);
    // "./-dati" does not begin with a dash, so it passes as a folder, and the cleaned path loses
    // the "./".
    EXPECT_EQ(DbEngineConfig(ini).alias(QStringLiteral("CUVOMATEURO")).path,
        QDir::cleanPath(dir.filePath(QStringLiteral("-dati"))));
}

// A thread keeps looking for the alias while the tool rewrites it again and again. A moment in
// which the section is gone or half written would be counted in missing.
TEST_F(RecreateAliasTest, AnotherProgramNeverFindsTheAliasMissing)
{
    writeFile(ini, kBefore);
    std::atomic<bool> stop = false;
    std::atomic<int> missing = 0, reads = 0;
    std::thread reader([&] {
        DbEngineConfig config(ini);
        while (!stop) {
            // The section is complete with two lines, DRIVER and PATH; any other number means that
            // it was seen half written.
            if (!config.hasAlias(QStringLiteral("CUVOMATEURO"))
                || config.aliasParamLines(QStringLiteral("CUVOMATEURO")).size() != 2)
                ++missing;
            ++reads;
        }
    });
    // Goes on until there were at least 100 writes and 100 reads. With a slow reader the writes
    // pass 100, so the two really overlap.
    for (int i = 0; i < 100 || reads < 100; ++i)
        ASSERT_EQ(run({QStringLiteral("CUVOMATEURO"), QStringLiteral("/dati/%1").arg(i)}),
            RanvelExit::Done);
    // Must be set before the join, as the reader loops until it sees it. The count is final once
    // the thread has ended.
    stop = true;
    reader.join();
    EXPECT_EQ(missing, 0);
}

// Runs the real program, so main's handling of the arguments and the exit codes 0, 1 and 2 are
// covered too. The file name is in upper case here, and the program must find and update it under
// that name.
TEST(Ranvel, ProgramWritesTheAliasOfItsFolder)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("DBENGINE.INI")), kBefore);
    TestSupport::ProgramRun ranvel;
    ASSERT_TRUE(ranvel.start(QStringLiteral(RANVEL_EXE), dir.path(),
        {QStringLiteral("CUVOMATEURO"), QStringLiteral("dati")}));
    ASSERT_TRUE(ranvel.waitForExit(30000));
    EXPECT_EQ(ranvel.process().exitCode(), 0) << ranvel.output().toStdString();
    EXPECT_TRUE(readFile(dir.filePath(QStringLiteral("DBENGINE.INI"))).contains("PATH=dati\r\n"));

    TestSupport::ProgramRun usage;
    // Separate channels let the test tell standard error, where the usage belongs here, from
    // standard output.
    usage.setChannelMode(QProcess::SeparateChannels);
    ASSERT_TRUE(usage.start(QStringLiteral(RANVEL_EXE), dir.path()));
    ASSERT_TRUE(usage.waitForExit(30000));
    // Without parameters the tool returns RanvelExit::Usage, which main passes on as 2.
    EXPECT_EQ(usage.process().exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(usage.process().readAllStandardError()).trimmed(), RanvelUsage());

    // --help answers with the usage and leaves dbengine.ini as it was.
    const QByteArray before = readFile(dir.filePath(QStringLiteral("DBENGINE.INI")));
    TestSupport::ProgramRun help;
    help.setChannelMode(QProcess::SeparateChannels);
    ASSERT_TRUE(help.start(QStringLiteral(RANVEL_EXE), dir.path(), {QStringLiteral("--help")}));
    ASSERT_TRUE(help.waitForExit(30000));
    EXPECT_EQ(help.process().exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(help.process().readAllStandardOutput()).trimmed(), RanvelUsage());
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("DBENGINE.INI"))), before);

    // A folder without the engine configuration is refused, and none is made there.
    QTemporaryDir empty;
    TestSupport::ProgramRun refused;
    refused.setChannelMode(QProcess::SeparateChannels);
    ASSERT_TRUE(refused.start(QStringLiteral(RANVEL_EXE), empty.path(),
        {QStringLiteral("CUVOMATEURO"), QStringLiteral("dati")}));
    ASSERT_TRUE(refused.waitForExit(30000));
    // 1 is RanvelExit::Failed, not the usage code: the arguments were right but the folder was
    // not.
    EXPECT_EQ(refused.process().exitCode(), 1);
    const QString why = QString::fromUtf8(refused.process().readAllStandardError());
    EXPECT_TRUE(why.contains(QStringLiteral("non c'è dbengine.ini"))) << why.toStdString();
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
}
