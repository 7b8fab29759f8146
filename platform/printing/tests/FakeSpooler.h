#pragma once

#include "PrinterPort.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A stand-in spooler in a folder of the test's own, the printers' spooler for the length of
// the test. Its job lines (shell) keep what the test looks at beside the script (the job's
// bytes in "job"); a queue named "broken" is refused as the real spooler refuses it.
class FakeSpoolerTest : public ::testing::Test {
protected:
    explicit FakeSpoolerTest(QByteArray jobLines)
        : m_jobLines(std::move(jobLines))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        script = dir.filePath(QStringLiteral("fake-lp"));
        TestSupport::writeFile(script,
            "#!/bin/sh\n" + m_jobLines
                + "[ \"$2\" = broken ] && { echo 'lp: queue broken is not accepting jobs' >&2; "
                  "exit 1; }\n"
                  "exit 0\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        PrinterPort::setSpoolerProgram(script);
    }
    void TearDown() override { PrinterPort::setSpoolerProgram(QString()); }

    QTemporaryDir dir;
    QString script;

private:
    QByteArray m_jobLines;
};
