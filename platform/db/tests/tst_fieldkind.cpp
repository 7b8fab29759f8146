/*
 * Checks that fieldCalendarText gives date, time and timestamp values one fixed text and returns
 * nothing for other kinds.
 */
#include "FieldKind.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

TEST(FieldKind, CalendarValuesHaveOneTextAndOtherKindsNone)
{
    // Single-digit parts make the expected 05/03/2026 07:04:09 also prove zero padding and day
    // before month.
    const QDate day(2026, 3, 5);
    const QTime time(7, 4, 9);
    struct Case {
        QVariant value;
        FieldKind kind;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {day, FieldKind::Date, QStringLiteral("05/03/2026")},
        {time, FieldKind::Time, QStringLiteral("07:04:09")},
        {QDateTime(day, time), FieldKind::Timestamp, QStringLiteral("05/03/2026 07:04:09")},
        {QStringLiteral("05/03/2026"), FieldKind::Alpha, std::nullopt},
        {2.5, FieldKind::Money, std::nullopt},
        {true, FieldKind::Logical, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fieldCalendarText(c.value, c.kind), c.expected)
            << fieldKindName(c.kind).toStdString();
}
