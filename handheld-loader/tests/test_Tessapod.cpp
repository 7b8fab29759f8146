/*
 * Runs the handheld loader against a throwaway copy of the demo venue, in which the folder palmare
 * plays the handheld's file system. The fixture builds that copy and points the shared session and
 * the machine registry at it; the tests then damage or edit the venue, run an update through
 * TDmTessapod, THandheldExport or the window, and compare the files, log lines and messages left
 * behind. Rows, files and registry values have to be prepared before the loader starts, since it
 * is the starting and updating that read them. The session and the registry folder outlive a test,
 * so they are reset after it.
 */
#include "Database.h"
#include "DbEngineConfig.h"
#include "DemoVenueCopy.h"
#include "GoldenBytes.h"
#include "HandheldDevice.h"
#include "IniFile.h"
#include "MenuDateEdit.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "Session.h"
#include "TDmTessapod.h"
#include "THandheldExport.h"
#include "TWnTessapod.h"
#include "TempAliases.h"
#include "TessaroConfig.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// Takes the operator's place: each message goes into one list with a prefix for its kind, so a
// test can check kind, wording and order together.
class ScriptedUi : public TessapodUi {
public:
    QStringList messages;
    // One answer serves every question. With false, the update stops and the fixture's update()
    // returns "annullato".
    bool answer = true;
    void Warning(const QString &t) override { messages << QStringLiteral("w: ") + t; }
    void Information(const QString &t) override { messages << QStringLiteral("i: ") + t; }
    bool ConfirmYesCancel(const QString &t) override
    {
        // The question takes a place in the list like the other messages, so an index into
        // messages counts questions too.
        messages << QStringLiteral("?: ") + t;
        return answer;
    }
};

// The handheld's order program, still running, writes its old configuration back
// over the one the loader copies.
class StubbornDevice : public HandheldDevice {
public:
    using HandheldDevice::HandheldDevice;
    void copyToDevice(const QString &localFile, const QString &deviceFolder) const override
    {
        HandheldDevice::copyToDevice(localFile, deviceFolder);
        if (QFileInfo(localFile).fileName() == TessaroConfig::FileName)
            writeFile(localPath(deviceFolder) + QStringLiteral("/Tessaro.xml"),
                "<listaTessarino><Tessarino><indirizzoip>10.0.0.9</indirizzoip></Tessarino></"
                "listaTessarino>");
    }
};

class TessapodTest : public ::testing::Test {
protected:
    // Deleted with the fixture. The venue is a subfolder of it, so SetUp can wipe and rebuild the
    // venue while the temporary folder itself stays.
    QTemporaryDir dir;
    QString venue;
    ScriptedUi ui;

    // Tests with several cases also call this by hand to start each case from a fresh venue, so it
    // must work when run repeatedly. It does not clear ui: messages and answer carry over from one
    // case to the next.
    void SetUp() override
    {
        venue = dir.filePath(QStringLiteral("venue"));
        // Without this, a file added or damaged by the previous case could survive into the new
        // copy. On the first call there is nothing to remove.
        QDir(venue).removeRecursively();
        TestSupport::DemoVenueCopy copy(venue);
        copy.makeProgramFolder(QStringLiteral("Tessapod"));
        TestSupport::session().setConfigFileName(path(QStringLiteral("dbengine.ini")));
        Registry::setMachineFolder(path(QStringLiteral("registry")));
    }
    // Both settings are shared by the whole test program and point into a folder that is about to
    // vanish, so the next test must not inherit them.
    void TearDown() override
    {
        Registry::setMachineFolder(QString());
        TestSupport::session().setConfigFileName(QString());
    }

    QString path(const QString &relative) const { return QDir(venue).filePath(relative); }
    QString deviceData(const QString &name = {}) const
    {
        return path(QStringLiteral("palmare/Programmi/Cuvomat/Data/")) + name;
    }
    QString exported(const QString &name) const { return path(QStringLiteral("Temp/")) + name; }
    QStringList errorsIn(TDmTessapod &dm) { return dm.logLines().filter(QStringLiteral("Errore")); }

