/*
 * Exercises the maintenance module and its window on a temporary copy of a demo venue, with real
 * files and SQLite databases. RecordingUi collects what the module says, while a fixed clock and a
 * scripted probe make backup names and open programs predictable. Most tests prepare the files,
 * run RunMaintenance and then look at the outcome, the messages and the disk. The probe tests use
 * a real bus instead, and one of them starts this same executable again in the helper role defined
 * at the end.
 */
#include "BusWindow.h"
#include "Database.h"
#include "DbEngineConfig.h"
#include "DemoVenueCopy.h"
#include "HelperProcess.h"
#include "LocalBus.h"
#include "ProgramFolder.h"
#include "TDmRifolo.h"
#include "TWnRifolo.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "UApplication.h"
#include "ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <thread>

using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// Plays both the maintenance interface and the sink for INI messages, keeping the two kinds in
// separate lists. The prefix of each entry in messages records which method was called.
class RecordingUi : public RifoloUi, public IniMessageSink {
public:
    QStringList messages; // "i: ...", "w: ...", "e: ..."
    QStringList statuses;
    QStringList iniMessages;
    // A counter rather than a flag: it returns to 0 only if every SetBusy(true) was matched, so a
    // step that leaves the busy state on is noticed.
    int busy = 0;
    void ShowInformation(const QString &t) override { messages << QStringLiteral("i: ") + t; }
    void ShowWarning(const QString &t) override { messages << QStringLiteral("w: ") + t; }
    void ShowError(const QString &t) override { messages << QStringLiteral("e: ") + t; }
    void ShowStatus(const QString &t) override { statuses << t; }
    void SetBusy(bool b) override { busy += b ? 1 : -1; }
    void showMessage(const QString &text) override { iniMessages << text; }
};

// A demo venue made once per test run, copied for each test.
class RifoloTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString venue;
    RecordingUi ui;
    const QDateTime now = QDateTime(QDate(2024, 3, 15), QTime(12, 30, 0));
    // The backup subfolder that follows from the fixed time above: 2024-03-15 12:30:00 becomes
    // 20240315123000.
    const QString stamp = QStringLiteral("Salvataggio/20240315123000/");

    void SetUp() override
    {
        // Every test works on its own copy below the temporary directory, so it may damage files
        // freely.
        venue = dir.filePath(QStringLiteral("venue"));
        TestSupport::DemoVenueCopy copy(venue);
        copy.makeProgramFolder(QStringLiteral("Rifolo"));
    }

    QString path(const QString &relative) const { return QDir(venue).filePath(relative); }
    QString engineIni() const { return path(QStringLiteral("dbengine.ini")); }
    std::unique_ptr<TDmRifolo> module()
    {
        // The same recorder is passed twice, once for each of its two interfaces.
        auto dm = std::make_unique<TDmRifolo>(venue, engineIni(), ui, ui);
        dm->setClock([this] { return now; });
        // Nothing is open unless a test says otherwise, so programs really running on the machine
        // cannot influence the result.
        dm->setProbe(
            {[](const QString &) { return false; }, [](const QString &) { return false; }});
        return dm;
    }
    void writeRifoloIni(const QByteArray &text)
    {
        writeFile(path(QStringLiteral("Rifolo.ini")), text);
    }
    QStringList errors() const
    {
        return ui.messages.filter(QRegularExpression(QStringLiteral("^e: ")));
    }

    // An index of the catalogue dropped, for the rebuild to put back.
    void dropIndex(const QString &alias, const QString &table)
    {
        Database db {TestSupport::session()};
        db.open(DbEngineConfig(engineIni()).alias(alias));
        const QString index = orderIndex(db, table);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_FALSE(index.isEmpty()) << table.toStdString();
        db.exec(QStringLiteral("DROP INDEX %1").arg(index));
        db.close();
    }
    // Looks only for the ordering index that dropIndex removes. Other indexes on the table do not
    // make it true.
    bool hasIndexes(const QString &alias, const QString &table)
    {
        Database db {TestSupport::session()};
        db.open(DbEngineConfig(engineIni()).alias(alias));
        return !orderIndex(db, table).isEmpty();
    }
    // Returns the first index whose name contains ORDINAMENTO in any case, or an empty string when
    // the table has none.
    static QString orderIndex(Database &db, const QString &table)
    {
        for (const IndexInfo &index : db.indexes(table)) {
            if (index.name.contains(QStringLiteral("ORDINAMENTO"), Qt::CaseInsensitive))
                return index.name;
        }
        return {};
    }
};

} // namespace

