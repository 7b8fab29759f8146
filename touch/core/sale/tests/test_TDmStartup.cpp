/*
 * Runs the whole start-up against a demo venue, with ScriptedStartupUi in place of the windows.
 * Each test first changes the venue's INI files, then builds a TDmStartup and calls RunStartup,
 * and finally compares two records: steps(), kept by the start-up, and calls, kept by the scripted
 * windows. The mainForm callback runs inside RunStartup and lets a test look at the state while
 * the main form would be open. The session is shared by the tests, and each new SaleTestVenue
 * points it at its own folder.
 */
#include "Database.h"
#include "DbEngineConfig.h"
#include "MessageLogSink.h"
#include "ModalDriver.h"
#include "SaleTestVenue.h"
#include "Session.h"
#include "TDmDatabase.h"
#include "TDmStartup.h"
#include "TdmGiacenza.h"
#include "TempAliases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using touch::TDmStartup;

TEST(TDmStartup, RunsItsStepsInOrderOnTheDemoVenue)
{
    SaleTestVenue venue;
    ScriptedStartupUi ui;
    TDmStartup startup(TestSupport::session(), venue.ini(), ui);
    // These checks run only if the main form is reached; the "main form" entry expected in calls
    // below proves that it was.
    ui.mainForm = [&] {
        EXPECT_NE(ui.messageLog, nullptr);
        EXPECT_EQ(ui.mainFormDatabases, startup.database());
    };
    ASSERT_TRUE(startup.RunStartup());
    EXPECT_EQ(startup.steps(),
        QStringList({"IniCuvodesk", "CheckReteDisponibile", "TablePassword", "PrivateDir",
            "Open CUVOTAPEURO", "Open CUVOMATEURO", "Open CUVOTEMPEURO", "Open CUVOPROVAEURO",
            "Splash", "ExceptionHandler", "IniCheck", "MainForm"}));
    // "idle" comes after "main form" because the busy cursor is given back only when RunStartup
    // ends, not when the form opens.
    EXPECT_EQ(ui.calls,
        QStringList({"busy", "splash", "exception handler", "close splash", "main form", "idle"}));
    EXPECT_EQ(startup.tablePassword(), "Vob3");
    EXPECT_EQ(ui.mainFormCipherKey, "Vob3LIRA");
    // [Generale] PrivateDir=Privata of the demo, below the program folder.
    EXPECT_EQ(QDir(TestSupport::session().privateDir()).canonicalPath(),
        QDir(venue.file("Privata")).canonicalPath());
    EXPECT_TRUE(startup.database()->DbCuvo()->isOpen());
    EXPECT_EQ(startup.database()->database("cuvoro"), startup.database()->DbCuvo());
    // The stock module exists only when GestioneGiacenza asks for it, which this test leaves as
    // the demo has it.
    EXPECT_EQ(startup.giacenza(), nullptr);
    // The work tables are the station's own, in its private directory, whatever the
    // venue's dbengine.ini says of the temporary alias.
    EXPECT_EQ(QDir(QFileInfo(startup.database()->DbCuvoTemp()->filePath()).absolutePath())
                  .canonicalPath(),
        QDir(venue.file("Privata")).canonicalPath());
}

