#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

// Printed bytes compared with a golden file kept beside the tests. With POS_UPDATE_GOLDEN=1
// the file is written from the bytes (after a deliberate change of a layout: look at the
// new file before committing it); a missing file is written too and the test fails.
namespace TestSupport {

// The bytes with their control characters spelled out (<27>), one printed line a line, so
// that a difference reads as text.
inline QString visibleBytes(const QByteArray &bytes)
{
    QString out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u == '\n')
            out += QLatin1Char('\n');
        else if (u < 32 || u >= 127)
            out += QStringLiteral("<%1>").arg(u);
        else
            out += QLatin1Char(c);
    }
    return out;
}

// The moments a document prints ("24/12/2026 18:30", "24/12/2026"), which change with the
// day the test runs, as "GG/MM/AAAA hh:mm" and "GG/MM/AAAA", of the same widths: the
// rest of each line keeps its columns.
inline QByteArray maskDates(const QByteArray &bytes)
{
    QString text = QString::fromLatin1(bytes);
    static const QRegularExpression moment(
        QStringLiteral("\\b\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}(:\\d{2})?"));
    static const QRegularExpression day(QStringLiteral("\\b\\d{2}/\\d{2}/\\d{4}"));
    text.replace(moment, QStringLiteral("GG/MM/AAAA hh:mm"));
    text.replace(day, QStringLiteral("GG/MM/AAAA"));
    return text.toLatin1();
}

inline void expectGolden(const QString &goldenPath, const QByteArray &actual)
{
    const bool update = !qEnvironmentVariableIsEmpty("POS_UPDATE_GOLDEN");
    if (update || !QFile::exists(goldenPath)) {
        writeFile(goldenPath, actual);
        if (!update)
            ADD_FAILURE() << "golden file written: " << goldenPath.toStdString();
        return;
    }
    const QByteArray kept = readFile(goldenPath);
    EXPECT_EQ(visibleBytes(actual).toStdString(), visibleBytes(kept).toStdString())
        << "golden " << goldenPath.toStdString();
    EXPECT_EQ(actual, kept) << "golden " << goldenPath.toStdString();
}

} // namespace TestSupport
