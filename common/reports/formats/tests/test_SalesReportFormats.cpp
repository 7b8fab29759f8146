// The one way the reports and the printed documents write numbers: every amount,
// percentage and count rounded half away from zero on its decimal form, no "-0", the
// Italian separators whatever the default locale.
#include "SalesReportFormats.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace F = SalesReportFormats;

namespace {

// One row of the table below; what only names the function in a failure message.
struct Case {
    const char *what;
    QString (*format)(double);
    double value;
    const char *text;
};

class Formats : public ::testing::TestWithParam<Case> {
protected:
    // A program that never set its locale: the texts stay Italian.
    void SetUp() override
    {
        // The default locale is shared by the whole process: it is kept here and put back in
        // TearDown, or later tests would run under the C locale.
        m_saved = QLocale();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

TEST_P(Formats, WritesTheValue)
{
    const Case &c = GetParam();
    EXPECT_EQ(c.format(c.value), QString::fromUtf8(c.text)) << c.what << " of " << c.value;
}

// 0.125 and 2.5 are exact in binary, so they are true ties: rounding half to even would give 2 for
// 2.5, not 3. The small negative values check that the sign goes when nothing is left after
// rounding, and 1.999 that UpToTwo trims after rounding, "2,00" to "2".
INSTANTIATE_TEST_SUITE_P(Rounding, Formats,
    ::testing::Values(Case {"Money", F::Money, 0.125, "0,13"},
        Case {"Money", F::Money, -0.125, "-0,13"}, Case {"Money", F::Money, 2.994, "2,99"},
        Case {"Money", F::Money, 1234567.5, "1.234.567,50"},
        Case {"Money", F::Money, -0.004, "0,00"}, Case {"Money", F::Money, -0.0, "0,00"},
        Case {"Fixed2", F::Fixed2, 104.0625, "104,06"},
        Case {"Fixed2", F::Fixed2, 1234.5, "1234,50"}, Case {"Fixed2", F::Fixed2, -0.001, "0,00"},
        Case {"UpToTwo", F::UpToTwo, 5.5, "5,5"}, Case {"UpToTwo", F::UpToTwo, 10, "10"},
        Case {"UpToTwo", F::UpToTwo, 0.125, "0,13"}, Case {"UpToTwo", F::UpToTwo, 1.999, "2"},
        Case {"UpToTwo", F::UpToTwo, -0.001, "0"}, Case {"UpToTwo", F::UpToTwo, 22.5, "22,5"},
        Case {"Integer", F::Integer, 2.5, "3"}, Case {"Integer", F::Integer, -2.5, "-3"},
        Case {"Integer", F::Integer, 1234.4, "1.234"}, Case {"Integer", F::Integer, -0.4, "0"},
        Case {"Quantity", F::Quantity, 0.5, "0,5"}, Case {"Quantity", F::Quantity, 3, "3"},
        Case {"Quantity", F::Quantity, 1500, "1500"}, Case {"Quantity", F::Quantity, -0.0, "0"}));

TEST(SalesReportFormats, BlanksZeroesAndWritesDates)
{
    // 0.004 and 0.4 round to the two texts BlankZero blanks; 0.005 rounds up to a cent and must
    // stay visible.
    EXPECT_EQ(F::BlankZero(F::Money(0.004)), QString());
    EXPECT_EQ(F::BlankZero(F::Integer(0.4)), QString());
    EXPECT_EQ(F::BlankZero(F::Money(0.005)), QStringLiteral("0,01"));

    const QDateTime at(QDate(2026, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(F::DateTime(at), QStringLiteral("07/03/2026 09:05:04"));
    EXPECT_EQ(F::DateTime(QDateTime()), QString());
    EXPECT_EQ(F::Date(at), QStringLiteral("07/03/2026"));
    EXPECT_EQ(F::Date(QVariant(at.date())), QStringLiteral("07/03/2026"));
    EXPECT_EQ(F::Date(QVariant()), QString());
    // This variant holds a QDateTime, so it is not null: the empty text comes from the validity
    // check at the end of Date, not from its null check.
    EXPECT_EQ(F::Date(QDateTime()), QString());
}

} // namespace