// Runs a table of cases through DetectRunningPrograms. Each case lists the open window titles and
// executables, and the rows expected to be filled. It then checks that maintenance refuses to
// start while the last case still counts as open.
TEST_F(RifoloTest, FindsOpenProgramsByWindowTitleOrExecutable)
{
    struct Case {
        QStringList windows, processes;
        QList<int> rows; // the rows found open
    } cases[] = {
        {{}, {}, {}},
        {{QStringLiteral("Form di login")}, {}, {0}}, // the back office at its login form
        {{QStringLiteral("menù di cuvodesk")}, {}, {0}},
        {{QStringLiteral("Cuvor Monitor")}, {}, {1}},
        {{QStringLiteral("WnSaleTouch"), QStringLiteral("Gestione comande")}, {},
            {2}}, // counted once
        {{QStringLiteral("Gestione comande")}, {}, {3}},
        {{}, {QStringLiteral("tessarino")}, {2}},
        {{}, {QStringLiteral("gorvik"), QStringLiteral("zelvar"), QStringLiteral("cuvodesk")},
            {0, 4, 5}},
    };
    auto dm = module();
    for (const Case &c : cases) {
        // The lambdas refer to the current case, so the probe has to be set again in each turn.
        // Titles are compared without regard to case, which is what lets "menù di cuvodesk" match
        // row 0.
        dm->setProbe({[&](const QString &t) { return c.windows.contains(t, Qt::CaseInsensitive); },
            [&](const QString &e) { return c.processes.contains(e); }});
        EXPECT_EQ(dm->DetectRunningPrograms(), !c.rows.isEmpty());
        // All six rows are checked, the closed ones too. That shows "tessarino" filling row 2
        // without also filling row 3, which has the same executable.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(dm->RunningList().at(i).image >= 0, c.rows.contains(i))
                << c.windows.join(QLatin1Char(',')).toStdString() << " row " << i;
        }
    }
    // The list still holds the last case, with rows 0, 4 and 5 open.
    EXPECT_EQ(dm->RunningList().at(0), (TDmRifolo::RunningRow {0, QStringLiteral("Cuvodesk")}));
    EXPECT_EQ(dm->RunningList().at(4), (TDmRifolo::RunningRow {1, QStringLiteral("Gorvik")}));

    // Something open: a warning, and nothing is touched.
    EXPECT_EQ(dm->RunMaintenance(), TDmRifolo::Outcome::ProgramsOpen);
    EXPECT_EQ(ui.messages,
        QStringList {
            QStringLiteral("w: Attenzione! non si può eseguire il Rebuild se non sono state chiuse "
                           "tutte \nle applicazioni della cuvomat")});
    // The refusal comes before the backup, so not even its folder has been created.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("data/Salvataggio"))));

    dm->setProbe({[](const QString &) { return false; }, [](const QString &) { return false; }});
    ui.messages.clear();
    dm->TestRunningPrograms();
    EXPECT_EQ(ui.messages,
        QStringList {QStringLiteral("i: Non ci sono applicazioni della cuvomat aperte")});
}

// Uses the real probe on an empty bus folder, so only the window registered here can be found.
TEST_F(RifoloTest, SystemProbeSeesWindowsOnTheBus)
{
    QTemporaryDir bus;
    LocalBus::setFolder(bus.path());
    const RunningProgramProbe probe = RunningProgramProbe::system();
    EXPECT_FALSE(probe.windowExists(QStringLiteral("Gestione comande")));
    {
        // The name given to the constructor differs from the title set next. The probe searches by
        // title alone.
        BusWindow window(QStringLiteral("TWnTouchComanda"));
        window.setTitle(QStringLiteral("Gestione comande"));
        ASSERT_TRUE(window.isRegistered());
        // Titles on the bus match without regard to case.
        EXPECT_TRUE(probe.windowExists(QStringLiteral("GESTIONE COMANDE")));
        EXPECT_FALSE(probe.windowExists(QStringLiteral("Gorvik")));
    }
    // The bus folder is shared by the whole process, so it is put back for the tests that follow.
    LocalBus::setFolder(QString());
}

