#pragma once

#include "RawPrinterTarget.h"
#include "SerialPort.h"

#include <QByteArray>
#include <QFile>
#include <memory>

// A text printer (or display) reached by its configured name, opened once and written
// line by line, as a paced document is sent. deviceName is read as a printer name of
// RawPrinterTarget:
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

private:
    bool fail(const QString &what);

    SerialSettings m_settings;
    RawPrinterTarget m_target;
    std::unique_ptr<SerialPort> m_serial;
    QFile m_file;
    QByteArray m_job;
    QString m_jobTitle;
    QString m_error;
    bool m_open = false;
};
