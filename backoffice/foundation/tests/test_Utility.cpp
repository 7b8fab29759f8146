/*
 * Fixes the exact results of the text, minutes and date helpers, mostly as tables of input, mode
 * and expected output. The odd inputs matter most: empty text, unknown modes, positions off the
 * line and numbers too large for an int. Some of these give an empty or unchanged result and
 * others throw, and callers have to know which.
 */
#include "CheckedStrToDate.h"
#include "DTUtil.h"
#include "ItalianLocale.h"
#include "SystemClock.h"
#include "Utility.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(Utility, TextHelpers)
{
    EXPECT_EQ(Capitalize("mARIO rossi"), "Mario rossi");
    EXPECT_EQ(Capitalize(""), "");
    // An accented first letter stays as it is, while the rest is still lowered.
    EXPECT_EQ(Capitalize(QString::fromUtf8("èRBA")), QString::fromUtf8("èrba"));

    QString s = "a1-2b 3";
    DigitsOnly(s);
    EXPECT_EQ(s, "123");

    // The result stops at four characters however many are asked for; zero and negative counts
    // give none.
    EXPECT_EQ(RepeatChar(QLatin1Char('9'), 7), "9999");
    EXPECT_EQ(RepeatChar(QLatin1Char('9'), 3), "999");
    EXPECT_EQ(RepeatChar(QLatin1Char('9'), 0), "");
    EXPECT_EQ(RepeatChar(QLatin1Char('9'), -2), "");

    // Spaces, tabs and line ends go from one side only.
    EXPECT_EQ(LTrim(" \t\r\nab c \t"), "ab c \t");
    EXPECT_EQ(RTrim(" ab c \t\r\n"), " ab c");
    EXPECT_EQ(LTrim("   "), "");
}

TEST(Utility, PlaceText)
{
    struct Case {
        const char *line;
        const char *text;
        int column;
        int align;
        const char *expected;
    };
    // Columns count from 1. Align 0 starts the text at the column, 1 ends it there and 2 centres
    // it; column 0 or another align leaves the line alone. ABCD ending at column 2 would start at
    // -1, so only CD remains.
    const Case cases[] = {
        {"", "AB", 5, 0, "    AB"},
        {"", "AB", 5, 1, "   AB"},
        {"", "AB", 5, 2, "   AB "}, // even length: one further than the text
        {"", "ABC", 5, 2, "   ABC"}, // B at column 5
        {"xxxxxxxxxx", "AB", 3, 0, "xxABxxxxxx"}, // overwrite, never shorten
        {"xxx", "AB", 3, 1, "xAB"},
        {"", "", 5, 0, ""},
        {"ab", "X", 0, 0, "ab"},
        {"ab", "X", 2, 3, "ab"},
        {"", "ABCD", 2, 1, "CD"}, // what would fall before position 1 is dropped
        {"", "ABCDE", 1, 2, "CDE"},
    };
    for (const Case &c : cases) {
        QString line = c.line;
        PlaceText(line, c.text, quint16(c.column), quint8(c.align), QLatin1Char(' '));
        EXPECT_EQ(line, QString(c.expected))
            << c.text << " at " << c.column << " align " << c.align;
    }
    QString dotted;
    PlaceText(dotted, "AB", 4, 0, QLatin1Char('.'));
    EXPECT_EQ(dotted, "...AB");
}

class UtilityLocale : public ItalianLocale { };