// Two venues on one PC, each with its bus: a program of the other venue (a process with
// its server's window on that venue's bus) does not stop this venue's maintenance, and
// is seen by its own venue's, by its window and by its executable alike.
TEST_F(RifoloTest, SystemProbeSeesOnlyTheProgramsOfItsOwnVenue)
{
    QTemporaryDir questa;
    QTemporaryDir altra;
    ASSERT_TRUE(questa.isValid() && altra.isValid());
    // The server has to be a separate process, because the probe never counts the process it runs
    // in.
    TestSupport::HelperProcess server;
    server.setEnvironment(QStringLiteral("POS_BUS_DIR"), altra.path());
    ASSERT_TRUE(server.startRole(QStringLiteral("finestra"), {QStringLiteral("Gorvik")}));
    // Waits until the helper has registered its window. Asking the probe earlier would be a race
    // with its start.
    ASSERT_EQ(server.readLine(), QByteArray("PRONTO"));
    // The helper is this test program started again, so the executable to look for is the test's
    // own file name.
    const QString eseguibile = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const RunningProgramProbe probe = RunningProgramProbe::system();
    struct Caso {
        QString bus;
        bool visto;
    };
    // Only the bus folder changes between the two turns. The helper runs through both, so the
    // different answers come from the bus and not from the process list.
    for (const Caso &c : {Caso {questa.path(), false}, Caso {altra.path(), true}}) {
        SCOPED_TRACE(c.visto ? "the server's venue" : "another venue");
        LocalBus::setFolder(c.bus);
        EXPECT_EQ(probe.windowExists(QStringLiteral("Gorvik")), c.visto);
        EXPECT_EQ(probe.processRunning(eseguibile), c.visto);
    }
    LocalBus::setFolder(QString());
    // Any line on its input ends the helper, and the exit code shows that its event loop finished
    // normally.
    server.writeLine("fine");
    EXPECT_EQ(server.exitCode(), 0);
}