    // Runs the update button; the error text when it failed.
    QString update(TDmTessapod &dm)
    {
        // Folds three outcomes into one string: empty for success, "annullato" when the operator
        // declined, otherwise the exception's text. That text is read as UTF-8 because the
        // messages contain accented letters.
        try {
            return dm.AggiornaDatiPalmare() ? QString() : QStringLiteral("annullato");
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    }
    // Changes venue data behind the loader's back. The connection is local and is gone when this
    // returns; callers use it before they create the loader.
    void exec(const QString &alias, const QString &sql)
    {
        Database db {TestSupport::session()};
        db.open(alias);
        db.exec(sql);
    }
    // Sorted by name, so that the result can be compared directly with a sorted list of expected
    // names.
    QStringList exportedXmlFiles() const
    {
        return QDir(path(QStringLiteral("Temp")))
            .entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    }
};

} // namespace

// Follows one successful update from the settings to the closed program. The later tests each vary
// one part of this path.
TEST_F(TessapodTest, UpdatesTheDemoHandheldEndToEnd)
{
    // A menu of the day in the registry: the loader offers it and writes it back.
    Registry(Registry::Scope::Machine)
        .writeDateTime(Registry::productKey(), QStringLiteral("Data Menu"),
            QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    writeFile(exported(QStringLiteral("t_menu.xml")),
        "<listamenu/>"); // left by an earlier run with set menus

    TDmTessapod dm(TestSupport::session(), ui);
    // The order matters: Avvia reads the settings and starts the log, LeggiDataMenu takes the date
    // from the registry, and only then can the update write that date back.
    dm.Avvia();
    EXPECT_EQ(dm.indirizzoIp(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(dm.porta(), QStringLiteral("4096"));
    dm.LeggiDataMenu();
    EXPECT_EQ(dm.menuDate(), QDate(2024, 3, 15));
    EXPECT_EQ(dm.logLines().value(0), QStringLiteral("Informazioni generali:"));
    EXPECT_EQ(dm.logLines().value(4),
        QStringLiteral("  Percorso sul PC dove verranno generati i dati: ")
            + path(QStringLiteral("Temp/")));

    ASSERT_EQ(update(dm), QString());
    EXPECT_EQ(dm.idPalmare(), 1);
    EXPECT_EQ(dm.cartellaPalmare(), QStringLiteral("\\Programmi\\Cuvomat\\Data\\"));

    // The configuration on the handheld: its ID, the PC, the port, its waiter; the
    // rest of the file as it was.
    QByteArray expected
        = readFile(QDir(TestSupport::DemoVenueCopy::templateFolder())
                       .filePath(QStringLiteral("palmare/Programmi/Cuvomat/Data/Tessaro.xml")));
    // Starting from the template and replacing four elements makes the comparison cover the whole
    // file: any other byte the loader changed would show up. A replace whose text is not found
    // does nothing.
    expected.replace("<IDPalmare>0</IDPalmare>", "<IDPalmare>1</IDPalmare>");
    expected.replace("<indirizzoip></indirizzoip>", "<indirizzoip>127.0.0.1</indirizzoip>");
    expected.replace("<porta></porta>", "<porta>4096</porta>");
    expected.replace("<cameriere></cameriere>", "<cameriere>1</cameriere>");
    EXPECT_EQ(
        readFile(deviceData(QStringLiteral("Tessaro.xml"))).toStdString(), expected.toStdString());

    // Every data file copied; no set menus without MenuGestione, and the old one gone.
    QStringList names = THandheldExport::FileNames();
    // The list of data files does not hold the configuration, which is added here. Sorting again
    // is needed because the folder listings come sorted, with the capital T of Tessaro.xml ahead
    // of the t_ names.
    names << TessaroConfig::FileName;
    names.sort();
    EXPECT_EQ(QDir(deviceData()).entryList(QDir::Files, QDir::Name), names);
    EXPECT_EQ(exportedXmlFiles(), names);
    for (const QString &name : THandheldExport::FileNames())
        EXPECT_EQ(readFile(deviceData(name)), readFile(exported(name))) << name.toStdString();

    // Positions 1 and 2 fix the order as well: the handheld is reported as done before the
    // registry date is.
    EXPECT_EQ(ui.messages.value(1),
        QStringLiteral("i: Aggiornamento del palmare ID 1 terminato correttamente!"));
    EXPECT_EQ(ui.messages.value(2),
        QStringLiteral(
            "i: Aggiornamento chiave registro data menù 15/03/2024 terminato correttamente!"));
    EXPECT_TRUE(dm.logLines().contains(
        QStringLiteral("Esportazione della tabella t_preferenze.xml terminato.")));
    EXPECT_TRUE(dm.logLines().contains(QStringLiteral("Copia files sul palmare terminata.")));

    // The log and Gorvik.ini are read after closing, so the checks see them as the program leaves
    // them.
    dm.Chiudi();
    const QByteArray log = readFile(path(QStringLiteral("Tessapod.log")));
    EXPECT_TRUE(log.startsWith("Informazioni generali:\r\n")) << log.left(80).toStdString();
    EXPECT_TRUE(log.contains("Aggiornamento del palmare ID 1 terminato correttamente!\r\n"));
    // In Windows-1252 the accented a is the single byte E0; in UTF-8 it would be two bytes and
    // this search would fail. The space after it also ends the hex escape in the literal.
    EXPECT_TRUE(log.contains("verr\xE0 scritto questo log")); // Windows-1252
    EXPECT_EQ(IniFile(path(QStringLiteral("Gorvik.ini")))
                  .readString(QStringLiteral("Palmare"), QStringLiteral("IPAddress")),
        QStringLiteral("127.0.0.1"));
}

// The exported files of the demo venue, byte for byte. POS_UPDATE_GOLDEN=1 writes
// them again after a deliberate change.
TEST_F(TessapodTest, ExportedFilesMatchTheGoldenFiles)
{
    // A password and a description with characters the handheld's quoting escapes.
    exec(QStringLiteral("CUVOPALMEURO"),
        QStringLiteral("UPDATE T_PALM_PARAM SET CD_PASSWORD = 'ab&1', CD_PORTA = NULL"));
    // Quotes, an ampersand and angle brackets in one description, so the golden file covers each
    // character that needs escaping.
    exec(QStringLiteral("CUVOMATEURO"),
        QStringLiteral("UPDATE T_SALA SET DESCRIZIONE = 'Sala \"Gino\" & <Pino>' WHERE ID = 2"));
    // Table 3 loses its alternative number; the check further down expects its own ID, '3', as the
    // description.
    exec(QStringLiteral("CUVOMATEURO"),
        QStringLiteral("UPDATE T_tavolo SET ID_ALTERNATIVO = NULL WHERE ID = 3"));
    TDmTessapod dm(TestSupport::session(), ui);
    dm.Avvia();
    ASSERT_EQ(update(dm), QString());

    // Each data file is compared whole. The checks after it spell out single results that must
    // hold even when the golden files are written again: the password in capitals with its
    // ampersand escaped twice, and the missing port.
    for (const QString &name : THandheldExport::FileNames())
        TestSupport::expectGolden(
            QStringLiteral(TESSAPOD_GOLDEN "/") + name, readFile(exported(name)));
    // The password reaches the handheld's file, never the log.
    EXPECT_TRUE(readFile(exported(QStringLiteral("t_preferenze.xml")))
                    .contains("<password>'AB&amp;amp;1'</password>"));
    // The port was set to NULL above and has to arrive as 0, not as an empty element.
    EXPECT_TRUE(
        readFile(exported(QStringLiteral("t_preferenze.xml"))).contains("<porta>0</porta>"));
    EXPECT_TRUE(
        readFile(exported(QStringLiteral("t_tavolo.xml")))
            .contains("<idtavolo>3</idtavolo><coperti>2</coperti><descrizione>'3'</descrizione>"));
    // The export turns the password into capitals, so the search ignores case; otherwise "AB&1" in
    // the log would go unnoticed.
    for (const QString &line : dm.logLines())
        EXPECT_FALSE(line.contains(QStringLiteral("ab&1"), Qt::CaseInsensitive))
            << line.toStdString();
}

// Whatever stops the loader from reading the handheld's configuration must stop it before the
// export, with the device left as it was.
TEST_F(TessapodTest, MissingOrUnreadableHandheldWritesNothing)
{
    // The prepare step runs after SetUp has rebuilt the venue, and error is only the beginning of
    // the expected text, as details may follow it.
    struct Case {
        const char *what;
        std::function<void()> prepare;
        QString error;
    } cases[] = {
        {"cartella del palmare mancante",
            [&] { QDir(path(QStringLiteral("palmare"))).removeRecursively(); },
            QStringLiteral("Fallita copia file Tessaro.xml dal dispositivo CE.")},
        {"configurazione illeggibile",
            [&] {
                writeFile(deviceData(QStringLiteral("Tessaro.xml")), "<listaTessarino><Tessarino>");
            },
            QStringLiteral("TessaroConfig.check: file Tessaro.xml non valido")},
        {"Tessaro.xml che è una cartella",
            [&] {
                // The file has to go first: a folder cannot be created where a file of the same
                // name stands.
                QFile::remove(deviceData(QStringLiteral("Tessaro.xml")));
                QDir().mkpath(deviceData(QStringLiteral("Tessaro.xml")));
            },
            QStringLiteral("Fallita copia file Tessaro.xml dal dispositivo CE.")},
    };
    for (const Case &c : cases) {
        SetUp();
        c.prepare();
        // Taken after the damage is done, so the baseline is the damaged state and not the demo's
        // original file.
        const QByteArray deviceBefore = readFile(deviceData(QStringLiteral("Tessaro.xml")));
        TDmTessapod dm(TestSupport::session(), ui);
        dm.Avvia();
        const QString error = update(dm);
        EXPECT_TRUE(error.startsWith(c.error)) << c.what << ": " << error.toStdString();
        EXPECT_TRUE(dm.logLines().last().startsWith(
            QStringLiteral("Errore lettura info palmare. Dettaglio: ") + c.error))
            << c.what;
        // Only the t_ files count. Tessaro.xml may already be in Temp, because the loader fetches
        // it from the device before it can judge it.
        EXPECT_TRUE(exportedXmlFiles().filter(QStringLiteral("t_")).isEmpty()) << c.what;
        EXPECT_EQ(readFile(deviceData(QStringLiteral("Tessaro.xml"))), deviceBefore) << c.what;
        // 0 means that no handheld was recognised.
        EXPECT_EQ(dm.idPalmare(), 0) << c.what;
    }
}

// Both attempts use the same loader object on purpose: what the first one learned about the
// handheld must not leak into the second.
TEST_F(TessapodTest, SecondAttemptDoesNotGoOnWithTheFirstHandheld)
{
    TDmTessapod dm(TestSupport::session(), ui);
    dm.Avvia();
    // The first attempt finds the handheld but cannot copy onto it.
    QDir().mkpath(deviceData(QStringLiteral("t_sale.xml")));
    // A folder named t_sale.xml now stands where the file should go, so the copy fails after the
    // handheld has been recognised and the data exported.
    EXPECT_TRUE(
        update(dm).startsWith(QStringLiteral("Fallita copia files dal PC al dispositivo CE.")));
    // The folder is known at this point, which gives the later check that it is empty again its
    // meaning.
    EXPECT_EQ(dm.cartellaPalmare(), QStringLiteral("\\Programmi\\Cuvomat\\Data\\"));
    EXPECT_TRUE(dm.logLines().last().startsWith(
        QStringLiteral("Errore in aggiornamento dati. Dettaglio: ")));

    // The handheld is taken out of the cradle: the next attempt says so and writes nothing.
    QDir(path(QStringLiteral("palmare"))).removeRecursively();
    // Clearing the first attempt's files means that anything found in Temp afterwards was written
    // by the second.
    const QStringList before = exportedXmlFiles();
    for (const QString &name : before)
        QFile::remove(exported(name));
    EXPECT_TRUE(update(dm).startsWith(
        QStringLiteral("Fallita copia file Tessaro.xml dal dispositivo CE.")));
    // The ID and the folder are both back to their initial state, although the first attempt had
    // filled them.
    EXPECT_EQ(dm.idPalmare(), 0);
    EXPECT_TRUE(dm.cartellaPalmare().isEmpty());
    EXPECT_TRUE(exportedXmlFiles().isEmpty());
}

TEST_F(TessapodTest, HandheldIdentity)
{
    // The ID comes from the last character of the name: TESSARO13 gives 3, whose waiter 2 is in
    // the row inserted below. A name ending in no digit, or an empty one, gives 1. Without the key
    // the ID is 0, and like 5 it has no row, so the update is refused.
    struct Case {
        const char *registry; // nullptr: no \Ident key
        QString error; // empty: updated
        int id;
        const char *waiter; // written into the handheld's configuration
    } cases[] = {
        {"[Ident]\nName=TESSARO13\n", {}, 3, "2"}, // only the last digit counts
        {"[Ident]\nName=TESSAROX\n", {}, 1, "1"},
        {"[Ident]\nName=\n", {}, 1, "1"},
        {"[Ident]\nName=TESSARO5\n", QStringLiteral("Palmare 5 non gestito nella configurazione."),
            0, ""},
        {nullptr, QStringLiteral("Palmare 0 non gestito nella configurazione."), 0, ""},
    };
    for (const Case &c : cases) {
        SetUp();
        exec(QStringLiteral("CUVOPALMEURO"),
            QStringLiteral("INSERT INTO T_PALM_PARAM (ID_PALMARE, CT_CAMERIERE) VALUES (3, 2)"));
        // Removed for every case, so that the one with nullptr really runs without a registry
        // file.
        QFile::remove(path(QStringLiteral("palmare/Registro.ini")));
        if (c.registry)
            writeFile(path(QStringLiteral("palmare/Registro.ini")), c.registry);
        TDmTessapod dm(TestSupport::session(), ui);
        dm.Avvia();
        EXPECT_EQ(update(dm), c.error) << (c.registry ? c.registry : "nessuna chiave");
        // A refused handheld leaves the ID at 0, even when its number was read and appears in the
        // error, as with 5.
        EXPECT_EQ(dm.idPalmare(), c.id);
        // For the refused handhelds this shows that the configuration on the device still has the
        // template's empty waiter.
        EXPECT_EQ(TessaroConfig::elementText(readFile(deviceData(QStringLiteral("Tessaro.xml"))),
                      QStringLiteral("cameriere")),
            QString::fromLatin1(c.waiter));
    }

    // A handheld without an ID, and a row 0 in the configuration.
    SetUp();
    // With a row 0 the lookup succeeds, so the refusal must come from a separate check on the ID,
    // with its own message.
    exec(QStringLiteral("CUVOPALMEURO"),
        QStringLiteral("INSERT INTO T_PALM_PARAM (ID_PALMARE) VALUES (0)"));
    QFile::remove(path(QStringLiteral("palmare/Registro.ini")));
    TDmTessapod dm(TestSupport::session(), ui);
    dm.Avvia();
    EXPECT_EQ(update(dm), QStringLiteral("Errore: il palmare non ha un ID impostato."));
    EXPECT_TRUE(
        dm.logLines().contains(QStringLiteral("Errore: il palmare non ha un ID impostato.")));
}

TEST_F(TessapodTest, DataOnAStorageCardAndACopyTheHandheldDoesNotKeep)
{
    // The data folder on the card is found through its candidate.
    QDir().mkpath(path(QStringLiteral("palmare/SCHEDA CF")));
    // Moves the whole program tree onto the card under another name, leaving nothing in the usual
    // place. The card's folder has to exist before the rename.
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("palmare/Programmi")),
        path(QStringLiteral("palmare/SCHEDA CF/Program Files"))));
    TDmTessapod dm(TestSupport::session(), ui);
    dm.Avvia();
    ASSERT_EQ(update(dm), QString());
    // The loader reports the spelling of its candidate, "Scheda CF", while the folder on disk is
    // "SCHEDA CF": the match ignores case.
    EXPECT_EQ(dm.cartellaPalmare(), QStringLiteral("\\Scheda CF\\Program Files\\Cuvomat\\Data\\"));
    EXPECT_TRUE(QFile::exists(
        path(QStringLiteral("palmare/SCHEDA CF/Program Files/Cuvomat/Data/t_articoli.xml"))));

    TDmTessapod stubborn(TestSupport::session(), ui);
    // The device is replaced before Avvia and belongs to the loader from here on. Each copy
    // succeeds, so only a look at what the device holds afterwards can reveal the problem.
    stubborn.setDevice(std::make_unique<StubbornDevice>(path(QStringLiteral("palmare"))));
    stubborn.Avvia();
    EXPECT_TRUE(update(stubborn).startsWith(QStringLiteral(
        "La copia dei file sul palmare non è avvenuta correttamente. Chiudere tutte le "
        "applicazioni "
        "sul palmare. Se il problema persiste eseguire un Riavvio \"a caldo\" del palmare")));

    // Set last, because the two loaders above share this ui and needed a yes.
    ui.answer = false;
    TDmTessapod cancelled(TestSupport::session(), ui);
    cancelled.Avvia();
    EXPECT_EQ(update(cancelled), QStringLiteral("annullato"));
}

