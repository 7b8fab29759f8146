/*
 * Checks how a configured printer name is parsed into a target and how RawTextSink delivers bytes
 * to that target. Parsing picks a kind and a location, and the sink then writes to a file or
 * device directly or runs the spooler program for a queue. Failures must come out as exceptions
 * whose text tells what went wrong. Temporary folders, a pseudo-terminal and the fake spooler
 * script take the place of printers, so the exact bytes can be read back.
 */
#include "FakeSpooler.h"
#include "PrinterPort.h"
#include "ProgramFolder.h"
#include "RawTextSink.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

using Kind = RawPrinterTarget::Kind;

TEST(RawPrinterTarget, TheConfiguredNameChoosesTheKind)
{
    // The relative file name in the table is resolved against this folder.
    ProgramFolder::setPath(QStringLiteral("/srv/pos"));
    struct Case {
        const char *name;
        Kind kind;
        const char *location;
    };
    // The prefix is matched in any letter case and backslashes become slashes, so
    // FILE:tickets\cucina.txt ends up under /srv/pos. COM ports count from 1 and ttyS devices from
    // 0, so com3: gives /dev/ttyS2. A bare name without blanks is taken as a queue.
    const Case cases[] = {
        {"", Kind::None, ""},
        {"   ", Kind::None, ""},
        {"file:/tmp/bar.txt", Kind::File, "/tmp/bar.txt"},
        {"FILE:tickets\\cucina.txt", Kind::File, "/srv/pos/tickets/cucina.txt"},
        {"file:", Kind::None, ""},
        {"/var/spool/pos/bar.prn", Kind::File, "/var/spool/pos/bar.prn"},
        {"/dev/usb/lp0", Kind::Device, "/dev/usb/lp0"},
        {"\\dev\\ttyUSB0", Kind::Device, "/dev/ttyUSB0"},
        {"COM1", Kind::SerialPort, "/dev/ttyS0"},
        {"com3:", Kind::SerialPort, "/dev/ttyS2"},
        {"lp:Cucina", Kind::Queue, "Cucina"},
        {"EPSON_TM_T88", Kind::Queue, "EPSON_TM_T88"},
        // Names the spooler would read as options, or that hold blanks, name nothing.
        {"lp:-oraw", Kind::None, ""},
        {"lp:", Kind::None, ""},
        {"EPSON TM-T88", Kind::None, ""},
    };
    for (const Case &c : cases) {
        const RawPrinterTarget t = RawPrinterTarget::parse(QString::fromUtf8(c.name));
        EXPECT_EQ(t.kind, c.kind) << c.name;
        EXPECT_EQ(t.location, QString::fromUtf8(c.location)) << c.name;
        // The name keeps the configured text unchanged, even when it is blank or leads to no
        // target.
        EXPECT_EQ(t.name, QString::fromUtf8(c.name));
    }
}

TEST(RawPrinterTarget, InstalledAndRawCapable)
{
    QTemporaryDir dir;
    EXPECT_FALSE(RawPrinterTarget::parse(QString()).isInstalled());
    // A file need not exist yet to count as installed, since the first write creates it; a device
    // has to be there already.
    EXPECT_TRUE(
        RawPrinterTarget::parse(QStringLiteral("file:") + dir.filePath("new.txt")).isInstalled());
    EXPECT_TRUE(RawPrinterTarget::parse(QStringLiteral("/dev/null")).isInstalled());
    EXPECT_FALSE(RawPrinterTarget::parse(QStringLiteral("/dev/no-such-printer")).isInstalled());
    EXPECT_TRUE(RawPrinterTarget::parse(QStringLiteral("lp:bar")).acceptsRawData());
    // A folder cannot take a byte stream.
    EXPECT_FALSE(RawPrinterTarget::parse(QStringLiteral("file:") + dir.path()).acceptsRawData());
    EXPECT_TRUE(
        RawPrinterTarget::parse(QStringLiteral("file:") + dir.filePath("x")).acceptsRawData());
}

TEST(RawTextSink, AFileIsCreatedThenAppendedTo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bar.prn"));
    const RawTextSink sink(RawPrinterTarget::parse(QStringLiteral("file:") + path));
    sink.write(QByteArray("\x1b@uno\r\n", 7));
    // A second write through the same sink must land after the first and leave it intact.
    sink.write(QByteArray("\xe9\x00due", 5));
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("\x1b@uno\r\n\xe9\x00due", 12));
}

