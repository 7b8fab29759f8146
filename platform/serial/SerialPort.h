#pragma once

#include <QByteArray>
#include <QString>

enum class SerialParity { None, Odd, Even, Mark, Space };

// The line settings of a port. deviceName is the name the port is opened by: a device
// path (/dev/ttyUSB0) for a serial port; ports that reach a printer in other ways read
// it as a configured printer name (see PrinterPort).
struct SerialSettings {
    QString deviceName;
    int baudRate = 9600;
    // 5 to 8.
    int dataBits = 8;
    SerialParity parity = SerialParity::None;

    bool operator==(const SerialSettings &) const = default;
};

// A port that takes bytes: the serial component behind the document printers, the
// customer pole display and the cash registers. Settings are taken while the port is
// closed; writes need an open port. Failures are reported by the result and described
// by errorString() (Italian).
class SerialPort {
public:
    virtual ~SerialPort() = default;

    virtual void setSettings(const SerialSettings &settings) = 0;
    virtual SerialSettings settings() const = 0;

    [[nodiscard]] virtual bool open() = 0;
    // Closing an open port delivers what it still holds (see flush).
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // True once every byte has been handed to the device.
    [[nodiscard]] virtual bool write(const QByteArray &bytes) = 0;
    // Delivers what the port gathers before sending (a print queue takes the bytes
    // written since it opened as one job); true at once for ports that write through.
    [[nodiscard]] virtual bool flush() { return true; }
    virtual QString errorString() const = 0;
};