// With no Gorvik.ini the port falls back to 4096 and the PC's address is looked up, with a warning
// before and a confirmation after.
TEST_F(TessapodTest, SettingsWithoutGorvikIni)
{
    QFile::remove(path(QStringLiteral("Gorvik.ini")));
    TDmTessapod dm(TestSupport::session(), ui);
    // Must be set before Avvia, which does the lookup; a fixed answer keeps the test independent
    // of the machine's network.
    dm.setAddressLookup([] { return QStringLiteral("192.168.1.50"); });
    dm.Avvia();
    EXPECT_EQ(dm.porta(), QStringLiteral("4096"));
    EXPECT_EQ(dm.indirizzoIp(), QStringLiteral("192.168.1.50"));
    EXPECT_EQ(ui.messages,
        (QStringList {QStringLiteral("w: Lettura indirizzo IP del PC. Verificare che nessun "
                                     "palmare sia in culla prima di continuare."),
            QStringLiteral("i: Indirizzo IP del PC rilevato correttamente.")}));
    // Without a device folder the handheld is not there.
    EXPECT_TRUE(update(dm).startsWith(QStringLiteral("Fallita copia file Tessaro.xml")));
    // The address found is saved on closing even though the update failed. The port is not
    // written, as the exact content shows.
    dm.Chiudi();
    EXPECT_EQ(
        readFile(path(QStringLiteral("Gorvik.ini"))), "[Palmare]\r\nIPAddress=192.168.1.50\r\n");
}

