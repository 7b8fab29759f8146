/*
 * Checks the consumption vouchers and the customer display by what they put on a port. The voucher
 * tests fill a small order, let PrintConsumptionVouchers build its list of lines, then call
 * SendNextVoucherLine by hand in place of the timer. The display tests write an ini file, load the
 * settings from it and look at the writes, opens and closes that follow. FakePort records the
 * traffic and fails on request; the last test uses a PrinterPort on a pseudo terminal instead.
 */
#include "ConsumptionVouchers.h"
#include "CustomerDisplay.h"
#include "DemoSaleDocs.h"
#include "FakePort.h"
#include "IniFile.h"
#include "MemTable.h"
#include "PrinterPort.h"
#include "PrinterText.h"
#include "PseudoTerminal.h"
#include "TestSupport.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// An order as the order table holds it: articles followed by their variants.
void addOrderRow(MemTable &order, int row, int parent, int kind, const QString &element,
    const QString &description, double qty, double price)
{
    // An article carries its own number as NR_PROGR_PADRE, a variant the number of its article:
    // row 2 with parent 1 belongs to the pizza of row 1.
    order.append();
    order.setValue(QStringLiteral("NR_PROGRESSIVO"), row);
    order.setValue(QStringLiteral("NR_PROGR_PADRE"), parent);
    order.setValue(QStringLiteral("FT_CATEGORIA"), kind);
    order.setValue(QStringLiteral("ID_ELEMENTO"), element);
    order.setValue(QStringLiteral("DD_DESCRIZIONE_ELEMENTO"), description);
    order.setValue(QStringLiteral("QTA_ORDINATA"), qty);
    order.setValue(QStringLiteral("IM_PREZZO_UNITARIO"), price);
    order.post();
}

QByteArray sent(const QStringList &lines)
{
    // CRLF stands between the lines and not after the last, so an empty line in the middle still
    // costs one CRLF.
    QByteArray out;
    for (int i = 0; i < lines.size(); ++i)
        out += PrinterText::bytes(lines.at(i)) + (i < lines.size() - 1 ? "\r\n" : "");
    return out;
}

class VouchersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Amounts are expected with a decimal comma, as in 5,00. The default locale is global to
        // the process, so TearDown has to put the C locale back.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        demo.db().insert(QStringLiteral("Tab_cdc"), {{"ID", 2}, {"DESCRIZIONE", "Bar"}});
        demo.db().insert(QStringLiteral("Tab_cdc"), {{"ID", 3}, {"DESCRIZIONE", "Pizzeria"}});
        for (const char *f : {"NR_PROGRESSIVO", "NR_PROGR_PADRE", "FT_CATEGORIA"})
            order.addField(QString::fromLatin1(f), FieldKind::Long);
        order.addField(QStringLiteral("ID_ELEMENTO"), FieldKind::Alpha, 10);
        order.addField(QStringLiteral("DD_DESCRIZIONE_ELEMENTO"), FieldKind::Alpha, 120);
        order.addField(QStringLiteral("QTA_ORDINATA"), FieldKind::Number);
        order.addField(QStringLiteral("IM_PREZZO_UNITARIO"), FieldKind::Number);
        order.open();
        // Worth 16,00 on its voucher: 2 x 7,00 for the article plus 1 x 2,00 for the variant,
        // which counts by its own quantity and not by the two pizzas.
        addOrderRow(
            order, 1, 1, 1, QStringLiteral("50"), QStringLiteral("Pizza margherita"), 2, 7.0);
        addOrderRow(order, 2, 1, 2, QStringLiteral("1"), QStringLiteral("Con mozzarella di bufala"),
            1, 2.0);
        addOrderRow(order, 3, 3, 1, QStringLiteral("72"), QStringLiteral("Birra media"), 1, 5.0);
        // The cover has no print sector: neither it nor its variant is on a voucher.
        addOrderRow(order, 4, 4, 1, QStringLiteral("1"), QStringLiteral("Coperto"), 2, 2.0);
        addOrderRow(order, 5, 4, 2, QStringLiteral("2"), QStringLiteral("Senza cipolla"), 1, 0.0);
        timer.setInterval(3600 * 1000);
        vouchers.now = [] { return QDateTime(QDate(2024, 3, 15), QTime(21, 5, 30)); };
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Declared before vouchers, whose initializer takes the printers and the database from it.
    DemoSaleDocs demo;
    MemTable order;
    QTimer timer;
    ConsumptionVouchers vouchers {demo.printers(), demo.db().db()};
};

} // namespace