// A full run with every step on, followed by a second run that must find nothing left to repair.
TEST_F(RifoloTest, MaintenanceOfTheDemoVenue)
{
    // Only CUVOMATEURO has its lock files switched on, so the one in cuvotapeuro must survive.
    // IniNameFile makes Gorvik.ini the fourth source of a private folder.
    writeRifoloIni("[Generale]\r\nIniNameFile=Gorvik.ini\r\n[CancellaLCK]\r\nCUVOMATEURO=1\r\n");
    // Lock files: of an alias to clean, of one not to clean, of the current folder and
    // of the private folders named by the INI files (the touch program's, Privata, by its
    // Tessarino.ini).
    for (const char *f : {"data/cuvomateuro/PDOXUSRS.LCK", "data/cuvotapeuro/PDOXUSRS.LCK",
             "Paradox.lck", "PrivataGorvik/g.LCK", "Priv/c.LCK", "abs/p.LCK", "Privata/t.LCK"})
        writeFile(path(QString::fromLatin1(f)), "");
    writeFile(path(QStringLiteral("Cuvomat.ini")), "[Database]\r\nPrivateDir=\\Priv\\\r\n");
    // An absolute folder is taken under the current folder.
    writeFile(path(QStringLiteral("Cuvotap.ini")),
        QByteArray("[Generale]\r\nPrivateDir=") + QFile::encodeName(path(QStringLiteral("abs")))
            + "\r\n");
    // Read before the run, to be compared later with the copy inside the archive.
    const QByteArray mainDb = readFile(path(QStringLiteral("data/cuvomateuro/CUVOMATEURO.sqlite")));
    ASSERT_FALSE(mainDb.isEmpty());

    // Sample tables: a main database with one table of its own and a text file; a
    // journal left by the replaced database must not survive it.
    {
        QDir().mkpath(path(QStringLiteral("Campione")));
        Database sample {TestSupport::session()};
        AliasParams p;
        p.name = QStringLiteral("CUVOMATEURO");
        p.path = path(QStringLiteral("Campione"));
        p.fileName = QStringLiteral("CUVOMATEURO.sqlite");
        sample.open(p);
        sample.exec(QStringLiteral("CREATE TABLE CAMPIONE_PROVA (ID INTEGER)"));
        sample.exec(QStringLiteral("INSERT INTO CAMPIONE_PROVA VALUES (7)"));
        // Closed before the run, so that the sample file is complete on disk when it is copied.
        sample.close();
    }
    writeFile(path(QStringLiteral("Campione/leggimi.txt")), "tabelle campione");
    // The sample folder has no such file, so after the copy this one counts as stale.
    writeFile(path(QStringLiteral("data/cuvomateuro/CUVOMATEURO.sqlite-wal")), "vecchio giornale");
    // Dropped in another database than the main one, which the sample replaces as a whole. A
    // repair seen there can only come from the rebuild.
    dropIndex(QStringLiteral("CUVOTAPEURO"), QStringLiteral("A_ELEMENTI"));

    auto dm = module();
    EXPECT_EQ(dm->RunMaintenance(), TDmRifolo::Outcome::Done);
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.busy, 0);
    // The status texts double as a record of the order of the steps.
    EXPECT_EQ(ui.statuses,
        (QStringList {QStringLiteral("Salvataggio dati in corso ..."),
            QStringLiteral("Copia da tabelle campione in corso ..."),
            QStringLiteral("Cancellazione files *.LCK in corso ..."),
            QStringLiteral("Ricostruzione delle tabelle in corso ...")}));

    // Every alias folder archived into one stamped subfolder of their common parent.
    const QString backup = path(QStringLiteral("data/")) + stamp;
    for (const QString &alias : TDmRifolo::BackupAliases())
        EXPECT_TRUE(QFileInfo::exists(backup + alias.toLower() + QStringLiteral(".zip")))
            << alias.toStdString();
    // The archive holds the database as it was before the sample replaced it, which proves that
    // the backup ran first.
    EXPECT_EQ(ZipArchive::readEntry(
                  backup + QStringLiteral("cuvomateuro.zip"), QStringLiteral("CUVOMATEURO.sqlite")),
        mainDb);
    ASSERT_GE(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages.at(0),
        QStringLiteral(
            "i: Tabelle archiviate correttamente nella cartella %1 nel percorso: \"%2\".")
            .arg(stamp, QDir::cleanPath(path(QStringLiteral("data"))) + QLatin1Char('/')));

    // The sample replaced the main database and its old journal is gone.
    EXPECT_EQ(readFile(path(QStringLiteral("data/cuvomateuro/leggimi.txt"))), "tabelle campione");
    EXPECT_FALSE(
        QFileInfo::exists(path(QStringLiteral("data/cuvomateuro/CUVOMATEURO.sqlite-wal"))));

    // Lock files.
    const QSet<QString> kept {
        QStringLiteral("data/cuvotapeuro/PDOXUSRS.LCK"), QStringLiteral("abs/p.LCK")};
    // Two files stay: the one of the alias that is not switched on, and the one in abs. The
    // latter's setting is an absolute path, which is looked up again below the venue and does not
    // exist there.
    for (const char *f : {"data/cuvomateuro/PDOXUSRS.LCK", "data/cuvotapeuro/PDOXUSRS.LCK",
             "Paradox.lck", "PrivataGorvik/g.LCK", "Priv/c.LCK", "abs/p.LCK", "Privata/t.LCK"})
        EXPECT_EQ(
            QFileInfo::exists(path(QString::fromLatin1(f))), kept.contains(QString::fromLatin1(f)))
            << f;

    // The rebuild: the sample's database got the catalogue's tables, its own rows
    // kept; the dropped index is back.
    ASSERT_EQ(ui.messages.size(), 2) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.messages.at(1).startsWith(
        QStringLiteral("i: Ricostruzione delle tabelle completata.\nCorrezioni:\n")));
    // The sample database had a single table of its own, so the catalogue's tables had to be
    // created in it.
    EXPECT_TRUE(
        ui.messages.at(1).contains(QStringLiteral("CUVOMATEURO - Tab_arti: tabella creata")))
        << ui.messages.at(1).toStdString();
    EXPECT_TRUE(ui.messages.at(1).contains(QStringLiteral("CUVOTAPEURO - A_ELEMENTI: indice")));
    EXPECT_TRUE(hasIndexes(QStringLiteral("CUVOTAPEURO"), QStringLiteral("A_ELEMENTI")));
    Database db {TestSupport::session()};
    db.open(DbEngineConfig(engineIni()).alias(QStringLiteral("CUVOMATEURO")));
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID FROM CAMPIONE_PROVA"));
    ASSERT_TRUE(q.next());
    // The row written into the sample is still there: the rebuild added tables and left existing
    // data alone.
    EXPECT_EQ(q.value(QStringLiteral("ID")).toInt(), 7);
    EXPECT_TRUE(db.hasTable(QStringLiteral("TAB_ARTI")));

    // A second run without the sample copy finds nothing to correct.
    writeRifoloIni("[Generale]\r\nCopiaCampione=0\r\n");
    ui.messages.clear();
    // One second later gives the second backup a subfolder of its own, ending in 123001.
    dm->setClock([this] { return now.addSecs(1); });
    EXPECT_EQ(dm->RunMaintenance(), TDmRifolo::Outcome::Done);
    // Entry 0 is the message of the backup. value() returns an empty string if there is no entry
    // 1, so the test fails rather than stopping the program.
    EXPECT_EQ(ui.messages.value(1).toStdString(),
        "i: Ricostruzione delle tabelle completata.\nNessuna tabella da correggere.");
}