// Settings that do not read are told once; when the keys that decide the login are among
// them, or the file was cut short, the operator logs in before the main form unless that
// form asks for one itself.
TEST(TDmStartup, DamagedSettingsAreToldAndNeverSkipTheLogin)
{
    struct Case {
        const char *name;
        QList<std::pair<const char *, const char *>> generale; // [Generale] of the sale INI
        bool cut; // the file ends in the middle of a line after them
        bool warned;
        bool loginFirst;
    };
    // Two columns vary apart: a damaged value can be worth a warning and yet not a login, as with
    // the row height. The last two cases share the same cut and differ only in "Gestione Sale",
    // which decides whether the login comes first.
    const Case cases[] = {
        {"sound", {}, false, false, false},
        {"a value of no weight for the login", {{"AltezzaRigaCliente", "venti"}}, false, true,
            false},
        {"rooms named by letters", {{"Gestione Sale", "si"}}, false, true, true},
        {"waiter login named by letters", {{"GestioneUtente", "uno"}}, false, true, true},
        {"cut, but the rooms ask themselves", {}, true, true, false},
        {"cut, on the order screen without a login", {{"Gestione Sale", "0"}}, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SaleTestVenue venue;
        for (const auto &[key, value] : c.generale)
            venue.setSale(QStringLiteral("Generale"), QLatin1String(key), QLatin1String(value));
        if (c.cut) {
            QFile sale(venue.file(QStringLiteral("Tessarino.ini")));
            ASSERT_TRUE(sale.open(QIODevice::Append));
            // The text has no "=" and no line end, so the file stops inside a key name. The
            // leading line break keeps the lines before it whole.
            sale.write("\r\nPulsanteDi");
        }
        // A fresh run, so that the settings are taken from the file as just written.
        venue.ini() = ProgramIni();
        // Both answers are tried even where no login is expected: there a refusal must make no
        // difference.
        for (const bool loginGiven : {true, false}) {
            ScriptedStartupUi ui;
            ui.loginGiven = loginGiven;
            TDmStartup startup(TestSupport::session(), venue.ini(), ui);
            // With loginFirst false this expects true for both answers; with loginFirst true it
            // expects the answer itself, so a login given up makes RunStartup return false.
            EXPECT_EQ(startup.RunStartup(), loginGiven || !c.loginFirst);
            const QString calls = ui.calls.join(QLatin1Char('\n'));
            EXPECT_EQ(
                calls.contains(QStringLiteral("message 0: Il file delle impostazioni ")), c.warned)
                << calls.toStdString();
            EXPECT_EQ(ui.calls.contains(QStringLiteral("login")), c.loginFirst)
                << calls.toStdString();
            // Never the main form before the login, nor after a login given up.
            EXPECT_EQ(ui.calls.contains(QStringLiteral("main form")), loginGiven || !c.loginFirst)
                << calls.toStdString();
            // Order is compared only when both entries are expected, since indexOf gives -1 for a
            // missing one and would make the comparison meaningless.
            if (c.loginFirst && loginGiven) {
                EXPECT_LT(ui.calls.indexOf(QStringLiteral("login")),
                    ui.calls.indexOf(QStringLiteral("main form")));
            }
        }
    }
}

// The message boxes get the event log once the sale database is open, and give it back
// when the start-up that owns it ends.
TEST(TDmStartup, EventLogLastsAsLongAsTheStartup)
{
    SaleTestVenue venue;
    ScriptedStartupUi ui;
    MessageLogSink *atMainForm = nullptr;
    {
        TDmStartup startup(TestSupport::session(), venue.ini(), ui);
        ui.mainForm = [&] { atMainForm = ui.messageLog; };
        ASSERT_TRUE(startup.RunStartup());
        ASSERT_NE(atMainForm, nullptr);
        // The log outlives the RunStartup call: it belongs to the start-up object, not to the time
        // the main form is open.
        EXPECT_EQ(ui.messageLog, atMainForm);
    }
    EXPECT_EQ(ui.messageLog, nullptr);
}

TEST(TDmStartup, ConfigurationDatabaseWaitsForItsFirstUse)
{
    SaleTestVenue venue;
    ScriptedStartupUi ui;
    TDmStartup startup(TestSupport::session(), venue.ini(), ui);
    // Starts as true so that the check below fails if the main form never ran.
    bool openBefore = true;
    ui.mainForm = [&] {
        openBefore = ui.mainFormDatabases->openedAliases().contains("CUVORCONFIGEURO");
        // Asking for the database by name is the first use; this call is what opens it.
        ui.mainFormDatabases->database("TrCuvoConfig");
    };
    startup.RunStartup();
    EXPECT_FALSE(openBefore);
    EXPECT_TRUE(startup.database()->DbCuvoConfig()->isOpen());
}

// Settings that differ from the demo's must reach both the start-up's own getters and the main
// form, and the stock module must be created at its fixed place among the steps.
TEST(TDmStartup, TablePasswordCipherKeyAndStockRefreshFromTheSettings)
{
    SaleTestVenue venue;
    venue.setEngine("TablePassword", "abcd");
    venue.setEngine("PasswordCipherKey", "ChiaveXY");
    venue.setBackOffice("Personalizzazioni", "GestioneGiacenza", "1");
    ScriptedStartupUi ui;
    TDmStartup startup(TestSupport::session(), venue.ini(), ui);
    ASSERT_TRUE(startup.RunStartup());
    EXPECT_EQ(startup.tablePassword(), "abcd");
    EXPECT_EQ(startup.passwordCipherKey(), "ChiaveXY");
    EXPECT_EQ(ui.mainFormCipherKey, "ChiaveXY");
    ASSERT_NE(startup.giacenza(), nullptr);
    const QStringList steps = startup.steps();
    // A missing "TdmGiacenza" gives -1, which can never equal an index plus 1, so these two lines
    // also prove that the step took place.
    EXPECT_EQ(steps.indexOf("TdmGiacenza"), steps.indexOf("Open CUVOPROVAEURO") + 1);
    EXPECT_EQ(steps.indexOf("Splash"), steps.indexOf("TdmGiacenza") + 1);
}

TEST(TDmStartup, RefusingLocalDataEndsBeforeAnythingIsCreated)
{
    SaleTestVenue venue;
    venue.setBackOffice("Database", "ControlloReteDisponibile", "1");
    // The network folder is one that does not exist in the venue, which makes the network check
    // fail and the question appear.
    venue.setEngine("NetDir", venue.file("rete-assente"));
    ScriptedStartupUi ui;
    ui.answerYes = false;
    TDmStartup startup(TestSupport::session(), venue.ini(), ui);
    EXPECT_FALSE(startup.RunStartup());
    // The question is the only call: the refusal comes before the busy cursor is set, so there is
    // no "idle" to expect either.
    EXPECT_EQ(ui.calls,
        QStringList({"ask: Accesso alla rete non disponibile. \r\nL'applicazione accedera' alla "
                     "base dati in "
                     "locale.\r\nContinuare?"}));
    EXPECT_EQ(startup.database(), nullptr);
}

TEST(TDmStartup, MissingBackOfficeIniStopsTheStartup)
{
    SaleTestVenue venue;
    QFile::remove(venue.file("Cuvodesk.ini"));
    // The file is gone and the setting that could name another place for it is emptied.
    venue.setSale("Generale", "IniCuvodesk", "");
    ScriptedStartupUi ui;
    TDmStartup startup(TestSupport::session(), venue.ini(), ui);
    // Written out instead of using EXPECT_THROW because the text of the exception is checked too.
    try {
        startup.RunStartup();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Ini Cuvodesk non trovato in path: "))
            << e.what();
    }
    // "IniCuvodesk" is the first step of a normal run; its absence shows that a step which throws
    // is not recorded.
    EXPECT_TRUE(startup.steps().isEmpty());
}

TEST(TDmStartup, AFailedDatabaseStopsTheStartupAndRestoresTheCursor)
{
    SaleTestVenue venue;
    // This is the last of the four databases opened at start-up, so the failure comes with the
    // other three already open.
    DbEngineConfig(venue.file("dbengine.ini")).setAliasParam("CUVOPROVAEURO", "DRIVER", "NESSUNO");
    ScriptedStartupUi ui;
    TDmStartup startup(TestSupport::session(), venue.ini(), ui);
    EXPECT_ANY_THROW(startup.RunStartup());
    // The splash follows the databases, so it is never shown here, while the cursor is restored
    // although an exception leaves RunStartup.
    EXPECT_EQ(ui.calls, QStringList({"busy", "idle"}));
}
