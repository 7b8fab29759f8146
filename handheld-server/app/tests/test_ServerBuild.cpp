/*
 * Pins the date and number texts produced from ServerBuild.
 */
#include "ServerBuild.h"

#include <gtest/gtest.h>

TEST(ServerBuild, BuildText)
{
    EXPECT_EQ(BuildDateText(ServerBuild), "14/08/2012");
    EXPECT_EQ(BuildNumberText(ServerBuild), "Numero build 96, data 14/08/2012");
}