// Checks that the fallback works for a single alias while the others are still archived.
TEST_F(RifoloTest, ZipFailureFallsBackToAPlainCopy)
{
    writeRifoloIni("[Generale]\r\nCopiaCampione=0\r\nEseguiPdxrbld=0\r\n");
    // Where the archive should go there is a folder: the archive cannot be written.
    QDir().mkpath(path(QStringLiteral("data/")) + stamp + QStringLiteral("cuvomateuro.zip"));
    auto dm = module();
    EXPECT_EQ(dm->RunMaintenance(), TDmRifolo::Outcome::Done);
    const QString backup = path(QStringLiteral("data/")) + stamp;
    // The copy goes into a folder named after the alias's folder, without ".zip", so it does not
    // collide with the obstacle placed above.
    EXPECT_EQ(readFile(backup + QStringLiteral("cuvomateuro/CUVOMATEURO.sqlite")),
        readFile(path(QStringLiteral("data/cuvomateuro/CUVOMATEURO.sqlite"))));
    EXPECT_TRUE(QFileInfo::exists(backup + QStringLiteral("cuvotapeuro.zip")));
    // A fallback that succeeds is not mentioned to the operator. The usual message about the
    // archived tables is the only one.
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(
        ui.messages.value(0).startsWith(QStringLiteral("i: Tabelle archiviate correttamente")));
    EXPECT_TRUE(ui.iniMessages.isEmpty());
}

// The notice about a missing INI belongs to the module object: two runs of one object give one
// message, and a new object gives another.
TEST_F(RifoloTest, MissingOwnIniIsToldOncePerRunOfTheModule)
{
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Rifolo.ini"))));
    // The backup cannot be written: each maintenance stops at its first step.
    writeFile(path(QStringLiteral("data/Salvataggio")), "un file, non una cartella");
    auto dm = module();
    // The settings are read before the backup, so the notice is given even though the run stops at
    // its first step.
    EXPECT_EQ(dm->RunMaintenance(), TDmRifolo::Outcome::Stopped);
    EXPECT_EQ(dm->RunMaintenance(), TDmRifolo::Outcome::Stopped);
    EXPECT_EQ(ui.iniMessages.size(), 1);

    // A new run locates its INI afresh, and tells again.
    dm = module();
    EXPECT_EQ(dm->RunMaintenance(), TDmRifolo::Outcome::Stopped);
    EXPECT_EQ(ui.iniMessages.size(), 2);

    // The file written now by hand is read at the next run: no backup, no message.
    writeRifoloIni("[Generale]\r\nSalvataggioDati=0\r\nCopiaCampione=0\r\nEseguiPdxrbld=0\r\n");
    dm = module();
    EXPECT_EQ(dm->RunMaintenance(), TDmRifolo::Outcome::Done);
    EXPECT_EQ(ui.iniMessages.size(), 2);
}

