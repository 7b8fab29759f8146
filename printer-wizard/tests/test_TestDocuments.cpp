/*
 * Prints the sample documents of sale 99999 through TDmTouchTables and sends fiscal test receipts
 * to a simulated printer through TDmFiskora. Printer ports are pointed at files in the venue
 * folder, so a test can compare what was printed as text or bytes. The usual path is: write the
 * INI settings, build the modules, start the print, wait for documentoFinito, then look at the
 * output, the sale tables and the prompter's messages. The last test leaves the demo's own printer
 * settings in place and compares with a golden file.
 */
#include "Database.h"
#include "ElamiTipi.h"
#include "FiscalCodes.h"
#include "FiscalJobFileDriver.h"
#include "FiscalPrinterSimulator.h"
#include "GoldenBytes.h"
#include "IniFile.h"
#include "ReportDevicesRecorder.h"
#include "TDmFileIni.h"
#include "TDmFiskora.h"
#include "TDmTouchTables.h"
#include "TKvoElami.h"
#include "TScontrino.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "WizardFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sends receipts and bills to two different files, so a document on the wrong printer shows up at
// once. The settings are in the INI before a test builds its TDmFileIni.
class TestDocumentsTest : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        db.open(QStringLiteral("CUVOMATEURO"));
        IniFile back(path(QStringLiteral("Cuvodesk.ini")));
        back.writeString(QStringLiteral("Stampe documenti vendita"),
            QStringLiteral("PortaStampante"), QStringLiteral("file:stampe/ricevute.txt"));
        back.writeString(QStringLiteral("Stampe vendita CP"), QStringLiteral("PortaStampante"),
            QStringLiteral("file:stampe/conti.txt"));
        back.writeString(QStringLiteral("Stampe vendita CP"), QStringLiteral("CodStampante"),
            QStringLiteral("1"));
        for (const char *section : {"Stampe documenti vendita", "Stampe vendita CP"}) {
            back.writeString(QLatin1String(section), QStringLiteral("NumeroRigheTesto"), "70");
            back.writeString(QLatin1String(section), QStringLiteral("MargineAlto"), "2");
        }
        // The lines go out quickly.
        db.exec(QStringLiteral("UPDATE Stampanti SET NR_INTERVALLO_TIMER = 1"));
    }
    // Counts the rows of sale 99999. The -1 for a query without a result differs from both 0 and
    // 1, so a failed query cannot pass for an empty table. The table name is put into the text
    // because SQL cannot bind it as a value.
    int rows(const QString &table)
    {
        QSqlQuery q
            = db.exec(QStringLiteral("SELECT COUNT(*) AS QUANTI FROM %1 WHERE PROGRESSIVO = 99999")
                          .arg(table));
        return q.next() ? q.value(QStringLiteral("QUANTI")).toInt() : -1;
    }
    // Prints and waits for the document's end; the error text.
    QString print(prelvo::TDmTouchTables &tables, int kind)
    {
        // The spy has to exist before the print starts, as a document may end inside the call
        // itself.
        QSignalSpy finished(&tables, &prelvo::TDmTouchTables::documentoFinito);
        tables.StampaDocumentoProva(99999, kind);
        // Neither busy nor finished means that no document was started. The texts in angle
        // brackets keep this and the timeout apart from the empty string, which stands for
        // success.
        if (!tables.Occupato() && finished.isEmpty())
            return QStringLiteral("<niente in stampa>");
        // wait() looks for a new signal, so it is skipped if the signal has already come;
        // otherwise it would run into its 20 seconds.
        if (finished.isEmpty() && !finished.wait(20000))
            return QStringLiteral("<tempo scaduto>");
        return finished.first().first().toString();
    }

    Database db {TestSupport::session()};
};

