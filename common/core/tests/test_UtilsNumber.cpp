/*
 * Checks how amounts typed as text become numbers, and two small numeric helpers. The fixture's
 * tests expect a decimal comma and grouping dots; the plain tests below either set their own
 * default locale or don't depend on one.
 */
#include "ItalianLocale.h"
#include "UtilsNumber.h"

#include <gtest/gtest.h>
#include <stdexcept>

class UtilsNumber : public ItalianLocale { };

TEST_F(UtilsNumber, DigitsToFloat)
{
    EXPECT_DOUBLE_EQ(DigitsToFloat(QString::fromUtf8("1.234,50")), 1234.5);
    EXPECT_DOUBLE_EQ(DigitsToFloat(QString::fromUtf8("€ -12,5")), 12.5); // sign dropped
    EXPECT_DOUBLE_EQ(DigitsToFloat(""), 0.0);
    EXPECT_DOUBLE_EQ(DigitsToFloat("abc"), 0.0);
    EXPECT_DOUBLE_EQ(DigitsToFloat(",5"), 0.5);
    // Text without digits counts as 0, but separators that form no number throw.
    EXPECT_THROW(DigitsToFloat("1,2,3"), std::runtime_error);
    EXPECT_THROW(DigitsToFloat(","), std::runtime_error);
}

TEST_F(UtilsNumber, SignedDigitsToFloat)
{
    EXPECT_DOUBLE_EQ(SignedDigitsToFloat("-12,5"), -12.5);
    EXPECT_DOUBLE_EQ(SignedDigitsToFloat("EUR -1.000,25"), -1000.25);
    EXPECT_DOUBLE_EQ(SignedDigitsToFloat("x"), 0.0);
    // The minus is kept where it stands, so "12-5" is malformed rather than 125.
    EXPECT_THROW(SignedDigitsToFloat("12-5"), std::runtime_error);
    EXPECT_THROW(SignedDigitsToFloat("-"), std::runtime_error);
}

TEST_F(UtilsNumber, StrToFloatDefault)
{
    // Outer blanks are accepted; text that doesn't parse as it stands yields the second argument
    // instead of an exception.
    EXPECT_DOUBLE_EQ(StrToFloatDefault("1,5", -1), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDefault(" -2,25 ", -1), -2.25);
    EXPECT_DOUBLE_EQ(StrToFloatDefault("1.5", -1), -1); // '.' is not the decimal separator
    EXPECT_DOUBLE_EQ(StrToFloatDefault("1.000,5", -1), -1);
    EXPECT_DOUBLE_EQ(StrToFloatDefault("", 7), 7);
    EXPECT_DOUBLE_EQ(StrToFloatDefault("abc", 7), 7);
    EXPECT_DOUBLE_EQ(StrToFloatDefault("nan", 7), 7);
}

TEST(UtilsNumberC, StrToFloatDefaultFollowsTheLocale)
{
    // Taken before setDefault, because a default-constructed QLocale copies the current default,
    // which the last line restores for later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    EXPECT_DOUBLE_EQ(StrToFloatDefault("1.5", -1), 1.5);
    EXPECT_DOUBLE_EQ(DigitsToFloat("1,234.5"), 1234.5);
    QLocale::setDefault(saved);
}

TEST(UtilsNumberC, ZeroIfTinyAndMinInt)
{
    EXPECT_EQ(ZeroIfTiny(0.000001), 0.0);
    EXPECT_EQ(ZeroIfTiny(-0.000001), 0.0);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(ZeroIfTiny(-0.0000001)));
    EXPECT_EQ(ZeroIfTiny(0.0000011), 0.0000011);
    EXPECT_EQ(ZeroIfTiny(-3.5), -3.5);
    EXPECT_EQ(MinInt(3, -2), -2);
    EXPECT_EQ(MinInt(-2, 3), -2);
}
