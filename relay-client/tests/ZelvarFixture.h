#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

class QTcpServer;

// A fresh program folder for the relay client (also the current folder), a bus
// folder of its own, and CUVOMATEURO on SQLite with the tables 12 and 13.
class ZelvarFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString file(const QString &name) const { return m_dir.filePath(name); }
    void writeIni(const QByteArray &text);
    void createVenue();
    // Runs the event loop until pred holds or ms pass; returns pred().
    static bool waitFor(const std::function<bool()> &pred, int ms = 20000);
    // A loopback port nobody listens on now.
    static quint16 freePort();

    QTemporaryDir m_dir;
    QTemporaryDir m_busDir;
    QString m_oldCurrent;
};