TEST_F(VouchersTest, OneVoucherPerPrintSectorOnTheBillPrinter)
{
    FakePort port;
    demo.loadLayout(
        QStringLiteral("foglio"), port); // bill printer: margin 0, one blank line on top
    demo.printers().ResetCPPrintTimer(timer);
    // Set again after ResetCPPrintTimer, so that the interval is an hour whatever the reset
    // leaves.
    timer.setInterval(3600 * 1000);
    vouchers.PrintConsumptionVouchers(12, order, port, timer);
    EXPECT_TRUE(vouchers.busy());
    EXPECT_TRUE(timer.isActive());
    EXPECT_TRUE(port.isOpen());

    // Takes a C string, which ends at its first zero byte; the sequences below that contain one
    // are built with an explicit length, or the zero would be lost.
    const auto codes = [](const char *bytes) { return PrinterText::codes(QByteArray(bytes)); };
    const QString on = codes("\x1b! ");
    const QString off = PrinterText::codes(QByteArray("\x1b!\x00", 3));
    const QString cut = PrinterText::codes(QByteArray("\x1dVB\x00", 4));
    // The first three entries appear once; what follows repeats for each sector, up to its cut and
    // with its own total. Bar comes before Pizzeria although the pizza is the first row of the
    // order.
    const QStringList expected = {
        codes("\x1b@"),
        QString(),
        codes("\x1b!\x01"),
        on,
        QStringLiteral("        T  12"),
        QString(),
        QStringLiteral("     BUONO CONSUMAZIONE"),
        QStringLiteral("     Settore: Bar"),
        off,
        QStringLiteral("     Birra media         n.  1     5,00"),
        on,
        QStringLiteral("     TOTALE   5,00"),
        off,
        QStringLiteral("     Data e ora 15/03/2024 21:05:30"),
        cut,
        on,
        QStringLiteral("        T  12"),
        QString(),
        QStringLiteral("     BUONO CONSUMAZIONE"),
        QStringLiteral("     Settore: Pizzeria"),
        off,
        QStringLiteral("     Pizza margherita    n.  2    16,00"),
        QStringLiteral("     Con mozzarella di bufala"),
        on,
        QStringLiteral("     TOTALE   16,00"),
        off,
        QStringLiteral("     Data e ora 15/03/2024 21:05:30"),
        cut,
    };
    EXPECT_EQ(vouchers.sendList(), expected);

    // One line a tick; the last one closes the port and ends the run.
    QString finished = QStringLiteral("none");
    // The signal carries the error text, empty on success; starting from "none" tells a good end
    // from a signal that never came.
    QObject::connect(
        &vouchers, &ConsumptionVouchers::vouchersFinished, [&](const QString &e) { finished = e; });
    vouchers.SendNextVoucherLine();
    EXPECT_EQ(port.writes.size(), 1);
    while (vouchers.busy())
        vouchers.SendNextVoucherLine();
    EXPECT_EQ(finished, QString());
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.all(), sent(expected));
}

TEST_F(VouchersTest, APortThatDoesNotOpenIsTriedAgainAtTheNextTick)
{
    FakePort port;
    demo.loadLayout(QStringLiteral("foglio"), port);
    port.failOpens = 2; // at the start and at the first tick
    vouchers.PrintConsumptionVouchers(0, order, port, timer);
    vouchers.SendNextVoucherLine();
    EXPECT_TRUE(port.writes.isEmpty());
    // -1 while no line has gone out: a failed open must not use up the first line.
    EXPECT_EQ(vouchers.voucherSendIndex(), -1);
    vouchers.SendNextVoucherLine();
    ASSERT_EQ(port.writes.size(), 1);
    EXPECT_EQ(port.writes.first(), QByteArray("\x1b@\r\n"));
    // Without a voucher number, no "T" line.
    EXPECT_FALSE(vouchers.sendList().contains(QStringLiteral("        T  0")));

    // A line the printer refuses ends the run with the reason.
    port.failWrite = port.writeCount + 1;
    vouchers.SendNextVoucherLine();
    EXPECT_FALSE(vouchers.busy());
    EXPECT_TRUE(vouchers.lastError().contains(QStringLiteral("errore di prova")));
}

TEST_F(VouchersTest, NoBillPrinterNoVouchers)
{
    FakePort port;
    demo.loadLayout(QStringLiteral("continuo"), port); // no [Stampe vendita CP] port
    vouchers.PrintConsumptionVouchers(1, order, port, timer);
    EXPECT_FALSE(vouchers.busy());
    // loadLayout was given the same port and may have left events there, so an open is what
    // counts.
    EXPECT_TRUE(port.events.isEmpty() || !port.events.contains(QStringLiteral("open")));
    EXPECT_TRUE(vouchers.sendList().isEmpty());
}

// ---------------------------------------------------------------------------

namespace {

class DisplayTest : public ::testing::Test {
protected:
    // Replaces the IniFile, so a reference from an earlier call is no longer valid; the tests pass
    // it straight to the load.
    IniFile &ini(const QByteArray &section)
    {
        TestSupport::writeFile(
            dir.filePath(QStringLiteral("Cuvodesk.ini")), "[Display Cliente]\r\n" + section);
        file = std::make_unique<IniFile>(dir.filePath(QStringLiteral("Cuvodesk.ini")));
        return *file;
    }
    QTemporaryDir dir;
    std::unique_ptr<IniFile> file;
    CustomerDisplay display;
};

// Control codes are groups of three decimal digits, one group a byte: 027081001 is 27, 81, 1,
// expected below as "\x1bQ\x01", and 012 is "\x0c".
const QByteArray displayKeys
    = "PortaDisplay=COM3\r\nBaudRate=4800\r\nParity=ptodd\r\nEscClear=012\r\n"
      "EscRiga1=027081001\r\nEscRiga2=027081002\r\nEscScrollRiga=027081003\r\n";

} // namespace