TEST_F(TestDocumentsTest, ATestReceiptAndATestBillOnTheirFileSinks)
{
    TDmFileIni fileIni(venue);
    prelvo::TDmTouchTables tables(db, fileIni, prompter);
    EXPECT_EQ(print(tables, prelvo::TDmTouchTables::Ricevuta), "");
    const QByteArray receipt = read(QStringLiteral("stampe/ricevute.txt"));
    // Ten lines of the demo's article 1, used as it is, adding up to 385.
    EXPECT_TRUE(receipt.contains("RICEVUTA n. 999")) << receipt.toStdString();
    // Line n sells n pieces at n, so the tenth is 10 x 10.00 = 100.00 and the total is 1 + 4 + 9 +
    // ... + 100 = 385.
    EXPECT_TRUE(receipt.contains("10  COPERTO             10.00   100.00"));
    EXPECT_TRUE(receipt.contains("TOT. LORDO                       385.00"));
    EXPECT_TRUE(read(QStringLiteral("stampe/conti.txt")).isEmpty());
    // The sample sale is gone again.
    EXPECT_EQ(rows(QStringLiteral("Venditat")), 0);
    EXPECT_EQ(rows(QStringLiteral("Venditad")), 0);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('|').toStdString();

    // The bill goes to the bill printer, also when both printers share a port.
    EXPECT_EQ(print(tables, prelvo::TDmTouchTables::ContoProva), "");
    const QByteArray bill = read(QStringLiteral("stampe/conti.txt"));
    EXPECT_TRUE(bill.contains("385.00")) << bill.toStdString();
    EXPECT_FALSE(bill.contains("RICEVUTA"));
    EXPECT_EQ(rows(QStringLiteral("Venditat")), 0);
}

TEST_F(TestDocumentsTest, ARealSale99999IsPrintedAsItIsAndKeptOnNo)
{
    TDmFileIni fileIni(venue);
    prelvo::TDmTouchTables tables(db, fileIni, prompter);
    // The head, the line and the variant share PROGRESSIVO 99999 and FRAZIONAMENTO 1, and the
    // variant hangs on RIGA 1. One piece at 12 makes a receipt that cannot be mistaken for the
    // sample's 385.00.
    db.exec(QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, TIPODOCUMENTO, "
                           "IMPORTO) VALUES (99999, 1, 'RI', 12)"));
    db.exec(QStringLiteral("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, "
                           "QTAORDINATA, PREZZOUNITARIO, DESCRIZIONE) VALUES (99999, 1, 1, 1, 1, "
                           "12, 'Vendita vera')"));
    db.exec(QStringLiteral("INSERT INTO M_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, "
                           "ID_VARIANTE, DESCRIZIONE, PREZZO) VALUES (99999, 1, 1, 5, 'Senza "
                           "sale', 0)"));
    // Set before printing, because the question about the existing sale comes up during the print.
    prompter.answer = false;
    EXPECT_EQ(print(tables, prelvo::TDmTouchTables::Ricevuta), "");
    const QByteArray receipt = read(QStringLiteral("stampe/ricevute.txt"));
    // Unit price and line amount are both 12.00, so the existing sale was printed and not the
    // sample.
    EXPECT_TRUE(receipt.contains("12.00    12.00")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains("Senza sale"));
    EXPECT_FALSE(receipt.contains("385.00"));
    // An ASSERT, as first() on an empty list is not allowed.
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages.first().startsWith(
        "?: La stampa di prova si basa sul movimento di vendita 99999 che esiste già nei dati."));
    EXPECT_EQ(rows(QStringLiteral("Venditat")), 1);
    EXPECT_EQ(rows(QStringLiteral("Venditad")), 1);

    // Yes removes it with its lines and their variants.
    prompter.answer = true;
    // The empty result tells that a document was printed to its end on this run too, besides the
    // removal checked below.
    EXPECT_EQ(print(tables, prelvo::TDmTouchTables::Ricevuta), "");
    EXPECT_EQ(rows(QStringLiteral("Venditat")), 0);
    EXPECT_EQ(rows(QStringLiteral("Venditad")), 0);
    EXPECT_EQ(rows(QStringLiteral("M_Varianti")), 0);
}

