#pragma once

#include "TestSupport.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// Compares bytes with a golden file. A missing golden file is written from the bytes
// (delete it and run the test again to regenerate it) and the test fails, so that the
// new file is looked at before it is committed.
inline void ExpectGolden(const QString &goldenPath, const QByteArray &actual)
{
    if (!QFile::exists(goldenPath)) {
        TestSupport::writeFile(goldenPath, actual);
        ADD_FAILURE() << "golden file written: " << goldenPath.toStdString();
        return;
    }
    EXPECT_EQ(QString::fromUtf8(TestSupport::readFile(goldenPath)), QString::fromUtf8(actual))
        << "golden " << goldenPath.toStdString();
}
