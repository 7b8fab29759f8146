/*
 * Runs the real file driver against the simulator on one temporary folder, so each test goes
 * through the exchange files in both directions. Both live in the test's thread: the printer works
 * only while events are processed, which happens inside the driver's waits and in waitFor(). The
 * tests hand over job files or commands, wait for the driver's notifications and then look at the
 * journal, the display or the folder. The printer's states are set directly through settings().
 */
#include "ClickProbe.h"
#include "FiscalCodes.h"
#include "FiscalJobFileDriver.h"
#include "FiscalPrinterSimulator.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records the driver's notifications.
struct Notifications {
    // Has to be created before the job or command it is to record, as signals raised earlier are
    // lost. The lambdas hold this object's address, so it must stay in place while the driver can
    // still signal.
    explicit Notifications(FiscalDriver &driver)
    {
        QObject::connect(&driver, &FiscalDriver::OnNotifyJob, [this](int j, int c) {
            jobs.append({j, c});
        });
        QObject::connect(&driver, &FiscalDriver::OnNotifyError, [this](int j, int c) {
            errors.append({j, c});
        });
        QObject::connect(
            &driver, &FiscalDriver::OnNotifyCommand, [this](int n, int c, const QString &x) {
                commands.append({n, c, x});
            });
    }
    QList<QVariantList> jobs, errors, commands;
};

// Gives each test a fresh folder with an empty journal, a running printer and an activated driver,
// so job and receipt numbers do not depend on other tests.
class FiscalSimulatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // Started before the driver is activated, so the printer can answer whatever the driver
        // asks from then on.
        printer.start(5);
        driver.setTimeoutMs(3000);
        ASSERT_EQ(driver.Activate(2), 0);
    }

    // Hands a job text to the printer as the fiscal layer does.
    int print(const QByteArray &xml, const QString &name = QStringLiteral("Scontrino 1.xml"))
    {
        // Written outside the exchange folder first; the driver then brings it into the in folder,
        // where EXECUTE looks for it by name alone.
        const QString path = QDir(tmp.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        f.close();
        EXPECT_EQ(driver.SendFileToINFolder(path), 0);
        // Returns the job's number, or an error code. The number says the job is queued, not
        // printed: the outcome comes later with OnNotifyJob.
        return driver.Execute(name);
    }

    // Waits for the next signal of a spy, processing events.
    static bool waitFor(const QList<QVariantList> &list, int count = 1)
    {
        return TestSupport::waitFor([&] { return list.size() >= count; });
    }

    // The order of these members matters: the folder is built from the temporary one, and printer
    // and driver are built on the folder. Destruction runs backwards, so the temporary folder goes
    // last.
    QTemporaryDir tmp;
    QString folder = QDir(tmp.path()).filePath(QStringLiteral("crf"));
    FiscalPrinterSimulator printer {folder};
    FiscalJobFileDriver driver {folder};
};

// A sale of 3,00 less a discount of 0,50 makes 2,50. The voucher pays 1,00, and the 1,50 left is
// not paid by any command before the close. The drawer is opened after the receipt is closed.
const QByteArray receipt
    = "<ECR><CMD><FISCALOPEN/></CMD>\r<CMD><SALE><AMOUNT>3,00</AMOUNT><DESCRIPTION>' Pizza'"
      "</DESCRIPTION><VATVALUE/><LINEOPT>'2 x  1,50'</LINEOPT></SALE></CMD>\r<CMD><SUBTOTAL/></CMD>"
      "\r<CMD><DISCOUNT><AMOUNT>0,50</AMOUNT><DESCRIPTION/></DISCOUNT></CMD>"
      "\r<CMD><NOPAYMENT><DESCRIPTION>'BUONO'</DESCRIPTION><AMOUNT>1,00</AMOUNT></NOPAYMENT></CMD>"
      "<CMD><FISCALCLOSE/></CMD><CMD><OPENDRAWER><DRAWER>1</DRAWER></OPENDRAWER></CMD></ECR>";

} // namespace

