/*
 * Checks the sold-by-class summary as bare body lines, as bytes sent to a bill printer and as a
 * fiscal printer's receipt. The fixture sells one article and writes the settings and printer row
 * behind the bill printer cases. There PrintSoldAsText starts a job and run() steps it to its end,
 * while the port records the bytes and scripted answers play the operator. The fiscal case passes
 * through a job folder, so its receipt is awaited.
 */
#include "Database.h"
#include "FiscalJobFileDriver.h"
#include "FiscalPrinterSimulator.h"
#include "IniFile.h"
#include "PrinterText.h"
#include "ProgramFolder.h"
#include "RecordingPort.h"
#include "SalesFixture.h"
#include "ScriptedAnswers.h"
#include "TSoldTextPrint.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SoldTextBody, AmountsEndAtTheLineWidth)
{
    TDatiStampaRiepilogoVenduto d;
    d.DataInizio = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    d.DataFine = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
    d.Cameriere = 3;
    d.NomeCameriere = "Rossi";
    SoldClass vini {"010100", "Vini", {}, 1234.5, 0};
    SoldClass lunga {"020100", "Pizze cotte nel forno a legna", {}, 7.5, 0};
    const QStringList body = BuildSoldTextBody(
        d, {vini, lunga}, 1242, 24, QDateTime(QDate(2026, 4, 1), QTime(9, 5, 7)), {});
    // Amounts end in column 24: "010100 Vini" takes 11 characters and "1234,50" takes 7, which
    // leaves 6 blanks. The second class alone is wider than that, so it stays whole and its amount
    // moves to a line of its own.
    EXPECT_EQ(body,
        QStringList(
            {"RIEP. GRUPPI MERCEOLOGICI", "Stampato:01/04/2026 09:05:07", "Periodo da 01/03/2026",
                "a 31/03/2026", "OPERATORE: Rossi", "", "                  Totale",
                "010100 Vini      1234,50", "020100 Pizze cotte nel forno a legna",
                "                    7,50", "", "TOTALE VENDUTO   1242,00"}));
}

class SoldTextPrintTest : public SalesFixtureTest {
protected:
    void fill() override
    {
        f->merchClass("010100", "Vini");
        f->article(1, "Rosso", "010100", 12);
        f->sale(1, QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        // Two pieces at 12 give the 24,00 that the cases below look for.
        f->line(1, 1, 1, 2, 12);
        // Codes are written as three decimal digits a byte: 027064 goes out as ESC @, 015 as 0x0F
        // and 027105 as ESC i.
        f->insert("Stampanti",
            {{"ID", 1}, {"PRIMARIGA", "027064"}, {"SCOMPRESSO", "015"}, {"STAGLIO", "027105"}});
        ini = std::make_unique<IniFile>(dir.filePath("Cuvodesk.ini"));
        ini->writeString("Stampe documenti vendita", "PortaStampante", dir.filePath("conti.txt"));
        ini->writeInteger("Stampe documenti vendita", "CodStampante", 1);
        ini->writeInteger("Stampe documenti vendita", "DistValImporto", 20);
        ini->writeInteger("Stampe documenti vendita", "NumeroRigheTesto", 10);
        d.DataInizio = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
        d.DataFine = QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59));
    }

    // Ticks until the print ends.
    QString run(TSoldTextPrint &print)
    {
        // This text survives if finished is never emitted, so a print still going after 100 ticks
        // fails the caller's comparison.
        QString error = "not finished";
        QObject::connect(&print, &TSoldTextPrint::finished, [&](const QString &e) { error = e; });
        for (int i = 0; i < 100 && print.busy(); ++i)
            print.SendNextLine();
        return error;
    }

    // Declared before ini, so it is destroyed after it and the folder outlives its user.
    QTemporaryDir dir;
    std::unique_ptr<IniFile> ini;
    TDatiStampaRiepilogoVenduto d;
    ScriptedAnswers answers {false};
    RecordingPort port;
};

TEST_P(SoldTextPrintTest, BillPrinterGetsCodesBodyAndCutWithNewSheets)
{
    TDmRpRiepilogoVenduto m(f->db(), f->db());
    TSoldTextPrint print(f->db(), *ini, answers);
    answers.answers = {true};
    ASSERT_TRUE(print.PrintSoldAsText(m, d, port));
    EXPECT_EQ(run(print), "");
    const QList<QByteArray> lines = port.data.split('\n');
    // Two code lines, nine body lines and the cut; d sets no operator, so the body has no
    // OPERATORE line.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], QByteArray("\x1b@\r"));
    EXPECT_EQ(lines[1], QByteArray("\x0f\r"));
    EXPECT_EQ(lines[2], QByteArray("RIEP. GRUPPI MERCEOLOGICI\r"));
    EXPECT_EQ(lines[8], QByteArray("010100 Vini    24,00\r"));
    EXPECT_EQ(lines[10], QByteArray("TOTALE VENDUTO 24,00\r"));
    EXPECT_EQ(lines[11], QByteArray("\x1bi")) << "the cut ends the print, without a line end";
    // Ten lines to a sheet: one new sheet for the twelve lines.
    EXPECT_EQ(answers.asked,
        QStringList {"Attenzione! Inserire un nuovo modulo e premere ok per proseguire."});
}

TEST_P(SoldTextPrintTest, ContinuousFormQuestionAndSheetRefusalStopThePrint)
{
    ini->writeBool("Stampe documenti vendita", "ModuloContinuo", true);
    TDmRpRiepilogoVenduto m(f->db(), f->db());
    TSoldTextPrint print(f->db(), *ini, answers);
    // The fixture's script says no to the roll question, which ModuloContinuo brings up before any
    // byte is sent.
    EXPECT_FALSE(print.PrintSoldAsText(m, d, port));
    EXPECT_TRUE(port.data.isEmpty());

    // Yes to the roll, no to the new sheet: ten lines went out.
    answers.answers = {true, false};
    ASSERT_TRUE(print.PrintSoldAsText(m, d, port));
    // A refused sheet ends the print early, but not as an error.
    EXPECT_EQ(run(print), "");
    EXPECT_EQ(port.data.count('\n'), 10);
}

TEST_P(SoldTextPrintTest, FiscalRollGetsOneNonFiscalReceiptAtItsWidth)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("Temp"));
    ProgramFolder::setPath(dir.path());
    const QString folder = dir.filePath("crf");
    FiscalPrinterSimulator printer(folder);
    printer.start(5);
    FiscalJobFileDriver driver(folder);
    driver.setTimeoutMs(30000);
    TDmRpRiepilogoVenduto m(f->db(), f->db());
    TSoldTextPrint print(f->db(), *ini, answers);
    print.PrintSoldOnFiscal(m, d, driver, ini->fileName());
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return !printer.journal().receipts().isEmpty(); }, 30000));
    const FiscalJournalReceipt &r = printer.journal().receipts().first();
    EXPECT_FALSE(r.fiscal);
    // The simulated printer has 36 characters a line.
    EXPECT_TRUE(r.texts.contains("010100 Vini                    24,00"))
        << r.texts.join('|').toStdString();
    EXPECT_TRUE(r.texts.contains("TOTALE VENDUTO                 24,00"))
        << r.texts.join('|').toStdString();
}

// Without an instantiation the TEST_P cases would have no parameters to run with.
POS_INSTANTIATE_ON_ENGINES(SoldTextPrintTest);

} // namespace
