/*
 * Runs sale documents from the database to a simulated fiscal printer and checks what comes out at
 * the far end. The fixture puts a driver and a simulator on one shared folder, so a job written by
 * one is picked up by the other. Each receipt test opens a fiscal window on that driver and hands
 * it to the document module before printing, then reads the simulator's journal or the sale's row.
 * The voucher test needs only the database and a callback.
 */
#include "CustomerDisplay.h"
#include "FiscalJobFileDriver.h"
#include "FiscalPrinterSimulator.h"
#include "ItalianLocale.h"
#include "OrderTestDb.h"
#include "ProgramFolder.h"
#include "ReceiptTestSupport.h"
#include "SqlHelpers.h"
#include "TDmDisplayCliente.h"
#include "TDmScontriniSospesi.h"
#include "TDmScontrinoFile.h"
#include "TDmStampaBuoni.h"
#include "TDmStampaDocumento.h"
#include "TKvoElami.h"
#include "Table.h"
#include "TfmScontrino.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Reports no printer and swallows every call, so a receipt seen in a test can only have come
// through the fiscal window.
struct NoOutput : SaleDocumentOutput {
    bool DocumentPrinterConfigured() const override { return false; }
    bool BillPrinterConfigured() const override { return false; }
    void PrintSerialDocument(int, bool, const QString &, double) override { }
    void PrintPageReceipt(const QString &, int, const QString &) override { }
    void PrintA4Invoice(int) override { }
    void OpenDrawerDocPrinter() override { }
    bool Printing() const override { return false; }
    void ShowTotals(const QString &, const QString &) override { }
};

// Driver 8 on the simulated fiscal printer, in a program folder with a Temp folder.
class FmScontrinoTest : public ReceiptModuleTest {
protected:
    void SetUp() override
    {
        ReceiptModuleTest::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath("Temp"));
        ProgramFolder::setPath(dir.path());
        printer.start(5);
        driver.setTimeoutMs(3000);
        settings.driver = 8;
        settings.pathFile = dir.path();
        insertPizzaSale(db, 12, "SC", 3, 2, 10);
        doc = std::make_unique<TDmStampaDocumento>(makeModule(), output);
        doc->PausaDopoDocumentoMs = 0;
    }
    void TearDown() override
    {
        // The document module goes first, while the database and settings of the base fixture are
        // still up.
        doc.reset();
        ReceiptModuleTest::TearDown();
    }

    QTemporaryDir dir;
    // Members are initialised in declaration order: this path needs dir, and the printer and the
    // driver below need this path, so the four must keep their order.
    QString cartella = QDir(dir.path()).filePath("crf");
    FiscalPrinterSimulator printer {cartella};
    FiscalJobFileDriver driver {cartella};
    NoOutput output;
    std::unique_ptr<TDmStampaDocumento> doc;
};

} // namespace

// A closed sale's receipt, the drawer and the register display through the fiscal
// receipt window on the simulated printer.
TEST_F(FmScontrinoTest, ReceiptDrawerAndDisplayOnTheFiscalPrinter)
{
    TfmScontrino fm(&driver, QDir(dir.path()).filePath("Cuvodesk.ini"));
    EXPECT_EQ(fm.KvoElami().objectName(), QStringLiteral("KvoElami"));
    EXPECT_EQ(fm.CaratteriPerRiga(), 36);
    doc->SetFiscalWindow(&fm);
    doc->StampaDocumento(12, QStringLiteral("SC"), false, 0, QStringLiteral("NO"));
    ASSERT_TRUE(attendi([this] { return printer.journal().receipts().size() == 1; }));
    const FiscalJournalReceipt &r = printer.journal().receipts().first();
    EXPECT_TRUE(r.fiscal);
    EXPECT_DOUBLE_EQ(r.total, 6.0);
    ASSERT_FALSE(r.lines.isEmpty());
    EXPECT_TRUE(r.lines.first().description.contains(QStringLiteral("Pizza")));
    EXPECT_DOUBLE_EQ(r.lines.first().amount, 6.0);

    // Compared as a difference, so a drawer opening caused by the receipt above does not count.
    const int aperture = printer.drawerOpenings();
    doc->ApriCassetto(2);
    EXPECT_EQ(printer.drawerOpenings(), aperture + 1);

    settings.usaDisplayCrf = true;
    CustomerDisplay nessuno;
    QTimer timer;
    TDmDisplayCliente display(settings, *module, nessuno, nullptr, timer);
    display.SetFiscalWindow(&fm);
    // The ampersand and angle brackets would be altered by markup escaping left in place; the
    // display must show them as typed.
    display.ShowDisplayRegistratore(QStringLiteral("Pizza & <birra>"), QStringLiteral("6,00"));
    EXPECT_EQ(printer.display(), QStringList({"Pizza & <birra>", "6,00"}));
    EXPECT_TRUE(display.DisplayRegistratoreAttivo());
}

