#include "Database.h"
#include "SharedDemoVenue.h"

#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

using TestSupport::SharedDemoVenue;

QString g_firstFolder;

int marks(Database *db)
{
    QSqlQuery q = db->exec(QStringLiteral("SELECT COUNT(*) AS N FROM M_LOG WHERE ID = 990001"));
    return q.next() ? q.value(QStringLiteral("N")).toInt() : -1;
}

// Run whole, the second test follows the first in the same process: it must find a venue
// of its own, without the row the first left.
TEST(SharedDemoVenue, ATestWritesInItsOwnCopy)
{
    Database *db = SharedDemoVenue::database(QStringLiteral("CUVOMATEURO"));
    EXPECT_EQ(db, SharedDemoVenue::database(QStringLiteral("CUVOMATEURO")));
    db->exec(QStringLiteral("INSERT INTO M_LOG (ID, DD_MESSAGGIO) VALUES (990001, 'segno')"));
    EXPECT_EQ(marks(db), 1);
    g_firstFolder = SharedDemoVenue::folder();
}

TEST(SharedDemoVenue, TheNextTestFindsNothingTheLastOneLeft)
{
    EXPECT_EQ(marks(SharedDemoVenue::database(QStringLiteral("CUVOMATEURO"))), 0);
    EXPECT_NE(SharedDemoVenue::folder(), g_firstFolder);
}

} // namespace
