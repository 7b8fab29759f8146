/*
 * Pins the results of rounding to a power of ten, snapping of tiny values to zero and the larger
 * of two integers, by comparing fixed inputs with their expected outputs.
 */
#include "UtilsFloat.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(UtilsFloat, RoundToPower)
{
    struct Case {
        int digits;
        bool truncate;
        double value;
        double expected;
    };
    // A positive digits counts places left of the decimal point, a negative one the decimals kept:
    // 2 turns 251 into 300, -2 turns 1.234 into 1.23.
    const Case cases[] = {
        {2, false, 250, 200},
        {2, false, 350, 400}, // ties to even
        {2, false, 251, 300},
        {2, true, 1999, 1900},
        {2, true, -150, -100},
        {0, false, 2.5, 2},
        {0, false, 3.5, 4},
        {0, true, -2.7, -2},
        {0, false, -2.5, -2},
        {-2, false, 1.234, 1.23},
        {-2, true, 1.239, 1.23},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(RoundToPower(c.digits, c.truncate, c.value), c.expected, 1e-9)
            << c.digits << " " << c.truncate << " " << c.value;
}

TEST(UtilsFloat, SnapToZeroAndMaxInteger)
{
    // The limit itself, 0.000001, still becomes zero.
    EXPECT_EQ(SnapToZero(0.000001), 0.0);
    EXPECT_EQ(SnapToZero(-0.000001), 0.0);
    EXPECT_EQ(SnapToZero(0.0000011), 0.0000011);
    EXPECT_EQ(SnapToZero(-7.25), -7.25);
    EXPECT_EQ(MaxInteger(3, -2), 3);
    EXPECT_EQ(MaxInteger(-2, 3), 3);
}