// Places one trace for each later step (a sample, a lock file, a dropped index) and checks that
// all of them are untouched after the backup fails.
TEST_F(RifoloTest, BackupFolderThatCannotBeWrittenStopsTheRun)
{
    // No Rifolo.ini: said once, and every step is on by default.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Rifolo.ini"))));
    // A plain file where the backup folder should be makes both the archive and the fallback copy
    // fail.
    writeFile(path(QStringLiteral("data/Salvataggio")), "un file, non una cartella");
    writeFile(path(QStringLiteral("Campione/CUVOMATEURO.sqlite")), "campione");
    writeFile(path(QStringLiteral("Paradox.lck")), "");
    dropIndex(QStringLiteral("CUVOTAPEURO"), QStringLiteral("A_ELEMENTI"));
    const QByteArray mainDb = readFile(path(QStringLiteral("data/cuvomateuro/CUVOMATEURO.sqlite")));

    auto dm = module();
    EXPECT_EQ(dm->RunMaintenance(), TDmRifolo::Outcome::Stopped);
    EXPECT_EQ(ui.iniMessages.size(), 1);
    EXPECT_TRUE(ui.iniMessages.value(0).contains(QStringLiteral("RIFOLO.INI")));
    ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        ui.messages.at(0).startsWith(QStringLiteral("e: Errore nella copia dei files\n\n")));
    EXPECT_TRUE(ui.messages.at(0).contains(QStringLiteral("manutenzione è stata interrotta")));
    // Nothing overwritten, cleaned or rebuilt.
    EXPECT_EQ(readFile(path(QStringLiteral("data/cuvomateuro/CUVOMATEURO.sqlite"))), mainDb);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Paradox.lck"))));
    // The index is still missing, so the rebuild did not run.
    EXPECT_FALSE(hasIndexes(QStringLiteral("CUVOTAPEURO"), QStringLiteral("A_ELEMENTI")));
    // The step left early through its return, and the busy state was still switched off.
    EXPECT_EQ(ui.busy, 0);
}

// Contrasts two failures of the same step: a file that cannot be copied is reported and the run
// goes on, while a missing main alias ends it.
TEST_F(RifoloTest, SampleCopyFailureIsReportedAndAMissingMainAliasStopsTheRun)
{
    writeRifoloIni("[Generale]\r\nSalvataggioDati=0\r\nEseguiPdxrbld=0\r\n");
    writeFile(path(QStringLiteral("Campione/a.txt")), "a");
    writeFile(path(QStringLiteral("Campione/b.txt")), "b");
    // b.txt cannot replace a folder of that name.
    QDir().mkpath(path(QStringLiteral("data/cuvomateuro/b.txt")));
    writeFile(path(QStringLiteral("Paradox.lck")), "");
    auto dm = module();
    // Done in spite of the error, and the lock file checked below shows that the following step
    // ran.
    EXPECT_EQ(dm->RunMaintenance(), TDmRifolo::Outcome::Done);
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().at(0).startsWith(
        QStringLiteral("e: Errore nella copia dei files\n\nTabelle campione non copiate in ")));
    EXPECT_TRUE(errors().at(0).contains(QStringLiteral("b.txt: "))) << errors().at(0).toStdString();
    // The file beside the failing one was copied all the same.
    EXPECT_EQ(readFile(path(QStringLiteral("data/cuvomateuro/a.txt"))), "a");
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Paradox.lck"))));

    ui.messages.clear();
    // Without its alias the main database cannot be looked up, and the exception carries the
    // alias's name into the message.
    DbEngineConfig(engineIni()).removeAlias(QStringLiteral("CUVOMATEURO"));
    writeFile(path(QStringLiteral("Paradox.lck")), "");
    EXPECT_EQ(dm->RunMaintenance(), TDmRifolo::Outcome::Stopped);
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().at(0).contains(QStringLiteral("CUVOMATEURO")))
        << errors().at(0).toStdString();
    // The lock files come after the sample copy, so this one is still there when that step throws.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Paradox.lck"))));
}

// "?" on a venue without the help file says so rather than doing nothing.
TEST_F(RifoloTest, HelpWithoutItsFileSaysWhy)
{
    TWnRifolo window(venue, engineIni(), ui);
    window.show();
    QPushButton *aiuto = nullptr;
    // The help button has no accessor, so it is found by its caption.
    for (QPushButton *p : window.findChildren<QPushButton *>())
        if (p->text() == QStringLiteral("&?"))
            aiuto = p;
    ASSERT_NE(aiuto, nullptr);
    // Counted before the click, so the test depends only on the message that the click adds.
    const qsizetype before = window.shownMessages().size();
    aiuto->click();
    ASSERT_EQ(window.shownMessages().size(), before + 1);
    EXPECT_TRUE(window.shownMessages().last().contains(QStringLiteral("Rifolo.hlp")))
        << window.shownMessages().last().toStdString();
}