TEST_F(TestDocumentsTest, APrinterWithoutPortOrOnAPageReportPrintsNothing)
{
    IniFile(path(QStringLiteral("Cuvodesk.ini")))
        .writeString(
            QStringLiteral("Stampe vendita CP"), QStringLiteral("PortaStampante"), QString());
    TDmFileIni fileIni(venue);
    prelvo::TDmTouchTables tables(db, fileIni, prompter);
    // An empty port stops the bill before anything starts: one error message, no document, and no
    // sample sale left in the table.
    EXPECT_EQ(print(tables, prelvo::TDmTouchTables::ContoProva), "<niente in stampa>");
    EXPECT_EQ(
        prompter.messages, QStringList {"e: ATTENZIONE!!!\n\rCOM Stampante Conto prova errata."});
    EXPECT_EQ(rows(QStringLiteral("Venditat")), 0);

    // These settings change while tables already exists, and the next print follows them, so they
    // are not fixed when the object is built. The receipt is now meant for a page report, with a
    // layout value that prints nothing here.
    IniFile(path(QStringLiteral("Tessarino.ini")))
        .writeString(QStringLiteral("Generale"), QStringLiteral("RicevutaInStampante"), "1");
    IniFile(path(QStringLiteral("Cuvodesk.ini")))
        .writeString(QStringLiteral("Stampe documenti vendita"),
            QStringLiteral("Personalizzazione"), QStringLiteral("LA ROVA"));
    EXPECT_EQ(print(tables, prelvo::TDmTouchTables::Ricevuta), "<niente in stampa>");
    EXPECT_TRUE(read(QStringLiteral("stampe/ricevute.txt")).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("Venditat")), 0);
}

// A receipt on a page printer: the A5 layout (empty or "CUSTOM") and "PERS1" print the
// test sale as the touch program would; the sale goes afterwards.
TEST_F(TestDocumentsTest, TestReceiptOnAPagePrinterToPdf)
{
    // This switch takes the receipt away from the line printer, which is why the text file is
    // still empty at the end of the test.
    IniFile(path(QStringLiteral("Tessarino.ini")))
        .writeString(QStringLiteral("Generale"), QStringLiteral("RicevutaInStampante"), "1");
    TDmFileIni fileIni(venue);
    prelvo::TDmTouchTables tables(db, fileIni, prompter);
    // Without page devices the receipt is refused, and the sale still goes.
    EXPECT_THROW(
        tables.StampaDocumentoProva(99999, prelvo::TDmTouchTables::Ricevuta), std::runtime_error);
    // The exception must not leave the sample sale behind, or the next print would find it and ask
    // about it.
    EXPECT_EQ(rows(QStringLiteral("Venditat")), 0);

    QTemporaryDir dir;
    ReportDevicesRecorder devices;
    // The lower-case spelling is deliberate input: the layout value is matched without regard to
    // case.
    for (const QString &layout : {QString(), QStringLiteral("custom"), QStringLiteral("PERS1")}) {
        SCOPED_TRACE(layout.toStdString());
        IniFile(path(QStringLiteral("Cuvodesk.ini")))
            .writeString(QStringLiteral("Stampe documenti vendita"),
                QStringLiteral("Personalizzazione"), layout);
        // The layout name leads the file name, so each pass reads its own PDF; the empty layout
        // gives plain ricevuta.pdf.
        const QString pdf = dir.filePath(layout + QStringLiteral("ricevuta.pdf"));
        tables.ImpostaStampaPagina(&devices, ReportDestination::pdf(pdf));
        tables.StampaDocumentoProva(99999, prelvo::TDmTouchTables::Ricevuta);
        // There is no wait for documentoFinito here: the page print is complete when
        // StampaDocumentoProva returns.
        const QString text = TestSupport::pdfToText(pdf);
        ASSERT_FALSE(text.isNull());
        // Ten lines of article 1 (the venue's own, used as it is), 1 x 1 up to 10 x 10,
        // and the total paid; the layouts space them apart differently.
        EXPECT_GE(text.count(QStringLiteral("Coperto")), 10) << text.toStdString();
        // Text taken from a PDF has unsteady spacing, so line breaks become blanks and the blanks
        // are then dropped. "10 Coperto 10,00 100,00" turns into "10Coperto10,00100,00", and the
        // patterns accept a point or a comma for the decimals.
        const QString flat = text.simplified().remove(QLatin1Char(' '));
        for (const char *pattern : {"10Coperto10[.,]00100[.,]00", "422[.,]50"})
            EXPECT_TRUE(flat.contains(QRegularExpression(QLatin1String(pattern))))
                << pattern << "\n"
                << text.toStdString();
        EXPECT_EQ(rows(QStringLiteral("Venditat")), 0);
        EXPECT_EQ(rows(QStringLiteral("Venditad")), 0);
    }
    // With a PDF as destination nothing may reach the page devices.
    EXPECT_TRUE(devices.sent.isEmpty());
    EXPECT_TRUE(read(QStringLiteral("stampe/ricevute.txt")).isEmpty());
}

