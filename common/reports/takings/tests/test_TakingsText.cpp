// The takings summary as text: the bill printer's bytes against a golden file, the form
// questions, and the non-fiscal roll through the simulated fiscal printer.
#include "Database.h"
#include "FiscalJobFileDriver.h"
#include "FiscalPrinterSimulator.h"
#include "GoldenBytes.h"
#include "IniFile.h"
#include "PrinterText.h"
#include "RecordingPort.h"
#include "RigheRiepilogo.h"
#include "ScriptedAnswers.h"
#include "TDmPrintRiepilogoIncassi.h"
#include "TakingsFixture.h"

#include <QDir>
#include <QEventLoop>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Prints the takings summary as plain lines and checks what reaches a recording port or a
// simulated fiscal printer. The fixture puts the printer settings in an ini file in a temporary
// folder and the printer model's codes in the database. A test builds the print module on both,
// gives it a port or a driver, and calls StampaRiepilogo with false for the bill printer or true
// for the roll. Printing continues from the event loop after that call returns, so a test that
// expects output must keep the loop running. TakingsLines checks the layout alone, without a
// database.
class TakingsText : public TakingsFixture {
protected:
    TakingsText()
        : TakingsFixture(true)
    {
    }
    void fill() override
    {
        ini = dir.filePath(QStringLiteral("Cuvodesk.ini"));
        settings = std::make_unique<IniFile>(ini);
        IniFile i(ini);
        i.writeString(QStringLiteral("Stampe documenti vendita"), QStringLiteral("PortaStampante"),
            QStringLiteral("COM1"));
        i.writeInteger(
            QStringLiteral("Stampe documenti vendita"), QStringLiteral("DistValPrezzo"), 28);
        i.writeInteger(
            QStringLiteral("Stampe documenti vendita"), QStringLiteral("DistValImporto"), 40);
        i.writeInteger(
            QStringLiteral("Stampe documenti vendita"), QStringLiteral("NumeroRigheTesto"), 30);
        // The codes are stored as three-digit decimal byte values: '027064' is expected at the
        // port as ESC and '@', and '015' as the single byte 0x0f.
        db->exec(
            QStringLiteral("INSERT INTO Stampanti (ID, PRIMARIGA, SCOMPRESSO, STAGLIO, "
                           "NR_INTERVALLO_TIMER) VALUES (1, '027064', '015', '029086066000', 1)"));
    }

    // Runs a bill-printer request to its end; the error it ended with.
    QString printOnBillPrinter(TDmPrintRiepilogoIncassi &dm)
    {
        // This text survives only if finished never arrives, which tells a timeout apart from the
        // empty string of a print that ended well. The loop is the connection's context object and
        // is destroyed before this variable, so a late signal cannot write to it.
        QString error = QStringLiteral("<non finita>");
        QEventLoop loop;
        QObject::connect(&dm, &TDmPrintRiepilogoIncassi::finished, &loop, [&](const QString &e) {
            error = e;
            loop.quit();
        });
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        dm.StampaRiepilogo(periodo(), false);
        // A print can end inside the call above. Quitting a loop that is not yet running has no
        // effect, so entering it then would just wait for the 20-second timer.
        if (dm.InStampa())
            loop.exec();
        return error;
    }

    QTemporaryDir dir;
    QString ini;
    std::unique_ptr<IniFile> settings; // the run's, on ini
    ScriptedAnswers prompter;
};

// A fixed print time, because the heading contains it and the golden bytes must be the same on
// every run.
const QDateTime Ora(QDate(2026, 4, 2), QTime(8, 15, 30));