// Follows one window through four clicks: a test and a run with Gorvik open, then the same two
// with it closed.
TEST_F(RifoloTest, WindowShowsOpenProgramsAndClosesAfterTheRun)
{
    // With the three optional steps off, the last run only deletes lock files and ends at once.
    writeRifoloIni("[Generale]\r\nSalvataggioDati=0\r\nCopiaCampione=0\r\nEseguiPdxrbld=0\r\n");
    TWnRifolo window(venue, engineIni(), ui);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Rifolo - Numero build 50, data 14/02/2007"));
    EXPECT_EQ(window.DGAttivi()->rowCount(), 6);
    EXPECT_EQ(window.DGAttivi()->columnCount(), 2);
    EXPECT_EQ(window.DGAttivi()->columnWidth(1), 291);
    // Captured by reference in the probe, so changing it later closes the program without setting
    // a new probe.
    bool gorvik = true;
    window.dm().setProbe({[](const QString &) { return false; },
        [&](const QString &e) { return gorvik && e == QStringLiteral("gorvik"); }});
    window.show();
    window.BtnTest()->click();
    EXPECT_EQ(window.DGAttivi()->item(4, 1)->text(), QStringLiteral("Gorvik"));
    EXPECT_TRUE(window.DGAttivi()->item(0, 1)->text().isEmpty());
    window.BtnRifolo()->click();
    // The run was refused, and the window must stay for another try.
    EXPECT_TRUE(window.isVisible());
    // Gorvik closed: the list no longer shows it by the time "none open" is said (the
    // window's message goes to the log on this screen: the list is read there).
    gorvik = false;
    // Static because a Qt message handler is a plain function pointer: its lambda cannot capture
    // anything from the test.
    static QTableWidget *grid = nullptr;
    static QStringList listAtMessage;
    grid = window.DGAttivi();
    listAtMessage.clear();
    // The handler runs while the message is being given out, so it copies the list exactly as the
    // operator would see it at that moment.
    const QtMessageHandler before
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
              if (grid && m.contains(QStringLiteral("Non ci sono applicazioni")))
                  for (int r = 0; r < grid->rowCount(); ++r)
                      listAtMessage << grid->item(r, 1)->text();
          });
    window.BtnTest()->click();
    // The previous handler is put back before the checks, so later output no longer passes through
    // the lambda.
    qInstallMessageHandler(before);
    grid = nullptr;
    EXPECT_TRUE(window.DGAttivi()->item(4, 1)->text().isEmpty());
    EXPECT_EQ(window.shownMessages().value(window.shownMessages().size() - 1),
        QStringLiteral("Non ci sono applicazioni della cuvomat aperte"));
    // Six empty names: the list had already been cleared when the message appeared.
    EXPECT_EQ(listAtMessage, QStringList(6, QString()));
    window.BtnRifolo()->click();
    // With nothing open the run reaches Done, which closes the window.
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.DGAttivi()->item(4, 1)->text().isEmpty());
}

// A program's window on the bus of $POS_BUS_DIR with the title of the first argument;
// "PRONTO" once registered, ends with a line on its input.
POS_HELPER_ROLE(finestra)
{
    BusWindow window(QStringLiteral("TWnMonitor"));
    window.setTitle(arguments.value(0));
    // The parent waits for this line, so it is written only after the attempt to register.
    TestSupport::say(window.isRegistered() ? "PRONTO" : "ERROR finestra non registrata");
    QCoreApplication &app = *QCoreApplication::instance();
    // Reading the input blocks, so it has a thread of its own while the event loop keeps running
    // for the window. getline also returns when the input is closed, so the helper does not
    // outlive a parent that has gone.
    std::thread lettore([&app] {
        std::string line;
        std::getline(std::cin, line);
        // Queued, so that quit() is carried out in the main thread by its event loop.
        QMetaObject::invokeMethod(
            &app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    });
    const int code = QCoreApplication::exec();
    // A std::thread destroyed while still joinable terminates the program, so the reader is joined
    // before returning.
    lettore.join();
    return code;
}
