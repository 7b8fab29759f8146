#pragma once

#include "UApplication.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// A fresh program folder for the server: Gorvik.ini as given, the application
// title "Gorvik", a bus folder of its own, and the INI files of the run (settings).
class GorvikFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString file(const QString &name) const { return m_dir.filePath(name); }
    void writeIni(const QByteArray &text);
    // dbengine.ini with CUVOMATEURO on SQLite in data/, its tables created.
    void createVenue();
    // Runs the event loop until pred holds or ms pass; returns pred().
    static bool waitFor(const std::function<bool()> &pred, int ms = 20000);

    QTemporaryDir m_dir;
    QTemporaryDir m_busDir;
    ProgramIni settings;
};
