#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace TestSupport {

// A fresh program folder for one program (its name says which INI file is its own)
// and a bus folder of its own, both gone with the test.
class ProgramFolderFixture : public ::testing::Test {
protected:
    explicit ProgramFolderFixture(QString programName);

    void SetUp() override;
    void TearDown() override;

    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Writes the program's own INI file (<program>.ini) in its folder.
    void writeIni(const QByteArray &text);
    // Runs the event loop until pred holds or ms pass; returns pred().
    static bool waitFor(const std::function<bool()> &pred, int ms = 20000);

    QTemporaryDir m_dir;
    QTemporaryDir m_busDir;

private:
    QString m_programName;
};

} // namespace TestSupport
