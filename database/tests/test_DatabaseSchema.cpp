#include "Database.h"
#include "DatabaseSchema.h"
#include "Session.h"
#include "TempAliases.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The station's temporary database gets its work tables in the private directory,
// and a second start changes nothing and keeps the rows.
TEST(DatabaseSchema, TempDatabaseInThePrivateDirectory)
{
    QTemporaryDir tmp;
    TestSupport::session().setPrivateDir(tmp.filePath("privata"));
    {
        Database db {TestSupport::session()};
        openTempDatabase(db);
        EXPECT_TRUE(db.filePath().startsWith(tmp.filePath("privata")));
        for (const TableDef *t : Catalogue::instance().tablesOf(Alias::Temp))
            EXPECT_TRUE(db.hasTable(t->name)) << t->name.toStdString();
        db.exec("INSERT INTO M_COMANDA_TOUCH (NR_PROGR_PADRE, NR_PROGRESSIVO) VALUES (0, 1)");
        EXPECT_TRUE(createSchema(db, Alias::Temp).isEmpty());
        // DDL cannot run inside an open transaction of the caller.
        db.startTransaction();
        EXPECT_THROW(createSchema(db, Alias::Temp), std::runtime_error);
        db.rollback();
    }
    Database again {TestSupport::session()};
    openTempDatabase(again);
    QSqlQuery q = again.exec("SELECT COUNT(*) AS QUANTI FROM M_COMANDA_TOUCH");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("QUANTI")).toInt(), 1);
}