TEST_F(UtilityLocale, MinutesToText)
{
    struct Case {
        int value;
        unsigned mode;
        const char *expected;
    };
    // Modes 0, 1 and 3 write hours and minutes; 5, 6 and 7 write the value as hundredths, 125
    // giving 1,25, with 7 dropping closing zeros. Other modes give bare digits. Hours do not wrap
    // at 24: 1500 / 60 = 25.
    const Case cases[] = {
        {75, 0, "01:15"},
        {-75, 1, "-1:15"},
        {0, 0, ""},
        {0, 7, ""},
        {125, 5, "01,25"},
        {125, 6, "1,25"},
        {75, 3, "1:15"},
        {125, 7, "1,25"},
        {100, 7, "1"},
        {105, 7, "1,05"},
        {75, 2, "0115"},
        {75, 4, "0115"},
        {75, 9, "0115"},
        {1500, 0, "25:00"},
        {-5, 0, "-00:05"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MinutesToText(c.value, c.mode), QString::fromUtf8(c.expected))
            << c.value << " mode " << c.mode;
}

TEST_F(UtilityLocale, TextToMinutes)
{
    struct Case {
        const char *text;
        unsigned mode;
        int expected;
    };
    // In mode 0 the part after the separator is a plain count of minutes: 12.30 is 12 * 60 + 30 =
    // 750, 12.3 is 723, and 1.75 is 60 + 75 = 135, not refused for passing 59. Mode 1 keeps the
    // digits as a number and mode 2 multiplies it by 100.
    const Case cases[] = {
        {"12.30", 0, 750}, {"12.3", 0, 723}, {"1:5", 0, 65}, {"12:", 0, 80}, {"", 0, 0},
        {"12.30", 3, 0}, {"1.75", 0, 135}, {"12.30", 1, 1230}, {"12.30", 2, 123000},
        {"-1:15", 0, -75}, {"+1:15", 0, 75}, {"0115", 0, 75},
        {"123456789012", 0, 0}, // longer than 11 characters
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextToMinutes(c.text, c.mode), c.expected) << c.text << " mode " << c.mode;
}

TEST_F(UtilityLocale, TextToMinutesDigitsThatDoNotFitFail)
{
    // Eleven characters are still read, and fail; one more gives 0 without an error.
    EXPECT_THROW(TextToMinutes("99999999999", 0), std::runtime_error); // 11 digits
    EXPECT_THROW(TextToMinutes("9999999999", 1), std::runtime_error); // above int
    // 99999999 fits an int, but a hundred times as much does not.
    EXPECT_THROW(TextToMinutes("99999999", 2), std::runtime_error); // times 100
}

TEST_F(UtilityLocale, MinutesRoundTripMode0)
{
    // 1439 is 23:59, the last minute of a day; -75 checks that the sign survives both ways.
    for (int minutes : {1, 59, 60, 75, 600, 1439, -75}) {
        const QString text = MinutesToText(minutes, 0);
        EXPECT_EQ(TextToMinutes(text, 0), minutes) << text.toStdString();
    }
}

TEST_F(UtilityLocale, FormatDatePattern)
{
    struct Case {
        const char *s;
        const char *pattern;
        const char *digitsFirst;
        const char *expected;
    };
    // A is the year, doubled when it has four digits, M the month and G the day. With S the
    // non-digits are stripped before the pattern is applied, so 2024-03-15 becomes 20240315 and
    // then 15/03/24.
    const Case cases[] = {
        {"20240315", "AAMG", "", "15/03/24"}, {"150324", "GMA", "", "15/03/24"},
        {"240315", "AMG", "", "15/03/24"}, {"15032024", "GMAA", "", "15/03/24"},
        {"2024-03-15", "AAMG", "S", "15/03/24"},
        {"2024-03-15", "aamg", "S", "20240315"}, // unknown pattern: only the stripping
        {"2024-03-15", "XX", "", "2024-03-15"}, {"", "AAMG", "S", ""},
        {"2024", "AAMG", "", "//24"}, // pieces past the end come out empty
    };
    for (const Case &c : cases) {
        QString s = c.s;
        FormatDatePattern(s, c.pattern, c.digitsFirst);
        EXPECT_EQ(s, QString(c.expected)) << c.s << " " << c.pattern;
    }
}

TEST_F(UtilityLocale, CheckedStrToDate)
{
    QDate d;
    EXPECT_TRUE(CheckedStrToDate("15/03/2024", d));
    EXPECT_EQ(d, QDate(2024, 3, 15));
    EXPECT_TRUE(CheckedStrToDate("5/3/24", d));
    EXPECT_EQ(d, QDate(2024, 3, 5));
    EXPECT_TRUE(CheckedStrToDate("5/3", d));
    // A missing year is taken from SystemClock, so the expected date must use the same clock.
    EXPECT_EQ(d, QDate(SystemClock::today().year(), 3, 5));

    for (const char *bad : {"", "31/02/2024", "15-03-2024", "ab/03/2024", "15/03/2024/1", "/"}) {
        // A recognisable date shows that a failed conversion does not write to its output.
        QDate untouched(2000, 1, 1);
        try {
            CheckedStrToDate(bad, untouched);
            ADD_FAILURE() << "no error for '" << bad << "'";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "ATTENZIONE !!!\n\rData errata o mancante");
        }
        EXPECT_EQ(untouched, QDate(2000, 1, 1));
    }
}
