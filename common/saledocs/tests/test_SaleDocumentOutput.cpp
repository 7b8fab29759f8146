#include "DemoSaleDocs.h"
#include "FakePort.h"
#include "GoldenBytes.h"
#include "PrintEachOnTimer.h"
#include "PrinterPort.h"
#include "PrinterText.h"
#include "PseudoTerminal.h"
#include "TestSupport.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Golden files of the printed bytes, one per page layout and sale, each holding the
// receipt, the invoice and the bill of the sale as they reach a printer. Run with
// POS_UPDATE_GOLDEN=1 to write them again after a deliberate change of the layout.

namespace {

const QStringList documentTypes
    = {QStringLiteral("RI"), QStringLiteral("FA"), QStringLiteral("CP")};
const QList<int> sales = {1001, 1002, 1003};

QString goldenPath(const QString &layout, int sale)
{
    return QStringLiteral(SALEDOCS_TEST_DATA "/%1_%2.prn").arg(layout).arg(sale);
}

class SaleDocumentOutput : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The single-sheet layout on a port that prints into a file of the folder.
    void loadSheetsIntoFile(PrinterPort &port, const QTemporaryDir &dir)
    {
        demo.loadLayout(QStringLiteral("foglio"), port);
        port.setSettings({QStringLiteral("file:") + dir.filePath(QStringLiteral("out.prn")), 9600,
            8, SerialParity::None});
    }

    DemoSaleDocs demo;
};

} // namespace

TEST_F(SaleDocumentOutput, EveryDocumentOfTheDemoSalesMatchesItsGoldenFile)
{
    for (const QString &layout : DemoSaleDocs::layouts()) {
        for (const int sale : sales) {
            const QString out = demo.folder() + QStringLiteral("/%1_%2.prn").arg(layout).arg(sale);
            // The port is named by the layout's INI (COM1); the test's own file port
            // takes its place, as the caller chooses the port.
            PrinterPort port;
            demo.loadLayout(layout, port);
            port.setSettings({QStringLiteral("file:") + out, 9600, 8, SerialParity::None});
            for (const QString &type : documentTypes)
                EXPECT_EQ(demo.printByTicks(sale, type, port), QString()) << type.toStdString();
            TestSupport::expectGolden(goldenPath(layout, sale), TestSupport::readFile(out));
        }
    }
}

TEST_F(SaleDocumentOutput, APseudoTerminalGetsTheSameBytesOneLinePerTick)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    PrinterPort port;
    demo.loadLayout(QStringLiteral("foglio"), port);
    port.setSettings({pty.slavePath(), 9600, 8, SerialParity::None});

    // By hand: each tick sends exactly one line, CR LF after all but the page's last.
    QTimer idle;
    idle.setInterval(3600 * 1000);
    SaleDocumentPrinter &printer = demo.printer();
    printer.PrintSaleDocument(demo.input(1002, QStringLiteral("RI")), port, idle);
    EXPECT_TRUE(printer.busy());
    EXPECT_TRUE(pty.read(50).isEmpty());
    printer.SendNextDocumentLine();
    EXPECT_EQ(pty.readUntil(4), QByteArray("\x1b@\r\n"));
    printer.SendNextDocumentLine();
    EXPECT_EQ(pty.readUntil(9), QByteArray("\x1b@\r\n\x1b!\x01\r\n"));
    while (printer.busy())
        printer.SendNextDocumentLine();
    EXPECT_EQ(printer.lastError(), QString());
    EXPECT_FALSE(port.isOpen());
    // The rest of that receipt, then a clean start.
    pty.readUntil(1 << 20, 300);
    pty.clear();

    // On the printer's own timer, at the model's pacing interval: the three documents
    // arrive as the golden file holds them.
    demo.db().db().exec(QStringLiteral("update Stampanti set NR_INTERVALLO_TIMER = 2"));
    demo.loadLayout(QStringLiteral("foglio"), port);
    port.setSettings({pty.slavePath(), 9600, 8, SerialParity::None});
    QTimer timer;
    demo.printers().ResetDocPrintTimer(timer);
    EXPECT_EQ(timer.interval(), 2);
    EXPECT_EQ(PrintEachOnTimer(printer, pty, documentTypes,
                  [&](const QString &type) {
                      printer.PrintSaleDocument(demo.input(1001, type), port, timer);
                  }),
        3);
    EXPECT_FALSE(timer.isActive());
    const QByteArray golden = TestSupport::readFile(goldenPath(QStringLiteral("foglio"), 1001));
    EXPECT_EQ(pty.readUntil(golden.size()), golden);
}

