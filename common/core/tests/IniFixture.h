#pragma once

#include "ProgramFolder.h"
#include "TestSupport.h"
#include "UApplication.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh program folder for the handheld server ("Gorvik") with the INI cache
// reset; look-ups given the recorder record their messages.
class IniFixture : public ::testing::Test {
protected:
    struct Recorder : IniMessageSink {
        QStringList messages;
        void showMessage(const QString &text) override { messages << text; }
    };

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgramFolder::setPath(dir.path());
        ProgramFolder::setProgramName(QStringLiteral("Gorvik"));
        ResetApplicationIni();
    }

    void TearDown() override { ResetApplicationIni(); }

    QString folder() const { return ProgramFolder::path(); }
    QString file(const QString &name) const { return dir.filePath(name); }
    QString write(const QString &name, const QByteArray &text)
    {
        return TestSupport::writeFile(file(name), text);
    }

    QTemporaryDir dir;
    Recorder recorder;
};