TEST_F(FiscalSimulatorTest, JobFileEndsInTheJournalWithItsNumber)
{
    Notifications notes(driver);
    auto &jobs = notes.jobs;
    const int job = print(receipt);
    ASSERT_GT(job, 0);
    ASSERT_TRUE(waitFor(jobs));
    EXPECT_EQ(jobs.at(0).at(0).toInt(), job);
    EXPECT_EQ(jobs.at(0).at(1).toInt(), 0);
    // The printer removes the job file before it notifies the client, so it is already gone here.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("IN/Scontrino 1.xml")));

    ASSERT_EQ(printer.journal().receipts().size(), 1);
    const FiscalJournalReceipt &r = printer.journal().receipts().first();
    EXPECT_EQ(r.number, 1);
    EXPECT_DOUBLE_EQ(r.total, 2.5);
    // The sale and the discount: the subtotal adds no line.
    ASSERT_EQ(r.lines.size(), 2);
    // The quotes around the text are dropped, but the space inside them is kept.
    EXPECT_EQ(r.lines[0].description, " Pizza");
    // The roll shows the quantity line of a sale of two above it, and every line of the
    // receipt as wide as the roll.
    EXPECT_EQ(r.lines[0].quantity, "2 x  1,50");
    const QStringList roll = FiscalReceiptText(r).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const qsizetype at = roll.indexOf(QStringLiteral("2 x  1,50"));
    ASSERT_GE(at, 0) << roll.join(QLatin1Char('\n')).toStdString();
    // 31 characters of description and 5 of amount fill the 36 of the roll.
    EXPECT_EQ(roll.value(at + 1), QStringLiteral(" Pizza").leftJustified(31) + " 3,00");
    EXPECT_EQ(roll.last(), QString(36, QLatin1Char('-')));
    ASSERT_EQ(r.payments.size(), 2) << "the rest is taken as cash at the close";
    EXPECT_EQ(r.payments[0].description, "BUONO");
    EXPECT_DOUBLE_EQ(r.payments[1].amount, 1.5);
    EXPECT_EQ(printer.drawerOpenings(), 1);

    // The second receipt of the day gets number 2; a Z closure starts the count again
    // and the journal survives a restart of the printer.
    ASSERT_GT(print(receipt, "Scontrino 2.xml"), job);
    ASSERT_TRUE(waitFor(jobs, 2));
    EXPECT_EQ(printer.journal().receipts().last().number, 2);
    QString extra;
    ASSERT_EQ(driver.LockExclusive(), 0);
    EXPECT_EQ(driver.DirectCommand("<FISCALREPORT/>", extra), 0);
    driver.UnlockExclusive();
    // A second journal read from the same file shows what was really written to disk, not what the
    // printer holds in memory.
    FiscalJournal reread(QDir(folder).filePath("journal.json"));
    reread.load();
    ASSERT_EQ(reread.closures().size(), 1);
    EXPECT_EQ(reread.closures().first().receipts, 2);
    // Two receipts of 2,50 each.
    EXPECT_DOUBLE_EQ(reread.closures().first().total, 5.0);
    EXPECT_EQ(reread.dailyCounter(), 0);
    ASSERT_FALSE(reread.receipts().isEmpty());
    // The closure starts the count again but keeps the receipts of the day, with their lines.
    EXPECT_EQ(reread.receipts().first().lines.value(0).quantity, "2 x  1,50");
}

