#pragma once

#include <QString>

// Where the bytes for a configured printer name go. The name is the value of a
// printer setting (for a print sector: [Settore<n>] Stampante):
//
//   (empty)            no printer
//   "file:PATH"        a file, appended to and created when missing; a relative
//                      PATH is taken from the program folder
//   "/dev/NAME"        a device or port written as a file (/dev/usb/lp0, /dev/ttyUSB0)
//   "COMn" or "COMn:"  serial port n (1, 2, ...) through Qt SerialPort: /dev/ttyS<n-1>,
//                      9600 baud, 8 data bits, no parity, 1 stop bit
//   "lp:QUEUE"         the system spooler's queue QUEUE in raw mode (lp -d QUEUE -o raw)
//   any other absolute path   a file, as with "file:"
//   any other name     a spooler queue of that name, as with "lp:" (the system's
//                      printer names are its queue names)
//
// Backslashes in paths count as separators. A queue name that is empty, begins
// with '-' or holds blanks or control characters names no printer.
struct RawPrinterTarget {
    enum class Kind { None, File, Device, SerialPort, Queue };

    Kind kind = Kind::None;
    // File and Device: the path; SerialPort: the device path; Queue: the queue name.
    QString location;
    // The name as configured.
    QString name;

    static RawPrinterTarget parse(const QString &name);

    // The printer can be used now: a device or serial port must exist; files are
    // created on the first write; queues are checked by the spooler when printing.
    bool isInstalled() const;
    // False when the name leads to something that cannot take a raw byte stream
    // (a folder).
    bool acceptsRawData() const;
};