TEST_F(SaleDocumentOutput, APrintQueueTakesEachDocumentAsOneJob)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("fake-lp"));
    TestSupport::writeFile(script,
        "#!/bin/sh\n"
        "cat >> \"$(dirname \"$0\")/jobs\"\n"
        "echo job >> \"$(dirname \"$0\")/count\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    PrinterPort::setSpoolerProgram(script);
    PrinterPort port;
    demo.loadLayout(QStringLiteral("custom"), port);
    port.setSettings({QStringLiteral("lp:cassa"), 9600, 8, SerialParity::None});
    for (const QString &type : documentTypes)
        EXPECT_EQ(demo.printByTicks(1003, type, port), QString());
    PrinterPort::setSpoolerProgram(QString());
    EXPECT_EQ(TestSupport::readFile(dir.filePath(QStringLiteral("count"))),
        QByteArray("job\njob\njob\n"));
    EXPECT_EQ(TestSupport::readFile(dir.filePath(QStringLiteral("jobs"))),
        TestSupport::readFile(goldenPath(QStringLiteral("custom"), 1003)));

    // A queue that refuses the job ends the document with the spooler's word.
    const QString broken = dir.filePath(QStringLiteral("broken-lp"));
    TestSupport::writeFile(broken, "#!/bin/sh\ncat > /dev/null\necho 'coda ferma' >&2\nexit 1\n");
    QFile::setPermissions(broken, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    PrinterPort::setSpoolerProgram(broken);
    const QString error = demo.printByTicks(1002, QStringLiteral("RI"), port);
    PrinterPort::setSpoolerProgram(QString());
    EXPECT_TRUE(error.contains(QStringLiteral("coda ferma"))) << error.toStdString();
    EXPECT_FALSE(demo.printer().busy());
}

TEST_F(SaleDocumentOutput, TheSynchronousPortWritesPagesWholeWithCrLfAfterEachLine)
{
    QTemporaryDir dir;
    const QString timedPath = dir.filePath(QStringLiteral("timed.prn"));
    const QString wholePath = dir.filePath(QStringLiteral("whole.prn"));
    PrinterPort timed, whole;
    demo.loadLayout(QStringLiteral("custom"), timed);
    timed.setSettings({QStringLiteral("file:") + timedPath, 9600, 8, SerialParity::None});
    whole.setSettings({QStringLiteral("file:") + wholePath, 9600, 8, SerialParity::None});
    ASSERT_EQ(demo.printByTicks(1001, QStringLiteral("FA"), timed), QString());

    int prompts = 0;
    demo.printer().newSheetPrompt = [&] { ++prompts; };
    demo.printer().PrepareSaleDocumentComPort(demo.input(1001, QStringLiteral("FA")), whole);
    ASSERT_TRUE(demo.printer().SendDocumentComPort(whole));
    EXPECT_FALSE(demo.printer().busy());
    EXPECT_TRUE(whole.isOpen()); // left open
    whole.close();
    EXPECT_EQ(prompts, 0); // continuous forms need no new sheet

    // The same lines; the page's last line too ends with CR LF here.
    QByteArray expected = TestSupport::readFile(timedPath);
    const QByteArray pageEnd("\x0c");
    const QByteArray cutAndDrawer
        = QByteArray("\x1dVB\x00", 4) + "\r\n" + QByteArray("\x1bp\x00\x19\xfa", 5);
    expected.replace(
        pageEnd + "\r\n", pageEnd + "\r\n\r\n"); // the repeat starts with an emptied line
    expected.replace(cutAndDrawer, cutAndDrawer + "\r\n");
    EXPECT_EQ(TestSupport::readFile(wholePath), expected);
}

TEST_F(SaleDocumentOutput, SingleSheetsAskForANewSheetBetweenPages)
{
    QTemporaryDir dir;
    PrinterPort port;
    loadSheetsIntoFile(port, dir);
    QList<int> pagesAtPrompt;
    demo.printer().newSheetPrompt = [&] { pagesAtPrompt << demo.printer().pageState().page; };
    ASSERT_EQ(demo.printByTicks(1001, QStringLiteral("FA"), port), QString());
    // Five pages: the operator is asked before each of the four after the first.
    EXPECT_EQ(pagesAtPrompt, (QList<int> {2, 3, 4, 5}));
}

TEST_F(SaleDocumentOutput, AFailedWriteEndsTheDocumentWithAnError)
{
    FakePort port;
    demo.loadLayout(QStringLiteral("foglio"), port);
    port.failWrite = 3;
    QString reported = QStringLiteral("none");
    QObject::connect(&demo.printer(), &SaleDocumentPrinter::documentFinished,
        [&](const QString &error) { reported = error; });
    const QString error = demo.printByTicks(1002, QStringLiteral("RI"), port);
    EXPECT_TRUE(error.contains(QStringLiteral("errore di prova"))) << error.toStdString();
    EXPECT_EQ(reported, error);
    EXPECT_FALSE(demo.printer().busy());
    EXPECT_FALSE(port.isOpen());
    // The first two lines went out, nothing after the failed one.
    EXPECT_EQ(port.writes.size(), 2);
    EXPECT_EQ(port.writeCount, 3);

    // A port closed under the document ends it too, instead of dropping the rest.
    FakePort shut;
    QTimer idle;
    idle.setInterval(3600 * 1000);
    demo.printer().PrintSaleDocument(demo.input(1002, QStringLiteral("RI")), shut, idle);
    demo.printer().SendNextDocumentLine();
    shut.close();
    demo.printer().SendNextDocumentLine();
    EXPECT_FALSE(demo.printer().busy());
    EXPECT_TRUE(demo.printer().lastError().contains(QStringLiteral("chiusa")));
    EXPECT_FALSE(idle.isActive());

    // A port that does not open: the document is refused before it starts.
    FakePort closed;
    closed.failOpens = 1;
    QTimer timer;
    EXPECT_THROW(
        demo.printer().PrintSaleDocument(demo.input(1002, QStringLiteral("RI")), closed, timer),
        std::runtime_error);
    EXPECT_FALSE(demo.printer().busy());
    EXPECT_FALSE(timer.isActive());
}

TEST_F(SaleDocumentOutput, APrinterWithoutItsModelIsNotConfigured)
{
    FakePort port;
    demo.loadLayout(QStringLiteral("foglio"), port);
    demo.printers().LoadPrinterCodes(42, demo.db().db(), DocPrinter::Documents);
    QTimer timer;
    try {
        demo.printer().PrintSaleDocument(demo.input(1002, QStringLiteral("RI")), port, timer);
        FAIL() << "printed without a printer model";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(
            QString::fromUtf8(e.what()).indexOf(QStringLiteral("stampante non configurata")), -1)
            << e.what();
    }
    EXPECT_TRUE(port.writes.isEmpty());
    EXPECT_FALSE(demo.printer().busy());
    // The bill printer has its model: a bill still prints.
    EXPECT_EQ(demo.printByTicks(1002, QStringLiteral("CP"), port), QString());
}

// While a document goes out the program shows the hourglass, with the normal cursor
// back for the new-sheet question and once the document has ended, whole or stopped.
TEST_F(SaleDocumentOutput, TheHourglassShowsWhileADocumentGoesOut)
{
    QTemporaryDir dir;
    PrinterPort port;
    loadSheetsIntoFile(port, dir);
    const auto waiting = [] {
        return QGuiApplication::overrideCursor()
            && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    QList<bool> atPrompt;
    demo.printer().newSheetPrompt = [&] { atPrompt << waiting(); };
    QTimer idle;
    idle.setInterval(3600 * 1000);
    EXPECT_FALSE(waiting());
    demo.printer().PrintSaleDocument(demo.input(1001, QStringLiteral("FA")), port, idle);
    EXPECT_TRUE(waiting());
    while (demo.printer().busy())
        demo.printer().SendNextDocumentLine();
    EXPECT_EQ(demo.printer().lastError(), QString());
    EXPECT_EQ(atPrompt, (QList<bool> {false, false, false, false}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    FakePort failing;
    demo.loadLayout(QStringLiteral("foglio"), failing);
    failing.failWrite = 2;
    EXPECT_NE(demo.printByTicks(1002, QStringLiteral("RI"), failing), QString());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
