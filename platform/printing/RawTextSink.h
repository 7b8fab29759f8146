#pragma once

#include "RawPrinterTarget.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Sends the bytes of one print job, unchanged, to a printer target: appended to
// a file, written to a device, sent through a serial port, or handed to the
// system spooler in raw mode. Text is converted to the printer's code page
// before it gets here (TAsciiPrinter).
class RawTextSink {
public:
    explicit RawTextSink(RawPrinterTarget target);

    const RawPrinterTarget &target() const { return m_target; }

    // One job. Throws std::runtime_error naming the printer when the bytes cannot
    // all be delivered (also for a target of kind None).
    void write(const QByteArray &bytes, const QString &title = {}) const;

    // The spooler command of a queue job, run directly (no shell): the program
    // and its arguments "-d" QUEUE "-o" "raw", and "-t" TITLE when there is one.
    static QString spoolerProgram();
    // Another spooler program than "lp" (tests, or a spooler found elsewhere).
    static void setSpoolerProgram(const QString &program);
    QStringList queueArguments(const QString &title) const;

private:
    void writeFile(const QByteArray &bytes) const;
    void writeDevice(const QByteArray &bytes) const;
    void writeSerial(const QByteArray &bytes) const;
    void writeQueue(const QByteArray &bytes, const QString &title) const;
    // Throws the failure of the print on this printer, for the reason given.
    [[noreturn]] void failWrite(const QString &reason) const;

    RawPrinterTarget m_target;
};
