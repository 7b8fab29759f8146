/*
 * Drives PrinterPort through its cycle of settings, open, write, flush and close against a plain
 * file, a device and a print queue. A file or device receives each write at once, while a queue
 * gathers the writes until flush or close hands them over as one job. The queue tests run the fake
 * spooler script, and its job file shows which bytes arrived.
 */
#include "FakeSpooler.h"
#include "PrinterPort.h"
#include "PseudoTerminal.h"
#include "RawTextSink.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <termios.h>

namespace {

// Fills in 9600 baud and 8 bits for the tests that look only at the name.
SerialSettings named(const QString &name, SerialParity parity = SerialParity::None)
{
    return {name, 9600, 8, parity};
}

} // namespace

TEST(PrinterPort, AFileIsAppendedToLineByLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("documenti.prn"));
    PrinterPort port;
    port.setSettings(named(QStringLiteral("file:") + path));
    ASSERT_TRUE(port.open()) << port.errorString().toStdString();
    ASSERT_TRUE(port.write("uno\r\n"));
    // Each write is on disk at once, as a paced document goes.
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("uno\r\n"));
    // The length is given because the last byte is zero, where a plain C string would end. The
    // literal is split because d is a hex digit and would otherwise join the escape before it.
    ASSERT_TRUE(port.write(QByteArray("\x1b"
                                      "d\x00",
        3)));
    port.close();
    // Opening again must append, not truncate: the 11 bytes expected below are 5 and 3 from before
    // the close and 3 from after it.
    ASSERT_TRUE(port.open());
    ASSERT_TRUE(port.write("due"));
    port.close();
    EXPECT_EQ(TestSupport::readFile(path),
        QByteArray("uno\r\n\x1b"
                   "d\x00"
                   "due",
            11));
}

TEST(PrinterPort, ATerminalDeviceIsASerialPortWithItsLineSettings)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    PrinterPort port;
    // 2400 is not the speed a pseudo-terminal starts with, so reading B2400 back below shows that
    // these settings reached the line.
    port.setSettings({pty.slavePath(), 2400, 8, SerialParity::None});
    ASSERT_TRUE(port.open()) << port.errorString().toStdString();
    ASSERT_TRUE(port.write("TOTALE\r\n"));
    EXPECT_EQ(pty.readUntil(8), QByteArray("TOTALE\r\n"));
    termios tio {};
    ASSERT_EQ(tcgetattr(pty.slaveFd(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B2400));
    port.close();

    // Another device is written as it stands.
    PrinterPort null;
    null.setSettings(named(QStringLiteral("/dev/null")));
    ASSERT_TRUE(null.open());
    EXPECT_TRUE(null.write("x"));
}

TEST(PrinterPort, ANameThatLeadsNowhereIsRefused)
{
    PrinterPort none;
    none.setSettings(named(QString()));
    EXPECT_FALSE(none.open());
    EXPECT_TRUE(none.errorString().contains(QStringLiteral("stampante non definita")));
    EXPECT_FALSE(none.write("x"));

    PrinterPort missing;
    // A missing device must fail to open; creating it would leave an ordinary file under /dev.
    missing.setSettings(named(QStringLiteral("/dev/pos-no-such-printer")));
    EXPECT_FALSE(missing.open());
    EXPECT_FALSE(QFile::exists(QStringLiteral("/dev/pos-no-such-printer")));
}

class PrinterPortQueue : public FakeSpoolerTest {
protected:
    // The script appends, so jobs sent one after the other join up in one file.
    PrinterPortQueue()
        : FakeSpoolerTest("cat >> \"$(dirname \"$0\")/job\"\n")
    {
    }
};

TEST_F(PrinterPortQueue, AQueueTakesTheLinesAsOneJob)
{
    PrinterPort port;
    port.setSettings(named(QStringLiteral("lp:cassa")));
    ASSERT_TRUE(port.open());
    ASSERT_TRUE(port.write("riga 1\r\n"));
    ASSERT_TRUE(port.write("riga 2"));
    // The script creates this file when it runs, so its absence shows that nothing has been sent
    // yet.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("job"))));
    ASSERT_TRUE(port.flush()) << port.errorString().toStdString();
    EXPECT_EQ(
        TestSupport::readFile(dir.filePath(QStringLiteral("job"))), QByteArray("riga 1\r\nriga 2"));
    // A second flush with nothing new sends no empty job; close sends what is left.
    ASSERT_TRUE(port.flush());
    ASSERT_TRUE(port.write("!"));
    port.close();
    EXPECT_EQ(TestSupport::readFile(dir.filePath(QStringLiteral("job"))),
        QByteArray("riga 1\r\nriga 2!"));
}

TEST_F(PrinterPortQueue, ARefusedJobIsReported)
{
    PrinterPort port;
    port.setSettings(named(QStringLiteral("lp:broken")));
    ASSERT_TRUE(port.open());
    // Writing only adds to the waiting job, so it succeeds even here; the refusal shows at flush,
    // with the spooler's stderr text in errorString().
    ASSERT_TRUE(port.write("x"));
    EXPECT_FALSE(port.flush());
    EXPECT_TRUE(port.errorString().contains(QStringLiteral("not accepting jobs")))
        << port.errorString().toStdString();
}