TEST_F(FiscalSimulatorTest, InvalidJobsEndWithAnError)
{
    Notifications notes(driver);
    auto &jobs = notes.jobs;
    const QByteArray cases[] = {
        "<ECR><CMD><SALE><AMOUNT>1,00</AMOUNT></SALE></CMD></ECR>", // nothing open
        "<ECR><CMD><FISCALOPEN/></CMD><CMD><PRINT><MESSAGE/></PRINT></CMD></ECR>", // not closed
        "<ECR><CMD><FISCALOPEN/></CMD><CMD><BOGUS/></CMD>", // bad XML, unknown
        "<ECR><CMD><NOFISCALOPEN/></CMD><CMD><SALE/></CMD></ECR>", // sale on non-fiscal
    };
    int n = 0;
    for (const QByteArray &xml : cases) {
        // The printer accepts a job without reading it, so even a wrong one gets a number; the
        // error comes with the notification. Each case has its own file name and is waited for
        // before the next, so the last notification belongs to it.
        ASSERT_GT(print(xml, QStringLiteral("Scontrino %1.xml").arg(n)), 0);
        ASSERT_TRUE(waitFor(jobs, ++n));
        EXPECT_EQ(jobs.last().at(1).toInt(), FiscalCodes::InvalidJob) << xml.constData();
    }
    // Three of the four jobs had opened a document before the error, and none of it was stored.
    EXPECT_TRUE(printer.journal().receipts().isEmpty());
    // A file that is not in the folder is refused at once, with no job and no notification.
    EXPECT_EQ(driver.Execute("missing.xml"), FiscalCodes::FileNotFound);
}

// A job file is one job by its name: handed over again while it waits, after it
// printed, or to a printer started again, it is answered with its number and printed
// once. A new name is a new job.
TEST_F(FiscalSimulatorTest, AJobHandedOverAgainIsTheSameJobAndPrintsOnce)
{
    Notifications notes(driver);
    auto &jobs = notes.jobs;
    const int primo = print(receipt, QStringLiteral("Scontrino A.xml"));
    ASSERT_GT(primo, 0);
    ASSERT_TRUE(waitFor(jobs));
    // The same number comes back, with a second notification that the client would need if it had
    // missed the first.
    EXPECT_EQ(print(receipt, QStringLiteral("Scontrino A.xml")), primo);
    ASSERT_TRUE(waitFor(jobs, 2));
    EXPECT_EQ(jobs.at(1), (QVariantList {primo, 0}));
    EXPECT_EQ(printer.journal().receipts().size(), 1);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("IN/Scontrino A.xml")))
        << "the copy handed over again is taken away";

    // While it waits for the printer.
    printer.settings().busy = true;
    // A busy printer still queues jobs, which keeps this one waiting while it is handed over a
    // second time.
    const int secondo = print(receipt, QStringLiteral("Scontrino B.xml"));
    ASSERT_GT(secondo, primo);
    EXPECT_EQ(print(receipt, QStringLiteral("Scontrino B.xml")), secondo);
    printer.settings().busy = false;
    ASSERT_TRUE(waitFor(jobs, 3));
    // The two deliveries of B are one entry in the queue, and so add one receipt.
    EXPECT_EQ(jobs.at(2), (QVariantList {secondo, 0}));
    EXPECT_EQ(printer.journal().receipts().size(), 2);

    // The printer started again knows the jobs of its journal.
    printer.stop();
    // The first printer is stopped before this one starts, or both would take requests from the
    // same folder. This one knows A only from the journal file.
    FiscalPrinterSimulator riavviata(folder);
    riavviata.start(5);
    EXPECT_EQ(print(receipt, QStringLiteral("Scontrino A.xml")), primo);
    ASSERT_TRUE(waitFor(jobs, 4));
    EXPECT_EQ(riavviata.journal().receipts().size(), 2);
    const int terzo = print(receipt, QStringLiteral("Scontrino C.xml"));
    // The job counter goes on from the journal, so a new job cannot take the number of an old one.
    EXPECT_GT(terzo, secondo);
    ASSERT_TRUE(waitFor(jobs, 5));
    EXPECT_EQ(riavviata.journal().receipts().size(), 3);
}

