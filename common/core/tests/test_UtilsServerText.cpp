/*
 * Fixes the results of pulling integers and marked sections out of text and of placing text at a
 * column. Case tables cover both the normal inputs and the values that signal failure.
 */
#include "UtilsServerText.h"

#include <gtest/gtest.h>

TEST(UtilsServerText, DigitsToInt)
{
    // -1 stands for no usable number: no digits, digits split by a minus, or a value too large for
    // int.
    const std::pair<const char *, int> cases[] = {
        {"T12a", 12}, {"12-3", -1}, {"abc", -1}, {"007", 7}, {"", -1}, {"  42  ", 42}, {"x9", 9},
        {"99999999999", -1}, // does not fit
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(DigitsToInt(text), expected) << text;
}

TEST(UtilsServerText, LeadingDigitsToInt)
{
    // Here 0 means failure as well as zero, so "x15" and an overflowing number look alike to the
    // caller.
    const std::pair<const char *, int> cases[] = {
        {"15/3", 15},
        {"x15", 0},
        {"", 0},
        {"007b", 7},
        {"99999999999", 0},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(LeadingDigitsToInt(text), expected) << text;
}

TEST(UtilsServerText, ExtractBetween)
{
    struct Case {
        const char *text;
        bool remove;
        const char *result;
        // One-based position of the opening marker, 0 when no pair is found.
        int pos;
        const char *after;
    };
    const Case cases[] = {
        {"x<TAV:5>y", true, "TAV:5", 2, "xy"},
        {"x<TAV:5>y", false, "TAV:5", 2, "x<TAV:5>y"},
        {"x<TAV", true, "", 0, "x<TAV"},
        {"no markers", true, "", 0, "no markers"},
        {"a>b<c>d<e>", true, "c", 4, "a>bd<e>"}, // close before open is ignored
        {"<>", true, "", 1, ""},
    };
    for (const Case &c : cases) {
        QString text = c.text;
        // A value no case expects, so a call that leaves pos untouched fails.
        int pos = -5;
        EXPECT_EQ(ExtractBetween(text, pos, QLatin1Char('<'), QLatin1Char('>'), c.remove),
            QString(c.result))
            << c.text;
        EXPECT_EQ(pos, c.pos) << c.text;
        EXPECT_EQ(text, QString(c.after)) << c.text;
    }
}

TEST(UtilsServerText, PlaceTextOfTheServer)
{
    struct Case {
        int align;
        const char *expected;
    };
    // 'AB' at column 5 into an empty line filled with blanks.
    const Case cases[] = {{1, "   AB"}, {0, "    AB"}, {2, "   AB "}};
    // Align 1 ends the text at column 5 and 0 starts it there; 2 puts AB in columns 4 and 5 and
    // pads column 6.
    for (const Case &c : cases) {
        QString line;
        PlaceText(line, "AB", 5, quint8(c.align), QLatin1Char(' '));
        EXPECT_EQ(line, QString(c.expected)) << "align " << c.align;
    }
}
