/*
 * Checks which database a report gets for a name: the main database object itself for ZARP,
 * another one with the configuration's tables for an alias.
 */
#include "DataFormsFixture.h"
#include "Database.h"
#include "ReportDatabase.h"

namespace {

class ReportDatabase : public DemoVenueTest { };

TEST_F(ReportDatabase, ZarpIsTheMainDatabaseAndAnAliasIsOpened)
{
    TReportDatabase zarp(cuvoro(), QStringLiteral("ZARP"));
    EXPECT_EQ(zarp.database(), cuvoro());
    TReportDatabase alias(cuvoro(), QStringLiteral("CUVORCONFIGEURO"));
    ASSERT_NE(alias.database(), nullptr);
    EXPECT_NE(alias.database(), cuvoro());
    EXPECT_EQ(alias.database()->tableNames(), rrConfig()->tableNames());
}

} // namespace