TEST(RawTextSink, FailuresAreReportedNotSwallowed)
{
    QTemporaryDir dir;
    const RawTextSink none(RawPrinterTarget::parse(QString()));
    EXPECT_THROW(none.write("x"), std::runtime_error);
    // The folder parses as a file target, so the failure comes only when the sink tries to write
    // to it.
    const RawTextSink inFolder(RawPrinterTarget::parse(QStringLiteral("file:") + dir.path()));
    EXPECT_THROW(inFolder.write("x"), std::runtime_error);
    // A missing device is an error and is not created as a file.
    const QString missing = QStringLiteral("/dev/pos-test-missing-%1").arg(getpid());
    const RawTextSink device(RawPrinterTarget::parse(missing));
    try {
        device.write("x");
        FAIL() << "no error for a missing device";
    } catch (const std::runtime_error &e) {
        // The message has to name the device, so the full path is looked for in it.
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(missing), -1) << e.what();
    }
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(RawTextSink, ADeviceIsWrittenAsAFile)
{
    // A pseudo-terminal stands in for the printer port: what is written to the
    // slave side is read back on the master side.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // ptsname returns a buffer that a later call may overwrite, so the name is copied into a
    // string.
    const QString slave = QString::fromLocal8Bit(ptsname(master));
    // Raw mode on the slave, so the line discipline leaves CR and LF alone.
    const int keepOpen = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    // This descriptor stays open until the end: once the last slave descriptor closes, reads on
    // the master fail on Linux, and the sink may close its own after writing.
    ASSERT_GE(keepOpen, 0);
    termios tio {};
    tcgetattr(keepOpen, &tio);
    cfmakeraw(&tio);
    tcsetattr(keepOpen, TCSANOW, &tio);

    const RawTextSink sink(RawPrinterTarget::parse(slave));
    ASSERT_EQ(sink.target().kind, Kind::Device);
    // The literal is split because 3 and A are hex digits and would be swallowed by the escapes
    // before them. The pieces add up to 1 + 2 + 8 = 11 bytes.
    const QByteArray job("\x1b"
                         "3\x22"
                         "A\r\nB\x1bi\r\n",
        11);
    sink.write(job);

    QByteArray got;
    pollfd p {master, POLLIN, 0};
    // The bytes may arrive in several pieces, so reading goes on until the whole job is there; two
    // seconds of silence end the wait and let the comparison fail.
    while (got.size() < job.size() && poll(&p, 1, 2000) > 0) {
        char buf[64];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, n);
    }
    EXPECT_EQ(got, job);
    ::close(keepOpen);
    ::close(master);
}

// The stand-in spooler writes one argument per line, then the job's bytes.
class SpoolerTest : public FakeSpoolerTest {
protected:
    // Both files are overwritten on each run, so they show the last job only. One argument per
    // line makes it visible where each argument starts and ends.
    SpoolerTest()
        : FakeSpoolerTest(
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
            "cat > \"$(dirname \"$0\")/job\"\n")
    {
    }
};

TEST_F(SpoolerTest, AQueueJobGoesToTheSpoolerInRawModeWithoutAShell)
{
    // A queue name with shell syntax reaches the spooler as one plain argument.
    const RawTextSink sink(RawPrinterTarget::parse(QStringLiteral("lp:cucina;touch$(x)")));
    // The title adds -t and its text; without a title both are left out, as the second check
    // shows.
    EXPECT_EQ(sink.queueArguments(QStringLiteral("Stampa settore 2")),
        (QStringList {"-d", "cucina;touch$(x)", "-o", "raw", "-t", "Stampa settore 2"}));
    EXPECT_EQ(
        sink.queueArguments(QString()), (QStringList {"-d", "cucina;touch$(x)", "-o", "raw"}));

    const QByteArray job("\x1b!\x09Tavolo\r\n\x1bi\r\n", 15);
    sink.write(job, QStringLiteral("Stampa settore 2"));
    // The queue name stays whole on its line, where a shell would have cut it at the semicolon.
    EXPECT_EQ(TestSupport::readFile(dir.filePath("args")),
        QByteArray("-d\ncucina;touch$(x)\n-o\nraw\n-t\nStampa settore 2\n"));
    EXPECT_EQ(TestSupport::readFile(dir.filePath("job")), job);
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
}

TEST_F(SpoolerTest, ASpoolerFailureCarriesItsMessage)
{
    // For this queue the script writes its refusal to stderr and exits with 1; the exception must
    // carry that text.
    const RawTextSink sink(RawPrinterTarget::parse(QStringLiteral("lp:broken")));
    try {
        sink.write("x");
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("not accepting jobs"), std::string::npos) << e.what();
    }
    // A spooler program that cannot be started must throw as well, not just one that reports an
    // error. TearDown resets the program afterwards.
    PrinterPort::setSpoolerProgram(dir.filePath(QStringLiteral("no-such-lp")));
    EXPECT_THROW(sink.write("x"), std::runtime_error);
}