TEST_F(DisplayTest, TheTwoRowsAndTheWelcome)
{
    FakePort port;
    ASSERT_TRUE(display.LoadCustomerDisplaySettings(
        ini(displayKeys
            + "RigaBenvenutoScroll=Benvenuti da Gino\r\nRigaBenvenutoFissa=Buon appetito\r\n"),
        &port));
    EXPECT_EQ(port.settingsSet, (SerialSettings {"COM3", 4800, 8, SerialParity::Odd}));
    // The test open, closed again.
    EXPECT_EQ(port.events, (QStringList {"settings", "open", "close"}));
    EXPECT_EQ(display.settings().EscRiga1, QByteArray("\x1bQ\x01"));
    port.events.clear();

    display.ShowCustomerDisplay(QStringLiteral("Grazie"), QStringLiteral("TOTALE  12,50"), &port);
    // The clear code has an open and close of its own. Then the second argument is written first,
    // to row 2, and the first argument after it, to the scrolling row.
    EXPECT_EQ(
        port.writes, (QList<QByteArray> {"\x0c", "\x1bQ\x02TOTALE  12,50", "\x1bQ\x03Grazie"}));
    EXPECT_EQ(
        port.events, (QStringList {"open", "write", "close", "open", "write", "write", "close"}));

    // An empty first text leaves the scrolling row out.
    port.writes.clear();
    display.ShowCustomerDisplay(QString(), QStringLiteral("RESTO  1,50"), &port);
    EXPECT_EQ(port.writes, (QList<QByteArray> {"\x0c", "\x1bQ\x02RESTO  1,50"}));

    port.writes.clear();
    display.ShowCustomerDisplayWelcome(&port);
    // These texts end with CRLF, unlike those above. The literals are split because a hex escape
    // takes every hex digit that follows: in "\x02Buon" the B would become part of the number.
    EXPECT_EQ(port.writes,
        (QList<QByteArray> {"\x0c",
            "\x1bQ\x02"
            "Buon appetito\r\n",
            "\x1bQ\x03"
            "Benvenuti da Gino\r\n"}));
    EXPECT_FALSE(port.isOpen());
}

TEST_F(DisplayTest, ADisplayThatIsNotThereStaysQuiet)
{
    // No welcome texts: the welcome sends nothing, not even the clear code.
    FakePort port;
    ASSERT_TRUE(display.LoadCustomerDisplaySettings(ini(displayKeys), &port));
    port.events.clear();
    display.ShowCustomerDisplayWelcome(&port);
    EXPECT_TRUE(port.events.isEmpty());

    // No port name, no port, a port that does not open: false, and nothing is sent.
    FakePort unnamed;
    EXPECT_FALSE(display.LoadCustomerDisplaySettings(ini("EscClear=012\r\n"), &unnamed));
    // display had loaded good settings just above, so this also checks that a failed load leaves
    // none of them in force.
    display.ClearCustomerDisplay(&unnamed);
    EXPECT_TRUE(unnamed.writes.isEmpty());
    EXPECT_FALSE(display.LoadCustomerDisplaySettings(ini(displayKeys), nullptr));
    FakePort dead;
    // One open fails, the one inside the load. The port would open afterwards, so the empty writes
    // show that the failed load itself keeps the display quiet.
    dead.failOpens = 1;
    EXPECT_FALSE(display.LoadCustomerDisplaySettings(ini(displayKeys), &dead));
    display.ShowCustomerDisplay(QStringLiteral("a"), QStringLiteral("b"), &dead);
    EXPECT_TRUE(dead.writes.isEmpty());
    EXPECT_FALSE(dead.isOpen());
}

TEST_F(DisplayTest, TheBytesReachADisplayOnAPseudoTerminal)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    PrinterPort port;
    ASSERT_TRUE(
        display.LoadCustomerDisplaySettings(ini("PortaDisplay=" + pty.slavePath().toLocal8Bit()
                                                + "\r\nEscClear=012\r\nEscRiga2=027081002\r\n"),
            &port));
    display.ShowCustomerDisplay(QString(), QStringLiteral("Caffè 1,20"), &port);
    // 14 bytes: 1 for the clear code, 3 for the row code and 10 for the text, where è is the
    // single byte \xe8; in UTF-8 it would take two.
    EXPECT_EQ(pty.readUntil(14),
        QByteArray("\x0c\x1bQ\x02"
                   "Caff\xe8 1,20"));
    EXPECT_FALSE(port.isOpen());
}