TEST_P(TakingsText, BillPrinterBytesMatchTheGoldenFile)
{
    RecordingPort port;
    TDmPrintRiepilogoIncassi dm(db.get(), *settings, prompter);
    dm.SetPort(&port);
    dm.SetOraStampa(Ora);
    EXPECT_EQ(printOnBillPrinter(dm), QString());
    // Framed by the model's first-line, condensed and cut codes.
    EXPECT_TRUE(port.data.startsWith("\x1b@\r\n\x0f\r\nTrattoria da Gino\r\n"));
    // The length is given because the last byte of the cut code is zero; without it the array
    // would end there and only three bytes would be compared.
    EXPECT_TRUE(port.data.endsWith(QByteArray("\x1d\x56\x42\x00", 4)));
    // Thirty-nine lines on forms of 30: one question for a new form.
    EXPECT_EQ(dm.Righe().size(), 39);
    EXPECT_EQ(prompter.asked,
        QStringList {"Attenzione! Inserire un nuovo modulo e premere ok per proseguire."});

    TestSupport::expectGolden(QStringLiteral(TAKINGS_TEST_DATA "/riepilogo_conti.prn"), port.data);
}

TEST_P(TakingsText, BillPrinterStopsWhereTheOperatorOrThePortDoes)
{
    // No new form: the lines of the first form stay printed, nothing more.
    {
        RecordingPort port;
        // The scripted refusal answers the question for a second form, which comes after the 30
        // lines set in the ini file.
        prompter.answers = {false};
        TDmPrintRiepilogoIncassi dm(db.get(), *settings, prompter);
        dm.SetPort(&port);
        dm.StampaRiepilogo(periodo(), false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !prompter.asked.isEmpty(); }, 20000));
        // Keeps the event loop running a little after the refusal, so that a print wrongly going
        // on would show up in the write count.
        QTest::qWait(20);
        EXPECT_FALSE(dm.InStampa());
        EXPECT_EQ(port.writes, 30);
    }
    // A refused line stops the print and says why.
    RecordingPort port;
    // The fifth write is refused, long before the form question at 30 lines, so the answers left
    // in the prompter play no part. Four line ends in the data show that neither the refused line
    // nor a later one was recorded.
    port.failAt = 5;
    port.error = QStringLiteral("porta guasta");
    TDmPrintRiepilogoIncassi dm(db.get(), *settings, prompter);
    dm.SetPort(&port);
    EXPECT_EQ(printOnBillPrinter(dm), QStringLiteral("porta guasta"));
    EXPECT_EQ(port.data.count("\r\n"), 4);
}

TEST_P(TakingsText, ContinuousFormAsksForTheRollFirst)
{
    IniFile(ini).writeBool(
        QStringLiteral("Stampe documenti vendita"), QStringLiteral("ModuloContinuo"), true);
    RecordingPort port;
    prompter.answers = {false};
    TDmPrintRiepilogoIncassi dm(db.get(), *settings, prompter);
    dm.SetPort(&port);
    // The roll question is asked within this call, before anything is sent, so the refusal can be
    // checked at once without running an event loop.
    dm.StampaRiepilogo(periodo(), false);
    EXPECT_FALSE(dm.InStampa());
    EXPECT_EQ(prompter.asked,
        QStringList {
            "Verificare che sia presente un rotolo non fiscale nella stampante. Continuare?"});
    EXPECT_TRUE(port.data.isEmpty());
}

