/*
 * Covers strings used as separated records, where fields are found, read and replaced by number,
 * and the cutting of long text into pieces of limited width. The writing tests read each field
 * back, so SetField and GetField must agree on numbering.
 */
#include "UtilsStr.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
const QChar bar = QLatin1Char('|');

// A '|' separated string, a field number and what comes out.
struct FieldCase {
    const char *s;
    int n;
    const char *expected;
};
} // namespace

TEST(UtilsStr, NextSeparator)
{
    // Positions are one-based, while the field numbers in the tests below start at 0.
    EXPECT_EQ(NextSeparator("a|b|", bar, 1), 2);
    EXPECT_EQ(NextSeparator("a|b|", bar, 2), 2); // at start counts
    EXPECT_EQ(NextSeparator("a|b|", bar, 3), 4);
    EXPECT_EQ(NextSeparator("a|b", bar, 3), 4); // none: length + 1
    EXPECT_EQ(NextSeparator("a|b", bar, 10), 4); // start past the end
    EXPECT_EQ(NextSeparator("", bar, 1), 1);
}

TEST(UtilsStr, GetField)
{
    // A field number that is negative or past the end reads as empty, just like a field that is
    // present but blank.
    const FieldCase cases[] = {
        {"a|b", 1, "b"},
        {"a|b|", 2, ""},
        {"a|b", 5, ""},
        {"", 0, ""},
        {"a|b", -1, ""},
        {"a|b|", 0, "a"},
        {"||c|", 2, "c"},
        {"abc", 0, "abc"},
    };
    for (const FieldCase &c : cases)
        EXPECT_EQ(GetField(c.s, c.n, bar), QString(c.expected)) << c.s << " field " << c.n;
}

TEST(UtilsStr, SetFieldAndReadBack)
{
    // The written field is always closed by a separator, and missing fields before it are padded:
    // field 2 of "a" gives "a||X|".
    const FieldCase cases[] = {
        {"a|b|c|", 1, "a|X|c|"},
        {"a|b", 1, "a|X|"},
        {"abc", 0, "X|"},
        {"", 2, "||X|"},
        {"a", 2, "a||X|"},
        {"a|b|c|", 0, "X|b|c|"},
        {"a|b|c|", 3, "a|b|c|X|"},
    };
    for (const FieldCase &c : cases) {
        const QString result = SetField(c.s, "X", c.n, bar);
        EXPECT_EQ(result, QString(c.expected)) << c.s << " field " << c.n;
        EXPECT_EQ(GetField(result, c.n, bar), "X") << c.s << " field " << c.n;
    }
    // A negative field number returns an empty string, not the unchanged input, so a caller that
    // stores the result loses the record.
    EXPECT_EQ(SetField("a|b", "X", -1, bar), "");
}

TEST(UtilsStr, SetFieldWithOtherSeparatorTerminates)
{
    // Callers pass '|'; another separator must still not pad forever.
    EXPECT_EQ(SetField("a", "X", 2, QLatin1Char(',')), "a||X|");
}

TEST(UtilsStr, SplitAtWidth)
{
    struct Case {
        const char *s;
        int width;
        const char *piece;
        const char *rest;
    };
    // The break is looked for within the first width characters: at 8, "ab cd ef" would fit, but
    // the last blank inside it is after "ab cd". Without a blank there, the cut falls one short of
    // the width, so "abc def" at 3 gives "ab".
    const Case cases[] = {
        {"abc def", 4, "abc", "def"},
        {"abc def", 3, "ab", "c def"},
        {"abcd", 4, "abcd", ""},
        {"ab cd ef gh", 8, "ab cd", "ef gh"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.s << " width " << c.width);
        QString s = c.s;
        EXPECT_EQ(SplitAtWidth(s, QLatin1Char(' '), c.width), QString(c.piece));
        EXPECT_EQ(s, QString(c.rest));
    }
}

TEST(UtilsStr, SplitAtWidthLoopEndsForEveryWidth)
{
    for (int width = -1; width <= 5; ++width) {
        QString s = "uno due tre quattro";
        QStringList pieces;
        // The guard turns a call that removes nothing into a failed check instead of an endless
        // loop; 100 rounds are ample for 19 characters.
        for (int guard = 0; !s.isEmpty() && guard < 100; ++guard)
            pieces << SplitAtWidth(s, QLatin1Char(' '), width);
        EXPECT_TRUE(s.isEmpty()) << "width " << width;
        // Below width 2 only the end of the loop is required, not the piece length.
        if (width >= 2) {
            for (const QString &p : pieces)
                EXPECT_LE(p.size(), width) << "width " << width;
        }
    }
}