// Uses the exporter without the loader, so the test itself has to set the folder, the handheld ID,
// the variant filter and the menu date.
TEST_F(TessapodTest, ExportRules)
{
    Database mat {TestSupport::session()}, tap {TestSupport::session()},
        palm {TestSupport::session()};
    mat.open(QStringLiteral("CUVOMATEURO"));
    tap.open(QStringLiteral("CUVOTAPEURO"));
    palm.open(QStringLiteral("CUVOPALMEURO"));
    THandheldExport exporter(mat, tap, palm);
    exporter.setExportFolder(path(QStringLiteral("Temp")));
    exporter.setHandheldId(1);

    // Variants: the demo's T_Opera_var (100..400) leaves out the codes its operators make
    // (101..500), so every one of the demo's eight variants goes; empty, every variant.
    exporter.ImpostaFiltroVarianti();
    // IDs 101 to 500 are shut out: 100 and 501 pass, 101 and 500 do not.
    EXPECT_EQ(exporter.filtroVarianti(),
        QStringLiteral(
            "(DESCRIZIONE <> '') and (FL_PALMARE = 'S') and ((ID <= 100) or (ID > 500))"));
    exporter.EsportaTabelle();
    EXPECT_EQ(readFile(exported(QStringLiteral("t_varianti.xml"))).count("<variante>"), 8);
    mat.exec(QStringLiteral("DELETE FROM T_Opera_var"));
    // Variant 8 is barred from the handheld here, yet it must still be exported: with T_Opera_var
    // empty, the filter keeps only the condition on the description.
    mat.exec(QStringLiteral("UPDATE T_varianti SET FL_PALMARE = 'N' WHERE ID = 8"));
    exporter.ImpostaFiltroVarianti();
    EXPECT_EQ(exporter.filtroVarianti(), QStringLiteral("DESCRIZIONE <> ''"));
    exporter.EsportaTabelle();
    // The expected number comes from the table itself and not from a constant. A query stands
    // before its first row until next() is called.
    QSqlQuery all = mat.exec(QStringLiteral("SELECT COUNT(*) AS QUANTE FROM T_varianti"));
    ASSERT_TRUE(all.next());
    EXPECT_EQ(readFile(exported(QStringLiteral("t_varianti.xml"))).count("<variante>"),
        all.value(QStringLiteral("QUANTE")).toInt());

    // Key indexes: order and code as two digits each; a missing group 9999.
    tap.exec(QStringLiteral(
        "UPDATE A_GRUPPI SET ID_CODICE = 42, CD_ORDINAMENTO = 3 WHERE ID_CODICE = 3"));
    EXPECT_EQ(exporter.EsportaTabelle().size(), 9);
    // Order 3 and code 42 give 3 * 100 + 42 = 342; order 1 and code 1 give 101. Code 3 was renamed
    // to 42 above, so it is now missing and gives 9999.
    EXPECT_EQ(exporter.GetIndiceTasto(42), 342);
    EXPECT_EQ(exporter.GetIndiceTasto(1), 101);
    EXPECT_EQ(exporter.GetIndiceTasto(3), 9999);
    EXPECT_TRUE(readFile(exported(QStringLiteral("t_articoli.xml")))
                    .contains("<indicetasto>9999</indicetasto>"));

    // The article of the day takes the button's place; an unknown article is "<nessuno>".
    mat.exec(QStringLiteral("INSERT INTO A_MenuD_GG (DT_VALIDITA, ID_ARTICOLO, CT_ARTICOLO_LEGATO) "
                            "VALUES (:D, 10, 11)"),
        {{QStringLiteral("D"), QDate(2024, 3, 15)}});
    // Points one button at an article that does not exist. The button is still exported, with the
    // placeholder text as its description.
    tap.exec(QStringLiteral(
        "UPDATE A_ELEMENTI SET ID_CODELEM = '9999' WHERE CA_GRUPPO = 1 AND ID_CODICE = 2"));
    exporter.setMenuDate(QDate(2024, 3, 15));
    exporter.EsportaTabelle();
    const QByteArray articles = readFile(exported(QStringLiteral("t_articoli.xml")));
    // Article 10 is linked to 11 for this date, so its own code must be gone from the file.
    EXPECT_FALSE(articles.contains("<codice>10</codice>"));
    EXPECT_TRUE(articles.contains("<codice>9999</codice><tipo>'A'</tipo><chiusura>'N'</chiusura>"
                                  "<descrizione>'&amp;amp;lt;NESSUNO&amp;amp;gt;'</descrizione>"))
        << articles.left(600).toStdString();

    // Set menus: their codes must be numbers for the handheld.
    exporter.setMenuGestione(true);
    // The demo's codes PR01 and PZ01 are not numbers, so the export has to fail and not send them.
    EXPECT_THROW(exporter.EsportaTabelle(), std::runtime_error);
    // The code is stored in both MenuD and MenuT, so both tables change together to keep the rows
    // matched.
    mat.exec(QStringLiteral("UPDATE MenuD SET IDMENU = '7' WHERE IDMENU = 'PR01'"));
    mat.exec(QStringLiteral("UPDATE MenuD SET IDMENU = '8' WHERE IDMENU = 'PZ01'"));
    mat.exec(QStringLiteral("UPDATE MenuT SET ID = '7' WHERE ID = 'PR01'"));
    mat.exec(QStringLiteral("UPDATE MenuT SET ID = '8' WHERE ID = 'PZ01'"));
    // The nine files from before plus three for the set menus.
    EXPECT_EQ(exporter.EsportaTabelle().size(), 12);
    EXPECT_EQ(readFile(exported(QStringLiteral("t_menu.xml"))).toStdString(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><listamenu><menu><id>7</id><descrizione>'MENÙ "
        "DEL PRANZO'</descrizione>"
        "</menu><menu><id>8</id><descrizione>'MENÙ PIZZA'</descrizione></menu></listamenu>\n");
}

// "Aiuto" of either tab on a venue without the help file says so rather than doing nothing.
TEST_F(TessapodTest, HelpWithoutItsFileSaysWhy)
{
    TWnTessapod window(TestSupport::session());
    window.Avvia();
    window.show();
    // Finds the buttons by their caption across the whole window, which takes in both tabs
    // whichever one is showing.
    const QList<QPushButton *> aiuto = [&] {
        QList<QPushButton *> b;
        for (QPushButton *p : window.findChildren<QPushButton *>())
            if (p->text() == QStringLiteral("Aiuto"))
                b << p;
        return b;
    }();
    ASSERT_EQ(aiuto.size(), 2);
    for (QPushButton *p : aiuto) {
        // Counting before each click proves that this button added exactly one message, not that
        // an earlier one is still in the list.
        const qsizetype before = window.shownMessages().size();
        p->click();
        ASSERT_EQ(window.shownMessages().size(), before + 1);
        EXPECT_TRUE(window.shownMessages().last().contains(QStringLiteral("Tessapod.hlp")))
            << window.shownMessages().last().toStdString();
    }
}

TEST_F(TessapodTest, WindowFieldsAndClosing)
{
    TWnTessapod window(TestSupport::session());
    window.Avvia();
    EXPECT_EQ(window.windowTitle(),
        QStringLiteral(
            "Allineamento dati con Tessarino sul palmare - Numero build 97, data 29/11/2012"));
    EXPECT_EQ(window.IndirizzoIp()->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(window.Porta()->text(), QStringLiteral("4096"));
    window.show();
    EXPECT_TRUE(window.Log()->toPlainText().startsWith(QStringLiteral("Informazioni generali:")));
    // Differs from the address in Gorvik.ini, so the checks below show that the typed value wins,
    // both on the handheld and in the saved settings.
    window.IndirizzoIp()->setText(QStringLiteral("10.1.2.3"));
    // Answers the confirmation in the operator's place, so it has to be set before the click.
    window.setConfirmAnswer([](const QString &) { return true; });
    window.BtnAggiorna()->click();
    // A successful update closes the window; a refused one leaves it open, as the test of the
    // typed date shows.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(TessaroConfig::elementText(readFile(deviceData(QStringLiteral("Tessaro.xml"))),
                  QStringLiteral("indirizzoip")),
        QStringLiteral("10.1.2.3"));
    // No menu of the day: the registry is left alone.
    EXPECT_FALSE(Registry(Registry::Scope::Machine)
                     .valueExists(Registry::productKey(), QStringLiteral("Data Menu")));
    EXPECT_EQ(IniFile(path(QStringLiteral("Gorvik.ini")))
                  .readString(QStringLiteral("Palmare"), QStringLiteral("IPAddress")),
        QStringLiteral("10.1.2.3"));
    EXPECT_TRUE(readFile(path(QStringLiteral("Tessapod.log")))
                    .contains("Aggiornamento del palmare ID 1 terminato correttamente!"));
}