TEST_F(TestDocumentsTest, TestReceiptsThroughTheSimulatedFiscalPrinter)
{
    const QString folder = path(QStringLiteral("ElaManager"));
    // The simulator and the driver must be given the same folder, as they meet through the files
    // in it. The printer is started before fiskora is first asked about it.
    FiscalPrinterSimulator printer(folder);
    printer.start(5);
    FiscalJobFileDriver driver(folder);
    TDmFiskora fiskora(&driver, path(QStringLiteral("Cuvodesk.ini")), prompter);

    // Read before saving: the font is 3 here and becomes 2 below.
    const TDmFiskora::Opzioni o = fiskora.EntraOpzioni();
    EXPECT_EQ(o.numeroFont, 3);
    EXPECT_TRUE(o.modoAbilitato) << "CRF 4095 is a Nettuna";
    // The mixed flags show that each lands on its own key: true, false, true become 1, 0, 1 in the
    // three eo options, and the 2 goes to FontCorrente.
    fiskora.SalvaOpzioni({true, false, true}, 2, true);
    const IniFile back(path(QStringLiteral("Cuvodesk.ini")));
    EXPECT_EQ(back.readString("KvoElamiOptions", "eoOnNotifyJobManager"), "1");
    EXPECT_EQ(back.readString("KvoElamiOptions", "eoOnNotifyErrorManager"), "0");
    EXPECT_EQ(back.readString("KvoElamiOptions", "eoAfterPrintSaveFile"), "1");
    EXPECT_EQ(IniFile(path(QStringLiteral("Cuvodesk.ini")))
                  .readString("KvoElami CRF Info", "FontCorrente"),
        "2");

    // The lines are parted by a bare carriage return. The size is asserted before one of them is
    // picked by position.
    const QStringList info = fiskora.InformazioniStampante().split('\r');
    ASSERT_EQ(info.size(), 14);
    EXPECT_EQ(info.at(1), "Generale: Tipo di macchina = CRF 4095 (cmNettuna)");

    // Collects job number and result code. The connection is made before the first job is sent, so
    // no result is missed.
    QList<std::pair<int, int>> jobs;
    QObject::connect(&fiskora.KvoElami(), &TKvoElami::NotifyJob, [&jobs](int job, int code) {
        jobs.append({job, code});
    });
    fiskora.InviaStampa(stNonFiscale);
    fiskora.InviaStampa(stFiscale);
    // "Stampa inviata" tells that a job was handed over, not how it ended; the result arrives
    // later through NotifyJob.
    EXPECT_EQ(prompter.messages, (QStringList {"i: Stampa inviata", "i: Stampa inviata"}));
    // qWaitFor keeps the event loop running, so the notifications can come in. Both must be there
    // before jobs.at() is used.
    ASSERT_TRUE(QTest::qWaitFor([&jobs] { return jobs.size() == 2; }, 30000));
    // The font list comes out of the printer; the fiscal test receipt reaches it too,
    // where its void line (a sale of negative amount) is refused as an invalid job.
    EXPECT_EQ(jobs.at(0).second, 0);
    EXPECT_EQ(jobs.at(1).second, FiscalCodes::InvalidJob);
    // Two jobs but one receipt in the journal: the refused fiscal job leaves none, so first() is
    // the font list.
    ASSERT_EQ(printer.journal().receipts().size(), 1);
    const FiscalJournalReceipt &fonts = printer.journal().receipts().first();
    EXPECT_FALSE(fonts.fiscal);
    const QString text = fonts.texts.join('|');
    EXPECT_TRUE(text.contains("Elenco caratteri supportati:")) << text.toStdString();
    EXPECT_TRUE(text.contains("Sty: grass. e sottol., Dim: doppia larg. e alt."))
        << text.toStdString();

    // The fiscal test receipt as the printer gets it.
    TScontrino test(stFiscale);
    // Filling works for stFiscale, while a receipt built with type 2 makes ScontrinoFillTest
    // throw.
    ScontrinoFillTest(test);
    EXPECT_THROW(
        {
            TScontrino other(2);
            ScontrinoFillTest(other);
        },
        std::runtime_error);
}

} // namespace

