/*
 * Stands in for a serial port without touching a device. Its public fields serve both ways: a test
 * sets failWrite or failOpens beforehand and reads settingsSet, events and writes afterwards.
 * Writing does not require the port to be open.
 */
#pragma once

#include "SerialPort.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// A port that records what is done to it: "open", "close" and each write's bytes. It can
// refuse the nth write (1-based) or the first opens.
class FakePort : public SerialPort {
public:
    void setSettings(const SerialSettings &s) override
    {
        settingsSet = s;
        events << QStringLiteral("settings");
    }
    SerialSettings settings() const override { return settingsSet; }
    bool open() override
    {
        // Each refusal uses up one, so failOpens = 2 gives two failures and then a success.
        if (failOpens > 0) {
            --failOpens;
            events << QStringLiteral("open failed");
            return false;
        }
        // Opening an open port is recorded again, which lets a test count the calls.
        opened = true;
        events << QStringLiteral("open");
        return true;
    }
    void close() override
    {
        if (opened)
            events << QStringLiteral("close");
        opened = false;
    }
    bool isOpen() const override { return opened; }
    bool write(const QByteArray &bytes) override
    {
        ++writeCount;
        // Refused writes count too. The default 0 matches no write, and a refused one leaves no
        // bytes or event.
        if (writeCount == failWrite)
            return false;
        writes << bytes;
        events << QStringLiteral("write");
        return true;
    }
    QString errorString() const override { return QStringLiteral("errore di prova"); }

    QByteArray all() const
    {
        QByteArray out;
        for (const QByteArray &w : writes)
            out += w;
        return out;
    }

    SerialSettings settingsSet;
    QStringList events;
    QList<QByteArray> writes;
    bool opened = false;
    int failWrite = 0;
    int failOpens = 0;
    int writeCount = 0;
};
