/*
 * Runs deferred-receipt batches over the demo sales and checks the bytes, prompts, signals and
 * database rows they leave. The fixture turns the sales into unprinted receipts, load() sets up
 * the documents printer and the timer from an INI, and openReceipts() supplies the table that
 * Start() works through. Printing then advances on timer ticks, so a test waits in the event loop
 * until finished arrives. Documents, port, timer and prompter belong to the fixture and keep their
 * state from one batch to the next within a test.
 */
#include "DeferredReceiptBatch.h"
#include "DemoIniFiles.h"
#include "DemoSaleDocs.h"
#include "DeskSaleDocuments.h"
#include "FakePort.h"
#include "GoldenBytes.h"
#include "IniFile.h"
#include "SaleDocumentPrinter.h"
#include "Table.h"
#include "TestSupport.h"

#include <QDir>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Stands in for the operator's dialogs: both kinds of text land in shown, so a test can count the
// prompts afterwards.
struct ScriptedPrompter : desk::DeskSalePrompter {
    QStringList shown;
    QList<bool> answers; // OK or Abort, in order; then OK
    void Information(const QString &text) override { shown << text; }
    bool OkOrAbort(const QString &text) override
    {
        shown << text;
        // Once the script runs out the answer is OK, so a test that sets no answers prints
        // straight through.
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};

class DeferredReceiptBatchTest : public ::testing::Test {
protected:
    // PROGRESSIVO - 1000 gives sales 1001, 1002 and 1003 the waiting numbers 1, 2 and 3, so a
    // filter on NR_OPNONSTAMPATE > 0 finds them until printing sets the number to 0.
    void SetUp() override
    {
        // The default locale holds for the whole process, which is why TearDown puts the C locale
        // back.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        // Three receipts registered without printing; the form numbered the first.
        demo.db().db().exec(QStringLiteral(
            "update Venditat set TIPODOCUMENTO = 'RI', NR_OPNONSTAMPATE = PROGRESSIVO - 1000, "
            "DOCUMENTOSTAMPATO = 'N'"));
        // ResetDocPrintTimer takes its interval from this column, so the update has to come before
        // load(); at 1 ms per tick the batches end quickly.
        demo.db().db().exec(QStringLiteral("update Stampanti set NR_INTERVALLO_TIMER = 1"));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    void load(const QByteArray &doc)
    {
        const QString path = demo.folder() + QStringLiteral("/Cuvodesk.ini");
        TestSupport::writeFile(path, doc + "[Stampe vendita CP]\r\nPortaStampante=\r\n");
        ini = std::make_unique<IniFile>(path);
        docs.LoadDocPrinterSettings(*ini, &port);
        docs.LoadCPPrinterSettings(*ini, nullptr);
        docs.printers().ResetDocPrintTimer(timer);
    }
    // The closed sales the filter keeps, on the first of them.
    std::unique_ptr<Table> openReceipts(const QString &filter)
    {
        auto receipts = std::make_unique<Table>(&demo.db().db(), QStringLiteral("Venditat"));
        receipts->setFilter(filter);
        receipts->setFiltered(true);
        receipts->open();
        receipts->first();
        return receipts;
    }
    // One string per sale: number, colon, receipt number, printed flag, waiting number.
    // "1001:51S0" is sale 1001 printed as receipt 51 and no longer waiting.
    QStringList receiptNumbers()
    {
        QStringList out;
        QSqlQuery q = demo.db().db().exec(QStringLiteral(
            "select PROGRESSIVO, NUMERORICEVUTA, DOCUMENTOSTAMPATO, NR_OPNONSTAMPATE from "
            "Venditat order by PROGRESSIVO"));
        while (q.next())
            out << QStringLiteral("%1:%2%3%4")
                       .arg(q.value(QStringLiteral("PROGRESSIVO")).toInt())
                       .arg(q.value(QStringLiteral("NUMERORICEVUTA")).toInt())
                       .arg(q.value(QStringLiteral("DOCUMENTOSTAMPATO")).toString())
                       .arg(q.value(QStringLiteral("NR_OPNONSTAMPATE")).toInt());
        return out;
    }

    // The database must exist before docs is built on it and outlive it, so demo stays declared
    // first.
    DemoSaleDocs demo;
    desk::DeskSaleDocuments docs {demo.db().db()};
    std::unique_ptr<IniFile> ini;
    FakePort port;
    QTimer timer;
    ScriptedPrompter prompter;
};

int count(const QByteArray &all, const QByteArray &what)
{
    int n = 0;
    for (qsizetype i = all.indexOf(what); i >= 0; i = all.indexOf(what, i + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(DeferredReceiptBatchTest, ReceiptsOneByOneAreNumberedAsTheyPrint)
{
    load(
        "[Stampe documenti vendita]\r\nCodStampante=1\r\nNumeroRigheTesto=28\r\nMargineAlto=0\r\n");
    // With the counter at 50 the next receipt is 51. Sale 1001 takes it below, before the batch
    // starts, as the form would do; the batch itself numbers only the further ones, 52 and 53.
    docs.SetProgDocumento(QStringLiteral("RI"), 50);
    const std::unique_ptr<Table> receipts = openReceipts(QStringLiteral("NR_OPNONSTAMPATE > 0"));
    ASSERT_TRUE(docs.MarkReceiptPrinted(1001, 1, *receipts));

    desk::DeferredReceiptBatch batch(docs, prompter);
    QList<int> remaining;
    QObject::connect(
        &batch, &desk::DeferredReceiptBatch::remainingChanged, [&](int n) { remaining << n; });
    bool done = false;
    bool completed = false;
    QObject::connect(
        &batch, &desk::DeferredReceiptBatch::finished, [&](bool ok, const QString &error) {
            EXPECT_EQ(error, QString());
            completed = ok;
            done = true;
        });
    // Marking was given this same table, so the cursor is put back on the first receipt whatever
    // row it was left on.
    receipts->first();
    batch.Start(desk::DeferredReceiptBatch::Mode::Single, *receipts, 3, port, timer);
    // The wait runs the event loop, without which the timer would not tick. done is set on failure
    // too, so a failed batch ends the wait at once and shows up in completed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
    EXPECT_TRUE(completed);
    EXPECT_EQ(remaining, (QList<int> {2, 1, 0}));
    EXPECT_EQ(receiptNumbers(), (QStringList {"1001:51S0", "1002:52S0", "1003:53S0"}));
    const QByteArray all = port.all();
    for (const QByteArray number : {"RICEVUTA n. 51", "RICEVUTA n. 52", "RICEVUTA n. 53"})
        EXPECT_GE(count(all, number), 1) << number.constData();
    // A new sheet before each further receipt, and before each further page of one.
    const int sheets = count(all, "RICEVUTA n. 5");
    // The heading comes once per page and the prefix matches 51 to 53, so more than three means
    // that some receipt overflowed its 28 lines. The first sheet needs no prompt: 5 sheets would
    // give 4 prompts, 2 for the next receipts and 5 - 3 = 2 for further pages.
    EXPECT_GT(sheets, 3);
    EXPECT_EQ(prompter.shown.count("Inserire un foglio nuovo nella stampante per la prossima "
                                   "ricevuta e premere OK"),
        2);
    EXPECT_EQ(
        prompter.shown.count("Inserire un foglio nuovo nella stampante e premere OK"), sheets - 3);
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(docs.printer().busy());
}

TEST_F(DeferredReceiptBatchTest, CumulativeReceiptPrintedAgainOnAbort)
{
    // With 60 lines each receipt fits on one page, so counting headings counts printings.
    load(
        "[Stampe documenti vendita]\r\nCodStampante=1\r\nNumeroRigheTesto=60\r\nMargineAlto=0\r\n");
    // The cumulative receipts of two customers, as the deferred-receipt form keeps them.
    const std::unique_ptr<Table> receipts = openReceipts(QStringLiteral("PROGRESSIVO >= 1002"));
    desk::DeferredReceiptBatch batch(docs, prompter);
    QStringList status;
    QObject::connect(
        &batch, &desk::DeferredReceiptBatch::statusChanged, [&](const QString &s) { status << s; });
    bool done = false;
    // Here done follows ok, so a batch that finishes without success runs into the timeout and
    // fails the assertion.
    QObject::connect(&batch, &desk::DeferredReceiptBatch::finished,
        [&](bool ok, const QString &) { done = ok; });
    // Abort after the first printing of 1002 prints it again, OK moves on, and 1003 finds the
    // script empty, which is OK too: three prompts in all. The reprint keeps number 18.
    prompter.answers = {false, true};
    batch.Start(desk::DeferredReceiptBatch::Mode::Cumulative, *receipts, 2, port, timer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
    // 1002 twice (Abort, then OK), 1003 once with its badge total.
    EXPECT_EQ(count(port.all(), "RICEVUTA n. 18"), 2);
    EXPECT_EQ(count(port.all(), "RICEVUTA n. 19"), 1);
    EXPECT_EQ(count(port.all(), "TOTALE BADGE"), 1);
    EXPECT_EQ(status,
        (QStringList {"Stampa Ricevuta Nr. 18 in corso...", "Stampa Ricevuta Nr. 18 in corso...",
            "Stampa Ricevuta Nr. 19 in corso..."}));
    EXPECT_EQ(prompter.shown.count("Premere OK per continuare o ABORT per ristampare"), 3);
}

// Deferred receipts one by one and a cumulative receipt, with the layout of the demo
// venue's documents printer (its own back-office INI), as their bytes reach the printer.
TEST_F(DeferredReceiptBatchTest, BothBatchesWithTheDemoLayoutMatchTheirGoldenFiles)
{
    const QString venue = demo.folder() + QStringLiteral("/venue");
    ASSERT_TRUE(QDir().mkpath(venue));
    DemoIniFiles::write(venue);
    const struct {
        desk::DeferredReceiptBatch::Mode mode;
        const char *golden;
    } batches[] = {{desk::DeferredReceiptBatch::Mode::Single, "deferred_single_demo.prn"},
        {desk::DeferredReceiptBatch::Mode::Cumulative, "deferred_cumulative_demo.prn"}};
    // Both batches work on one database, so what the first writes to the sales is there for the
    // second; changing the order can change the second golden file.
    for (const auto &b : batches) {
        SCOPED_TRACE(b.golden);
        load(TestSupport::readFile(venue + QStringLiteral("/Cuvodesk.ini")));
        // The port gathers writes across batches; without this the second comparison would start
        // with the first batch's bytes.
        port.writes.clear();
        // Chosen by sale number because the single batch clears waiting numbers, and a filter on
        // those would lose receipts in the second pass.
        const std::unique_ptr<Table> receipts = openReceipts(QStringLiteral("PROGRESSIVO >= 1002"));
        desk::DeferredReceiptBatch batch(docs, prompter);
        bool done = false;
        QObject::connect(
            &batch, &desk::DeferredReceiptBatch::finished, [&](bool ok, const QString &error) {
                EXPECT_EQ(error, QString());
                done = ok;
            });
        batch.Start(b.mode, *receipts, 2, port, timer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
        // Receipts marked as printed take today's date as their issue date, so dates are masked to
        // let the golden files match on any day.
        TestSupport::expectGolden(QStringLiteral(DESKSALE_TEST_DATA "/") + QLatin1String(b.golden),
            TestSupport::maskDates(port.all()));
    }
}
