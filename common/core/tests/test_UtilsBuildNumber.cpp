/*
 * Checks the build texts: BuildInfo holds number, day, month and year in that order, and the date
 * pads day and month to two digits and the year to four.
 */
#include "UtilsBuildNumber.h"

#include <gtest/gtest.h>

TEST(UtilsBuildNumber, BackOfficeBuildText)
{
    EXPECT_EQ(BuildDateText(BackOfficeBuild), "25/03/2013");
    EXPECT_EQ(BuildNumberText(BackOfficeBuild), "Numero build 98, data 25/03/2013");
}

TEST(UtilsBuildNumber, SingleDigitsAreZeroFilled)
{
    EXPECT_EQ(BuildDateText(BuildInfo {1, 5, 7, 812}), "05/07/0812");
}

TEST(UtilsBuildNumber, AnyProgramsBuild)
{
    const BuildInfo build {7, 1, 2, 2020};
    EXPECT_EQ(BuildNumberText(build), "Numero build 7, data 01/02/2020");
    EXPECT_EQ(BuildDateText(build), "01/02/2020");
}
