#pragma once

#include "SerialPort.h"

#include <memory>

class QSerialPort;

// A serial port through Qt SerialPort: deviceName is the system's name or path of the
// port (ttyS0, /dev/ttyUSB0, a pseudo-terminal). One stop bit, no flow control. A write
// waits until the bytes have left, at most writeTimeoutMs, so that a port that does not
// take them is reported instead of hanging the program.
class QtSerialPort : public SerialPort {
public:
    QtSerialPort();
    ~QtSerialPort() override;

    void setSettings(const SerialSettings &settings) override;
    SerialSettings settings() const override { return m_settings; }
    [[nodiscard]] bool open() override;
    void close() override;
    bool isOpen() const override;
    [[nodiscard]] bool write(const QByteArray &bytes) override;
    QString errorString() const override { return m_error; }

    void setWriteTimeoutMs(int ms) { m_writeTimeoutMs = ms; }

private:
    bool fail(const QString &what);

    SerialSettings m_settings;
    std::unique_ptr<QSerialPort> m_port;
    QString m_error;
    int m_writeTimeoutMs = 5000;
};