// The question whether the printer answers does not wait: one question at a time stays
// in the printer's folder, and it is answered once the printer comes back.
TEST_F(FiscalSimulatorTest, AProbeIsAnsweredWhenThePrinterComesBack)
{
    int risposte = 0;
    QObject::connect(&driver, &FiscalDriver::OnPrinterAnswer, [&risposte] { ++risposte; });
    driver.Probe();
    ASSERT_TRUE(TestSupport::waitFor([&] { return risposte == 1; }));

    printer.stop();
    QElapsedTimer t;
    t.start();
    driver.Probe();
    driver.Probe();
    EXPECT_LT(t.elapsed(), 1000) << "a question never waits for the printer";
    // The second question finds the first still unanswered and adds no file of its own.
    EXPECT_EQ(QDir(QDir(folder).filePath("IN")).entryList({"req-*"}, QDir::Files).size(), 1);
    (void)TestSupport::waitFor([] { return false; }, 300);
    // Nothing is counted while the printer is stopped: an answer has to come from the printer
    // itself.
    EXPECT_EQ(risposte, 1);
    printer.start(5);
    ASSERT_TRUE(TestSupport::waitFor([&] { return risposte == 2; }));
    (void)TestSupport::waitFor([] { return false; }, 200);
    // The extra wait would show a second answer if both questions had been sent.
    EXPECT_EQ(risposte, 2);
    EXPECT_TRUE(QDir(QDir(folder).filePath("IN")).entryList({"req-*"}, QDir::Files).isEmpty());
}

TEST_F(FiscalSimulatorTest, PaperOutStopsTheJobUntilTheOperatorAnswers)
{
    Notifications n(driver);
    auto &jobs = n.jobs;
    auto &errors = n.errors;
    // Set before the job is handed over, so it is stopped before anything is printed.
    printer.settings().paperOut = true;
    const int first = print(receipt, "a.xml");
    ASSERT_TRUE(waitFor(errors));
    EXPECT_EQ(errors.at(0).at(0).toInt(), first);
    EXPECT_EQ(errors.at(0).at(1).toInt(), FiscalCodes::PaperOut);
    EXPECT_TRUE(jobs.isEmpty());
    // An answer of 1 goes on: the printer takes it that there is new paper and prints the waiting
    // job. That clears the setting, which is why it is set again below.
    driver.AnswerError(first, 1);
    ASSERT_TRUE(waitFor(jobs));
    EXPECT_EQ(jobs.at(0).at(1).toInt(), 0);
    EXPECT_EQ(printer.journal().receipts().size(), 1);

    printer.settings().paperOut = true;
    const int second = print(receipt, "b.xml");
    ASSERT_TRUE(waitFor(errors, 2));
    // An answer of 0 gives the job up: it ends with the paper error and leaves no receipt.
    driver.AnswerError(second, 0);
    ASSERT_TRUE(waitFor(jobs, 2));
    EXPECT_EQ(jobs.at(1).at(1).toInt(), FiscalCodes::PaperOut);
    EXPECT_EQ(printer.journal().receipts().size(), 1);
}

TEST_F(FiscalSimulatorTest, ExclusiveLockBusyAndSilentPrinter)
{
    // A second driver on the same folder stands for another program using the same printer.
    FiscalJobFileDriver other(folder);
    other.setTimeoutMs(3000);
    ASSERT_EQ(other.Activate(2), 0);
    ASSERT_EQ(driver.LockExclusive(), 0);
    EXPECT_EQ(other.LockExclusive(), FiscalCodes::Busy);
    QString extra;
    // The lock covers direct commands too, not only a second request for the lock.
    EXPECT_EQ(other.DirectCommand("<OPENDRAWER><DRAWER>1</DRAWER></OPENDRAWER>", extra),
        FiscalCodes::Busy);
    driver.UnlockExclusive();
    EXPECT_EQ(other.LockExclusive(), 0);
    other.UnlockExclusive();

    printer.settings().busy = true;
    // Refused although nobody holds the lock: busy comes before the question of who owns it.
    EXPECT_EQ(driver.LockExclusive(), FiscalCodes::Busy);
    printer.settings().busy = false;

    printer.settings().silent = true;
    // Kept short because no answer will come and the whole time is waited out.
    driver.setTimeoutMs(200);
    EXPECT_EQ(driver.LockExclusive(), FiscalCodes::Timeout);
    // A silent printer does not touch the folder, so it is the driver that has to take its request
    // back.
    EXPECT_TRUE(QDir(QDir(folder).filePath("IN")).entryList({"req-*"}, QDir::Files).isEmpty())
        << "a request that timed out must not run later";
    EXPECT_FALSE(driver.GetErrorDescription(FiscalCodes::Timeout).isEmpty());
}