// A printer that never answers: the receipt fails with the fiscal layer's error after
// the driver's time-out, and the register display turns itself off once.
TEST_F(FmScontrinoTest, APrinterThatNeverAnswers)
{
    TfmScontrino fm(&driver, QDir(dir.path()).filePath("Cuvodesk.ini"));
    printer.stop();
    // Cut from the fixture's 3000 ms so that the expected failure comes quickly.
    driver.setTimeoutMs(200);
    fm.KvoElami().SetTimeoutComandoMs(200);
    fm.KvoElami().SetPausaRitentativoMs(1);
    doc->SetFiscalWindow(&fm);
    EXPECT_THROW(doc->StampaDocumento(12, QStringLiteral("SC"), false, 0, QStringLiteral("NO")),
        std::exception);
    // The in-progress state must be cleared on the exception path too, not just after a printed
    // receipt.
    EXPECT_FALSE(doc->StampaScontrinoInCorso());

    settings.usaDisplayCrf = true;
    CustomerDisplay nessuno;
    QTimer timer;
    TDmDisplayCliente display(settings, *module, nessuno, nullptr, timer);
    display.SetFiscalWindow(&fm);
    QStringList messaggi;
    // Stands in for the message box: it collects each text and answers at once, so the test never
    // waits for an operator.
    display.ShowMessage = [&messaggi](TouchMessageKind, const QString &t) {
        messaggi << t;
        return mrOk;
    };
    display.ShowDisplayRegistratore(QStringLiteral("Pizza"), QString());
    // The first call has already failed and switched the display off; a second attempt at the
    // printer would add a second message.
    display.ShowDisplayRegistratore(QStringLiteral("Birra"), QString());
    EXPECT_EQ(messaggi.size(), 1);
    EXPECT_FALSE(display.DisplayRegistratoreAttivo());
}

// The vouchers are numbered from the forced-table counter and printed from the order.
TEST_F(FmScontrinoTest, VouchersTakeTheCounterAndTheOrder)
{
    TDmStampaBuoni buoni(db.cuvo(), db.dm());
    // With no counter row yet, the call must throw and leave the number at 0.
    EXPECT_THROW(buoni.StampaBuoni(), std::runtime_error);
    EXPECT_EQ(buoni.NumeroBuono(), 0);
    db.insert(db.cuvo(), QStringLiteral("Tab_numt"), {{"PROGRESSIVO", 41}});
    int numero = -1;
    Dataset *comanda = nullptr;
    QTimer *timer = nullptr;
    buoni.StampaBuoniComanda = [&](int n, Dataset &c, QTimer &t) {
        numero = n;
        comanda = &c;
        timer = &t;
    };
    buoni.StampaBuoni();
    EXPECT_EQ(numero, 41);
    // Addresses are compared, not contents: the callback must get the data module's own order and
    // timer.
    EXPECT_EQ(comanda, static_cast<Dataset *>(&db.dm().TtMComandaTouch()));
    EXPECT_EQ(timer, db.dm().TimerBuoni());
}

// A printer that took the job and died before it printed it, started again without its
// queue: the job's end never comes, so the till hands the same job over again once the
// printer answers, and it prints once.
TEST_F(FmScontrinoTest, AJobLostByAPrinterStartedAgainIsHandedOverAgainAndPrintsOnce)
{
    // Register 3 matches the number given to the pending-receipts list below, and 'N' marks the
    // sale as not yet printed.
    db.exec(db.cuvo(), "UPDATE Venditat SET CASSA = 3, DOCUMENTOSTAMPATO = 'N'");
    TfmScontrino fm(&driver, QDir(dir.path()).filePath("Cuvodesk.ini"));
    doc->SetFiscalWindow(&fm);
    TDmScontriniSospesi sospesi(db.cuvo(), 3, fm.CartellaJob());
    sospesi.Carica();
    doc->SetScontriniSospesi(&sospesi);
    // The list is a local that dies before TearDown releases the document module. Declared after
    // it, the guard runs first and detaches it.
    const auto sgancia = qScopeGuard([this] { doc->SetScontriniSospesi(nullptr); });
    doc->SetIntervalloRichiestaMs(100);
    doc->AttesaFineJobMs = 500;
    const auto stampato = [this] {
        return SqlHelpers::primo(db.cuvo(),
            QStringLiteral("SELECT DOCUMENTOSTAMPATO FROM Venditat WHERE PROGRESSIVO = 12"))
            .toString();
    };

    printer.settings().busy = true; // it takes the job and prints nothing
    doc->StampaDocumento(12, QStringLiteral("SC"), false, 0, QStringLiteral("NO"));
    // Taking the job is not printing it, so the sale stays unprinted.
    EXPECT_EQ(stampato(), "N");
    printer.stop();
    FiscalPrinterSimulator riavviata(cartella);
    riavviata.start(5);
    ASSERT_TRUE(attendi([&] { return sospesi.IsEmpty(); }));
    EXPECT_EQ(stampato(), "S");
    // Three request intervals of 100 ms more, time for a wrong second hand-over to show up as a
    // second receipt.
    QTest::qWait(300);
    EXPECT_EQ(riavviata.journal().receipts().size(), 1);
}
