#pragma once

#include "ProgramFolder.h"
#include "TestSupport.h"
#include "UApplication.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A fresh program folder for the handheld server ("Gorvik") and the INI files of one
// run of it; look-ups given the recorder record their messages.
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
    }

    // The run's INI files; newRun starts another run (files located afresh).
    ProgramIni &ini() { return *run; }
    void newRun() { run = std::make_unique<ProgramIni>(); }

    QString folder() const { return ProgramFolder::path(); }
    QString file(const QString &name) const { return dir.filePath(name); }
    QString write(const QString &name, const QByteArray &text)
    {
        return TestSupport::writeFile(file(name), text);
    }

    QTemporaryDir dir;
    Recorder recorder;
    std::unique_ptr<ProgramIni> run = std::make_unique<ProgramIni>();
};
