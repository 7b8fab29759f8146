/*
 * Carries bytes to a printer by one of three routes: a serial port, a file or device written
 * directly, or a job gathered in memory and piped to the spooler program. The target is set first,
 * open() picks the route, write() feeds it, and flush() or close() hands over a gathered job. Set
 * the target only while the port is closed, because write() and flush() look at its kind again.
 * Failures return false and leave their text in m_error.
 */
#include "PrinterPort.h"

#include "QtSerialPort.h"

#include <QProcess>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int SpoolerTimeoutMs = 30000;

// One value for the whole process, shared by all ports and created on first use.
QString &spooler()
{
    static QString program = QStringLiteral("lp");
    return program;
}

// A device that is a terminal (a serial adapter, a pseudo-terminal) takes line settings.
bool isTerminal(const QString &path)
{
    // Opened only to ask: O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps
    // the device from becoming the controlling terminal.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool terminal = isatty(fd) == 1;
    ::close(fd);
    return terminal;
}

} // namespace

PrinterPort::PrinterPort() = default;

PrinterPort::~PrinterPort()
{
    close();
}

void PrinterPort::setSettings(const SerialSettings &settings)
{
    m_settings = settings;
    m_target = RawPrinterTarget::parse(settings.deviceName);
}

void PrinterPort::setTarget(const RawPrinterTarget &target)
{
    m_settings = {target.name, 9600, 8, SerialParity::None};
    m_target = target;
}

QString PrinterPort::spoolerProgram()
{
    return spooler();
}

void PrinterPort::setSpoolerProgram(const QString &program)
{
    spooler() = program.isEmpty() ? QStringLiteral("lp") : program;
}

QStringList PrinterPort::queueArguments(const QString &queue, const QString &title)
{
    // Each item reaches the program as its own argument, so a title with blanks needs no quotes.
    QStringList args {QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw")};
    if (!title.isEmpty())
        args << QStringLiteral("-t") << title;
    return args;
}

// Returns false so that callers can write "return fail(...)"; the message names the printer as
// configured, not the resolved path.
bool PrinterPort::fail(const QString &what)
{
    m_error = QStringLiteral("stampa su \"%1\" non riuscita: %2").arg(m_settings.deviceName, what);
    return false;
}

bool PrinterPort::open()
{
    if (m_open)
        return true;
    m_error.clear();
    switch (m_target.kind) {
    case RawPrinterTarget::Kind::None:
        return fail(QStringLiteral("stampante non definita"));
    case RawPrinterTarget::Kind::SerialPort:
    case RawPrinterTarget::Kind::Device:
        if (m_target.kind == RawPrinterTarget::Kind::SerialPort || isTerminal(m_target.location)) {
            // Moved into m_serial only once open, because write() takes a non-null m_serial as the
            // sign of the serial route.
            auto serial = std::make_unique<QtSerialPort>();
            SerialSettings s = m_settings;
            // COM1, for example, becomes /dev/ttyS0 here, while the line settings stay.
            s.deviceName = m_target.location;
            serial->setSettings(s);
            if (!serial->open())
                return fail(serial->errorString());
            m_serial = std::move(serial);
        } else {
            // A device is never created: a missing one is an error, not a new file in /dev.
            m_file.setFileName(m_target.location);
            if (!m_file.open(
                    QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
                return fail(m_file.errorString());
        }
        break;
    case RawPrinterTarget::Kind::File:
        m_file.setFileName(m_target.location);
        // Unbuffered, so a failure shows up in the write() that caused it.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return fail(m_file.errorString());
        break;
    case RawPrinterTarget::Kind::Queue:
        // The spooler is not contacted yet, so a wrong queue name shows up only in flush().
        m_job.clear();
        break;
    }
    m_open = true;
    return true;
}

bool PrinterPort::write(const QByteArray &bytes)
{
    if (!m_open)
        return fail(QStringLiteral("porta chiusa"));
    if (m_serial) {
        if (!m_serial->write(bytes))
            return fail(m_serial->errorString());
        return true;
    }
    if (m_target.kind == RawPrinterTarget::Kind::Queue) {
        m_job.append(bytes);
        return true;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = m_file.write(bytes.constData() + done, bytes.size() - done);
        // Zero counts as a failure too; otherwise the loop might never end.
        if (n <= 0)
            return fail(m_file.errorString());
        done += n;
    }
    return true;
}

bool PrinterPort::flush()
{
    if (!m_open || m_target.kind != RawPrinterTarget::Kind::Queue || m_job.isEmpty())
        return true;
    const QByteArray job = m_job;
    // Emptied before sending, so that close() does not submit a failed job a second time.
    m_job.clear();
    return submitQueueJob(job);
}

bool PrinterPort::submitQueueJob(const QByteArray &job)
{
    QProcess lp;
    lp.setProgram(spoolerProgram());
    lp.setArguments(queueArguments(m_target.location, m_jobTitle));
    lp.start();
    if (!lp.waitForStarted(SpoolerTimeoutMs))
        return fail(lp.errorString());
    qint64 done = 0;
    while (done < job.size()) {
        const qint64 n = lp.write(job.constData() + done, job.size() - done);
        if (n <= 0)
            break;
        done += n;
        lp.waitForBytesWritten(SpoolerTimeoutMs);
    }
    // Signals the end of the input; a program reading up to that point would otherwise wait until
    // the timeout.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(SpoolerTimeoutMs)) {
        lp.kill();
        lp.waitForFinished();
        return fail(QStringLiteral("il comando di stampa non risponde"));
    }
    // Checked before the exit code, so an incomplete job fails even if the program reports
    // success.
    if (done != job.size())
        return fail(QStringLiteral("dati non consegnati al comando di stampa"));
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        return fail(err.isEmpty() ? QStringLiteral("codice di uscita %1").arg(lp.exitCode()) : err);
    }
    return true;
}

void PrinterPort::close()
{
    if (!m_open)
        return;
    // What a queue still holds goes out now; a failure stays in errorString().
    (void)flush();
    if (m_serial) {
        m_serial->close();
        m_serial.reset();
    }
    if (m_file.isOpen())
        m_file.close();
    // Cleared last, because flush() does nothing on a closed port.
    m_open = false;
}
