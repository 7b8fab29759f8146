/*
 * Runs the configurator's data module through moving, adding and deleting keys on the engine given
 * by the test parameter. Two databases take part: the layout tables are in the touch database
 * opened here, while the descriptions come from the base class's database through the lookup. The
 * tests write their starting rows with plain SQL, act through the module, and then read the tables
 * again to see what was really stored.
 */
#include "DeskTestSupport.h"
#include "SqlHelpers.h"
#include "TDmConfigTouch.h"
#include "TDmTouchLookup.h"
#include "Table.h"
#include "TempAliases.h"

#include <QSqlQuery>

// The configurator's writes on either engine.
class ConfigTouchEngines : public DeskOneDbTest {
protected:
    void SetUpDb() override
    {
        addAlias(QStringLiteral("CUVOTAPEURO"));
        touch = openDb(QStringLiteral("CUVOTAPEURO"));
    }
    void TearDown() override
    {
        // The touch connection is closed first, while what the base class set up for it still
        // stands.
        touch.reset();
        DeskOneDbTest::TearDown();
    }
    QStringList order(const QString &sql)
    {
        QStringList out;
        for (const QVariant &v : SqlHelpers::colonna(*touch, sql))
            out << v.toString();
        return out;
    }
    std::unique_ptr<Database> touch;
};

TEST_P(ConfigTouchEngines, GroupsAndElementsMoveAddAndGo)
{
    for (int g = 1; g <= 4; ++g) {
        touch->exec(QStringLiteral("INSERT INTO A_GRUPPI (ID_CODICE, DD_DESCRIZIONE, "
                                   "CD_ORDINAMENTO, CD_COLORE) VALUES (:G, 'G', :G, 0)"),
            {{QStringLiteral("G"), g}});
        for (int e = 1; e <= 3; ++e)
            touch->exec(QStringLiteral("INSERT INTO A_ELEMENTI (CA_GRUPPO, ID_CODICE, ID_CODELEM, "
                                       "CD_ORDINAMENTO, CT_CATEGORIA, CD_COLORE) VALUES (:G, :E, "
                                       "'1', :E, 1, 0)"),
                {{QStringLiteral("G"), g}, {QStringLiteral("E"), e}});
    }
    db->exec(QStringLiteral("INSERT INTO T_varianti (ID, DESCRIZIONE) VALUES (7, 'Al sangue')"));
    desk::TDmTouchLookup lookup(db.get());
    TDmConfigTouch dm(touch.get(), &lookup);
    // Group 4, at position 4, is dropped on position 1 and takes position 2; the former 2 and 3
    // move on to 3 and 4, which gives 1, 4, 2, 3.
    dm.SpostaGruppo(4, 4, 1);
    EXPECT_EQ(order(QStringLiteral("SELECT ID_CODICE FROM A_GRUPPI ORDER BY CD_ORDINAMENTO")),
        (QStringList {"1", "4", "2", "3"}));
    ASSERT_EQ(dm.TtGruppi().value(QStringLiteral("ID_CODICE")).toInt(), 4);
    // Element 1 goes behind position 3, leaving 2, 3, 1. The variant added next gets ID 4 at the
    // end. AggiungiElemento is given no group, so it relies on the moved group 4 still being the
    // current one.
    dm.SpostaElemento(4, 1, 1, 3);
    ASSERT_TRUE(dm.AggiungiElemento(2, 7));
    EXPECT_EQ(order(QStringLiteral(
                  "SELECT ID_CODICE FROM A_ELEMENTI WHERE CA_GRUPPO = 4 ORDER BY CD_ORDINAMENTO")),
        (QStringList {"2", "3", "1", "4"}));
    // The text comes from T_varianti in the other database, found by kind 2 and code 7.
    EXPECT_EQ(dm.TtElementi().value(QStringLiteral("DD_DESCRIZIONE")).toString(),
        QStringLiteral("Al sangue"));
    dm.TtGruppi().deleteRecord();
    EXPECT_TRUE(
        order(QStringLiteral("SELECT ID_CODICE FROM A_ELEMENTI WHERE CA_GRUPPO = 4")).isEmpty());
    // The largest ID left is 3, so 4 is given out again. This is why a deleted group must take its
    // elements along: any left behind would turn up under the next group with that ID.
    EXPECT_EQ(dm.GetNuovoIdGruppo(), 4);
}

// A group whose elements cannot go stays, elements and all, and the caller hears why.
TEST_P(ConfigTouchEngines, AGroupWhoseElementsCannotGoStays)
{
    touch->exec(QStringLiteral("INSERT INTO A_GRUPPI (ID_CODICE, DD_DESCRIZIONE, CD_ORDINAMENTO, "
                               "CD_COLORE) VALUES (1, 'G', 1, 0)"));
    touch->exec(
        QStringLiteral("INSERT INTO A_ELEMENTI (CA_GRUPPO, ID_CODICE, ID_CODELEM, "
                       "CD_ORDINAMENTO, CT_CATEGORIA, CD_COLORE) VALUES (1, 1, '1', 1, 1, 0)"));
    // From here on a DELETE on A_ELEMENTI fails with an error whose text contains "guasto".
    TestSupport::failWrites(*touch, QStringLiteral("A_ELEMENTI"), QStringLiteral("DELETE"));
    desk::TDmTouchLookup lookup(db.get());
    TDmConfigTouch dm(touch.get(), &lookup);
    try {
        dm.TtGruppi().deleteRecord();
        // Records the failure without leaving the test, so the table checks below still run.
        ADD_FAILURE() << "the group went without its elements";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("guasto"))) << e.what();
    }
    // Both tables are read, because a group deleted alone or elements deleted alone would each be
    // a half-done removal.
    EXPECT_EQ(order(QStringLiteral("SELECT ID_CODICE FROM A_GRUPPI")), QStringList {"1"});
    EXPECT_EQ(order(QStringLiteral("SELECT ID_CODICE FROM A_ELEMENTI")), QStringList {"1"});
}

DESK_DB_INSTANTIATE(ConfigTouchEngines);
