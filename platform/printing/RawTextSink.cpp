/*
 * Sends a whole job through a PrinterPort that lives only for the call, so nothing stays open
 * between jobs, and turns a failed open, write or flush into an exception.
 */
#include "RawTextSink.h"

#include "OperationError.h"
#include "PrinterPort.h"

RawTextSink::RawTextSink(RawPrinterTarget target)
    : m_target(std::move(target))
{
}

QStringList RawTextSink::queueArguments(const QString &title) const
{
    return PrinterPort::queueArguments(m_target.location, title);
}

void RawTextSink::write(const QByteArray &bytes, const QString &title) const
{
    PrinterPort port;
    port.setTarget(m_target);
    port.setJobTitle(title);
    // flush() is called here because close() would drop its result.
    if (!port.open() || !port.write(bytes) || !port.flush())
        throwFailure(QStringLiteral("RawTextSink"), QStringLiteral("write"), port.errorString());
    port.close();
}
