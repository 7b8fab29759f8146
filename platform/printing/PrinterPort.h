#pragma once

#include "RawPrinterTarget.h"
#include "SerialPort.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <memory>

// The one transport to a text printer (or display): reached by its configured name, opened
// once and written line by line, as a paced document is sent, or used for a single job
// through RawTextSink. deviceName is read as a printer name of RawPrinterTarget:
//   COMn, or a device that is a terminal   a serial port with the line settings
//   another device                         written as a file
//   a file                                 appended to (created when missing)
//   a print queue                          the bytes are gathered and handed to the
//                                          spooler in raw mode as one job by flush()
//                                          (and by close())
class PrinterPort : public SerialPort {
public:
    PrinterPort();
    ~PrinterPort() override;

    void setSettings(const SerialSettings &settings) override;
    // The printer as already parsed, with the default line settings of a serial port.
    void setTarget(const RawPrinterTarget &target);
    SerialSettings settings() const override { return m_settings; }
    const RawPrinterTarget &target() const { return m_target; }

    [[nodiscard]] bool open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    [[nodiscard]] bool write(const QByteArray &bytes) override;
    [[nodiscard]] bool flush() override;
    QString errorString() const override { return m_error; }

    // The job title a print queue shows.
    void setJobTitle(const QString &title) { m_jobTitle = title; }

    // The spooler command of a queue job, run directly (no shell): the program
    // and its arguments "-d" QUEUE "-o" "raw", and "-t" TITLE when there is one.
    static QString spoolerProgram();
    // Another spooler program than "lp" (tests, or a spooler found elsewhere).
    static void setSpoolerProgram(const QString &program);
    static QStringList queueArguments(const QString &queue, const QString &title);

private:
    bool fail(const QString &what);
    bool submitQueueJob(const QByteArray &job);

    SerialSettings m_settings;
    RawPrinterTarget m_target;
    std::unique_ptr<SerialPort> m_serial;
    QFile m_file;
    QByteArray m_job;
    QString m_jobTitle;
    QString m_error;
    bool m_open = false;
};