TEST_F(FiscalSimulatorTest, DirectCommandsAndInfoQueries)
{
    Notifications n(driver);
    auto &commands = n.commands;
    driver.setSendType(1);
    ASSERT_EQ(driver.LockExclusive(), 0);
    ASSERT_EQ(driver.BeginWorkSession(), 0);
    // The order counts: font 2 is chosen before the font in use is read back as "2", and font 9 is
    // refused because the printer has 3. The days are 0 because the new journal has no closure.
    const struct {
        const char *xml;
        int code;
        QString extra;
    } cases[] = {
        {"<GETINFO><ATTRIBUTE>2</ATTRIBUTE></GETINFO>", 0, "CRF 4095"},
        {"<GETPRNINFO><ATTRIBUTE>1</ATTRIBUTE></GETPRNINFO>", 0, "36"},
        {"<SETFONT><ATTRIBUTE>2</ATTRIBUTE></SETFONT>", 0, ""},
        {"<GETPRNINFO><ATTRIBUTE>3</ATTRIBUTE></GETPRNINFO>", 0, "2"},
        {"<SETFONT><ATTRIBUTE>9</ATTRIBUTE></SETFONT>", FiscalCodes::InvalidParameter, ""},
        {"<SHOWCLIENT><ROW>2</ROW><MESSAGE>A&lt;B</MESSAGE></SHOWCLIENT>", 0, ""},
        {"<GETDAYFROMLASTCLOSE/>", 0, "0"},
        {"<NOSUCHCOMMAND/>", FiscalCodes::UnknownCommand, ""},
    };
    for (const auto &c : cases) {
        QString extra;
        EXPECT_EQ(driver.DirectCommand(c.xml, extra), c.code) << c.xml;
        EXPECT_EQ(extra, c.extra) << c.xml;
    }
    // Row 2 is the second entry, and the escaped sign arrives as plain text.
    EXPECT_EQ(printer.display().at(1), "A<B");
    driver.EndWorkSession();
    driver.UnlockExclusive();
    // One notification for each of the eight commands, the two refused ones included.
    ASSERT_TRUE(waitFor(commands, int(std::size(cases))));
    EXPECT_EQ(commands.at(0).at(2).toString(), "CRF 4095");
}

// While the program waits for the printer's answer the screen stays painted, but a
// touch waits for the answer: nothing can start another job in the middle.
TEST_F(FiscalSimulatorTest, ATouchDuringTheWaitForTheAnswerComesAfterIt)
{
    // With no answer coming, the wait lasts the full 150 ms, which leaves time for the probe to
    // act within it.
    printer.settings().silent = true;
    driver.setTimeoutMs(150);
    ClickProbe probe(10);
    EXPECT_EQ(driver.LockExclusive(), FiscalCodes::Timeout);
    // This shows the probe did act during the wait; without it, a count of 0 clicks would prove
    // nothing.
    EXPECT_TRUE(probe.fired());
    EXPECT_EQ(probe.clicks(), 0);
    probe.deliver();
    EXPECT_EQ(probe.clicks(), 1);
}
