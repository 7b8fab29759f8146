#pragma once

#include "SerialPort.h"

#include <QByteArray>
#include <QString>

// A serial port for the text prints' tests: it keeps every byte written to it and can
// refuse one write, saying `error`.
class RecordingPort : public SerialPort {
public:
    void setSettings(const SerialSettings &s) override { m_settings = s; }
    SerialSettings settings() const override { return m_settings; }
    bool open() override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray &bytes) override
    {
        if (++writes == failAt)
            return false;
        data += bytes;
        return true;
    }
    QString errorString() const override { return error; }

    QByteArray data; // what the writes took, in order
    int writes = 0; // the writes asked for, a refused one too
    int failAt = 0; // the write (from 1) that is refused; 0: none
    QString error;

private:
    SerialSettings m_settings;
    bool m_open = false;
};
