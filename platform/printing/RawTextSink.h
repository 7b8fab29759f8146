#pragma once

#include "RawPrinterTarget.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// One print job, its bytes unchanged, sent to a printer target through PrinterPort (the
// transport that opens files, devices, serial ports and spooler queues): for the printers
// that take a whole job at a time rather than a paced document. Text is converted to the
// printer's code page before it gets here (TAsciiPrinter).
class RawTextSink {
public:
    explicit RawTextSink(RawPrinterTarget target);

    const RawPrinterTarget &target() const { return m_target; }

    // One job. Throws the failure (std::runtime_error) naming the printer when the bytes
    // cannot all be delivered (also for a target of kind None).
    void write(const QByteArray &bytes, const QString &title = {}) const;

    // The arguments of this target's queue job (see PrinterPort::queueArguments).
    QStringList queueArguments(const QString &title) const;

private:
    RawPrinterTarget m_target;
};