// The test receipt on the demo venue's own documents printer and settings, as the
// technician prints it from the wizard: one page of the ten sample lines, byte for byte.
TEST_F(WizardFixture, TheTestReceiptOnTheDemoPrinterIsOnePage)
{
    // A default-built QLocale takes over the current default, so it has to be made before
    // setDefault.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Puts the locale back on leaving the test, also when a failed ASSERT returns early, so later
    // tests do not print with Italian number formats.
    const auto restore = qScopeGuard([&saved] { QLocale::setDefault(saved); });
    // The plain WizardFixture opens no database and redirects no port here, so the test opens the
    // database itself and the venue's own settings hold.
    Database db {TestSupport::session()};
    db.open(QStringLiteral("CUVOMATEURO"));
    TDmFileIni fileIni(venue);
    prelvo::TDmTouchTables tables(db, fileIni, prompter);
    QSignalSpy finished(&tables, &prelvo::TDmTouchTables::documentoFinito);
    tables.StampaDocumentoProva(99999, prelvo::TDmTouchTables::Ricevuta);
    // The document may be running or already over. If it is neither, the prompter's messages tell
    // why it did not start.
    ASSERT_TRUE(tables.Occupato() || !finished.isEmpty())
        << prompter.messages.join('\n').toStdString();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(60000));
    EXPECT_EQ(finished.first().first().toString(), QString());
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    // Dates are masked before the comparison, because they would differ from one day to the next.
    TestSupport::expectGolden(golden(QStringLiteral("ricevuta_prova_demo.prn")),
        TestSupport::maskDates(read(QStringLiteral("stampe/documenti.txt"))));

    // The demo has no test-bill printer: the technician is told, nothing is printed.
    const QByteArray before = read(QStringLiteral("stampe/documenti.txt"));
    tables.StampaDocumentoProva(99999, prelvo::TDmTouchTables::ContoProva);
    EXPECT_FALSE(tables.Occupato());
    // The messages were empty after the receipt, so the single entry belongs to the bill.
    EXPECT_EQ(prompter.messages,
        QStringList {QStringLiteral("e: ATTENZIONE!!!\n\rCOM Stampante Conto prova errata.")});
    EXPECT_EQ(read(QStringLiteral("stampe/documenti.txt")), before);
}
