/*
 * Checks the display text helpers with tables of inputs and expected outputs: amounts padded or
 * starred out, text cut, digits kept and numbers read with a default. The fixture's folder is
 * built before each test because the separators depend on the locale it sets.
 */
#include "TouchDisplayText.h"
#include "TouchFolder.h"

#include <gtest/gtest.h>

class TouchDisplayText : public ::testing::Test {
protected:
    TouchFolder folder; // Italian locale
};

TEST_F(TouchDisplayText, FormatImportoDisplayPadsToTheDigitLimit)
{
    struct Case {
        bool decimals;
        double amount;
        const char *expected;
    };
    // Digits, sign and leading spaces share 8 places with decimals and 10 without; points and
    // comma come on top. So 1234.5 gets two spaces before its six digits.
    const Case cases[] = {
        {true, 12.5, "    12,50"},
        {true, -1, "    -1,00"},
        {true, 0, "     0,00"},
        {true, 1234.5, "  1.234,50"},
        {true, 123456.78, "123.456,78"},
        {true, -123456.7, "******,**"}, // 9 digits with the sign
        {true, 1234567.8, "******,**"},
        {false, 1234, "      1.234"},
        {false, -5, "        -5"},
        {false, 1234567890, "1.234.567.890"},
        {false, 12345678901.0, "**********"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatImportoDisplay(c.decimals, c.amount), QString::fromUtf8(c.expected))
            << c.amount;
}

TEST_F(TouchDisplayText, SmallTextHelpers)
{
    const QString thirty = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    EXPECT_EQ(CutToDisplayWidth(thirty), thirty.left(26));
    EXPECT_EQ(CutToDisplayWidth("Coperto"), "Coperto");
    EXPECT_EQ(CutToDisplayWidth(""), "");

    const std::pair<const char *, const char *> digits[]
        = {{"a1b2-3,4", "1234"}, {"", ""}, {"abc", ""}, {"0049 123", "0049123"}};
    for (const auto &[in, out] : digits)
        EXPECT_EQ(KeepDigits(in), out) << in;

    // Text, default, expected value: "1.5" gives the default 9, as the point is no Italian decimal
    // sign.
    const std::tuple<const char *, double, double> numbers[]
        = {{"12,5", 0, 12.5}, {"-3", 0, -3}, {"abc", 7, 7}, {"", 1.5, 1.5}, {"1.5", 9, 9}};
    for (const auto &[in, def, out] : numbers)
        EXPECT_DOUBLE_EQ(StrToFloatDefaultCmd(in, def), out) << in;
}
