#include "RawTextSink.h"

#include "OperationError.h"
#include "QtSerialPort.h"

#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace {

QString &spooler()
{
    static QString program = QStringLiteral("lp");
    return program;
}

constexpr int SerialTimeoutMs = 5000;
constexpr int SpoolerTimeoutMs = 30000;

} // namespace

RawTextSink::RawTextSink(RawPrinterTarget target)
    : m_target(std::move(target))
{
}

QString RawTextSink::spoolerProgram()
{
    return spooler();
}

void RawTextSink::setSpoolerProgram(const QString &program)
{
    spooler() = program.isEmpty() ? QStringLiteral("lp") : program;
}

QStringList RawTextSink::queueArguments(const QString &title) const
{
    QStringList args {
        QStringLiteral("-d"), m_target.location, QStringLiteral("-o"), QStringLiteral("raw")};
    if (!title.isEmpty())
        args << QStringLiteral("-t") << title;
    return args;
}

void RawTextSink::failWrite(const QString &reason) const
{
    throwFailure(QStringLiteral("RawTextSink"), QStringLiteral("write"),
        QStringLiteral("stampa su \"%1\" non riuscita: %2").arg(m_target.name, reason));
}

void RawTextSink::write(const QByteArray &bytes, const QString &title) const
{
    switch (m_target.kind) {
    case RawPrinterTarget::Kind::None:
        failWrite(QStringLiteral("stampante non definita"));
    case RawPrinterTarget::Kind::File:
        writeFile(bytes);
        return;
    case RawPrinterTarget::Kind::Device:
        writeDevice(bytes);
        return;
    case RawPrinterTarget::Kind::SerialPort:
        writeSerial(bytes);
        return;
    case RawPrinterTarget::Kind::Queue:
        writeQueue(bytes, title);
        return;
    }
}

void RawTextSink::writeFile(const QByteArray &bytes) const
{
    QFile f(m_target.location);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        failWrite(f.errorString());
    if (f.write(bytes) != bytes.size())
        failWrite(f.errorString());
    if (!f.flush())
        failWrite(f.errorString());
    f.close();
}

void RawTextSink::writeDevice(const QByteArray &bytes) const
{
    // A device is never created: a missing one is an error, not a new file in /dev.
    // No append mode: a character device cannot seek to its end.
    QFile f(m_target.location);
    if (!f.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        failWrite(f.errorString());
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            failWrite(f.errorString());
        done += n;
    }
    f.close();
}

void RawTextSink::writeSerial(const QByteArray &bytes) const
{
    QtSerialPort port;
    port.setSettings({m_target.location, 9600, 8, SerialParity::None});
    port.setWriteTimeoutMs(SerialTimeoutMs);
    if (!port.open())
        failWrite(port.errorString());
    if (!port.write(bytes))
        failWrite(port.errorString());
    port.close();
}

void RawTextSink::writeQueue(const QByteArray &bytes, const QString &title) const
{
    QProcess lp;
    lp.setProgram(spoolerProgram());
    lp.setArguments(queueArguments(title));
    lp.start();
    if (!lp.waitForStarted(SpoolerTimeoutMs))
        failWrite(lp.errorString());
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = lp.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
        lp.waitForBytesWritten(SpoolerTimeoutMs);
    }
    lp.closeWriteChannel();
    if (!lp.waitForFinished(SpoolerTimeoutMs)) {
        lp.kill();
        lp.waitForFinished();
        failWrite(QStringLiteral("il comando di stampa non risponde"));
    }
    if (done != bytes.size())
        failWrite(QStringLiteral("dati non consegnati al comando di stampa"));
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        failWrite(err.isEmpty() ? QStringLiteral("codice di uscita %1").arg(lp.exitCode()) : err);
    }
}