TEST(TakingsLines, ValuesEndAtTheirColumns)
{
    // The expected amounts need the Italian decimal comma. The default locale belongs to the whole
    // process, so it is set back to C at the end of the test.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    RiepilogoIncassi r;
    r.SCONTRININR = 12;
    r.SCONTRINIIMP = 1234.5;
    IntestazioneRighe t;
    t.dati.cassa = 2;
    t.dati.utente = QStringLiteral("ANNA");
    t.dati.inizio = QDateTime(QDate(2026, 3, 30), QTime(0, 0));
    t.dati.fine = QDateTime(QDate(2026, 4, 1), QTime(23, 59, 59));
    t.stampato = QDateTime(QDate(2026, 4, 2), QTime(8, 15, 30));
    // The two numbers are the columns where the count and the amount end: the label is padded to
    // 23, "12" ends at 25, and three blanks and the seven characters of "1234,50" reach 35.
    QStringList righe = RigheStampanteConti(r, t, 25, 35);
    // The heading in each print's wording: title, print time, period, filters, a blank.
    EXPECT_EQ(righe.mid(1, 7),
        (QStringList {"STAMPA RIEPILOGO INCASSI", "Stampato: 02/04/2026 08:15:30",
            "Periodo dal 30/03/2026", "al 01/04/2026", "Utente: ANNA", "Cassa: 2", ""}));
    EXPECT_EQ(RigheCRF(r, t, 24).mid(0, 7),
        (QStringList {"STAMPA RIEPILOGO INCASSI", "Stampato:02/04/2026 08:15:30",
            "Periodo da 30/03/2026", "a 01/04/2026", "Utente: ANNA", "Cassa: 2", ""}));
    EXPECT_TRUE(righe.contains("Utente: ANNA"));
    EXPECT_TRUE(righe.contains("Cassa: 2"));
    EXPECT_TRUE(righe.contains("                      Nr.    Totale"));
    EXPECT_TRUE(righe.contains(QStringLiteral("Scontrini").leftJustified(23) + "12   1234,50"));
    // Columns 0: labels only.
    righe = RigheStampanteConti(r, t, 0, 0);
    EXPECT_TRUE(righe.contains("Scontrini"));
    // A value wider than its column keeps only what fits after the line's start.
    righe = RigheStampanteConti(r, t, 1, 3);
    EXPECT_TRUE(righe.contains(",50ntrini")) << righe.join('|').toStdString();
    // The roll: values at its width, alone or on their label's line.
    righe = RigheCRF(r, t, 24);
    EXPECT_TRUE(righe.contains("              Nr./Totale"));
    EXPECT_TRUE(righe.contains("Scontrini             12"));
    EXPECT_TRUE(righe.contains("                 1234,50"));
    EXPECT_FALSE(righe.join('\n').contains("da nr."));
    QLocale::setDefault(QLocale::c());
}

TEST_P(TakingsText, NonFiscalRollThroughTheFiscalPrinter)
{
    const QString folder = dir.filePath(QStringLiteral("ElaManager"));
    FiscalPrinterSimulator printer(folder);
    // The simulator and the driver work on the same folder, and the simulator must be running
    // before the print starts, or nothing would take up the job.
    printer.start(5);
    FiscalJobFileDriver driver(folder);
    driver.setTimeoutMs(30000);
    TDmPrintRiepilogoIncassi dm(db.get(), *settings, prompter);
    dm.SetFiscalDriver(&driver);
    dm.SetOraStampa(Ora);
    dm.StampaRiepilogo(periodo(), true);
    // The journal entry is the sign that the roll was printed, so the texts are read only after it
    // exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return printer.journal().receipts().size() == 1; }, 30000));
    const FiscalJournalReceipt &roll = printer.journal().receipts().first();
    EXPECT_FALSE(roll.fiscal);
    ASSERT_GE(roll.texts.size(), 10);
    EXPECT_EQ(roll.texts.at(0), "STAMPA RIEPILOGO INCASSI");
    EXPECT_EQ(roll.texts.at(1), "Stampato:02/04/2026 08:15:30");
    const QString all = roll.texts.join('|');
    EXPECT_TRUE(all.contains("Vendite lorde")) << all.toStdString();
    // The gross sales alone on their line, at the roll's width; no company, no ranges.
    bool found = false;
    // The trimmed text must equal the amount, which rules out a label on the same line, and the
    // untrimmed text must end with it, which rules out trailing blanks. Only padding on the left
    // is allowed.
    for (const QString &t : roll.texts)
        found = found || (t.trimmed() == "223,00" && t.endsWith("223,00"));
    EXPECT_TRUE(found) << all.toStdString();
    EXPECT_FALSE(all.contains("Trattoria")) << all.toStdString();
    EXPECT_FALSE(all.contains("da nr.")) << all.toStdString();
}

// Runs the parameterized tests once on each database engine. TakingsLines is a plain test outside
// this suite and runs once.
INSTANTIATE_TEST_SUITE_P(Engines, TakingsText,
    ::testing::Values(DriverKind::Sqlite, DriverKind::Postgres), TestSupport::engineName);

} // namespace