// "Menù del giorno:" typed as the operator types it, with and without the slashes and with
// Backspace; a date typed in part is refused by "Aggiorna", which then writes nothing.
TEST_F(TessapodTest, MenuOfTheDayIsTypedAsADate)
{
    TWnTessapod window(TestSupport::session());
    window.Avvia();
    window.show();
    MenuDateEdit *menu = window.MenuDelGiorno();
    QLineEdit *edit = menu->edit();
    // Empties the field and then types with real key events, so the edit's own handling of digits
    // and slashes is what gets tested. Empty keys just clear it.
    const auto typed = [&](const QString &keys) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, keys);
    };
    EXPECT_FALSE(menu->date().isValid()) << "no menu of the day at start";
    EXPECT_FALSE(menu->incomplete());
    // An invalid date stands for refused input. 3/1/2027 lacks the leading zeros, and 31022027 has
    // all eight digits but names a day that does not exist.
    struct Case {
        QString keys;
        QDate date;
    } cases[] = {
        {QStringLiteral("26/12/2026"), QDate(2026, 12, 26)},
        {QStringLiteral("27122026"), QDate(2026, 12, 27)},
        {QStringLiteral("3/1/2027"), QDate()},
        {QStringLiteral("31022027"), QDate()},
    };
    for (const Case &c : cases) {
        typed(c.keys);
        EXPECT_EQ(menu->date(), c.date)
            << c.keys.toStdString() << " shows " << edit->text().toStdString();
        // Text without a valid date counts as incomplete; an empty field does not, as checked
        // above.
        EXPECT_EQ(menu->incomplete(), !c.date.isValid()) << c.keys.toStdString();
    }
    // Backspace takes back the digits one at a time, the slashes staying where they are.
    typed(QStringLiteral("27122026"));
    // Four Backspaces remove 2026 and leave day and month, so typing 2027 gives 27/12/2027.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("2027"));
    EXPECT_EQ(menu->date(), QDate(2027, 12, 27)) << edit->text().toStdString();
    // Eight digits make a full date, so eight Backspaces empty the field without any extra ones
    // for the slashes.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("26122026"));
    EXPECT_EQ(menu->date(), QDate(2026, 12, 26)) << edit->text().toStdString();

    // Day and month without a year. The device's files are listed before the click, to be compared
    // after the refusal.
    typed(QStringLiteral("2612"));
    const QStringList onTheHandheld = QDir(deviceData()).entryList(QDir::Files, QDir::Name);
    window.setConfirmAnswer([](const QString &) { return true; });
    window.BtnAggiorna()->click();
    EXPECT_TRUE(window.isVisible());
    ASSERT_FALSE(window.shownMessages().isEmpty());
    EXPECT_TRUE(window.shownMessages().last().contains(QStringLiteral("non è una data")))
        << window.shownMessages().last().toStdString();
    EXPECT_EQ(QDir(deviceData()).entryList(QDir::Files, QDir::Name), onTheHandheld);
    EXPECT_FALSE(Registry(Registry::Scope::Machine)
                     .valueExists(Registry::productKey(), QStringLiteral("Data Menu")));

    // Emptied, there is no menu of the day again.
    typed(QString());
    EXPECT_FALSE(menu->date().isValid());
    EXPECT_FALSE(menu->incomplete());
}
