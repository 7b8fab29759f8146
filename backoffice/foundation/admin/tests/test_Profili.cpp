/*
 * Tests the profile editor, which moves menus and functions between a standard tree and the tree
 * of one profile and stores the result in CONFMENU, CONFFUNZ and CONFFLAG. Carica must select a
 * profile before anything is moved. Each test then makes moves through TDmProfili and compares the
 * trees in memory with the rows read back by SQL. Nodes are addressed by their current place in
 * the tree as {menu, function}, counted from 0, with -1 for the menu itself, so every move can
 * change the address of the nodes after it.
 */
#include "DeskTestSupport.h"
#include "TDmProfili.h"
#include "TMenuRights.h"
#include "Table.h"

#include <QSqlQuery>

namespace {

class Profili : public DeskOneDbTest {
protected:
    Profili()
        : DeskOneDbTest(QStringLiteral("CUVORCONFIGEURO"))
    {
    }
    // Three menus with five functions in all. The function of menu 3 has number 5, not 1, so a
    // mix-up between a function's number and its position shows in the results.
    void SetUpDb() override
    {
        for (const char *sql : {"INSERT INTO MENU (ID_MENU, DESCRIZIONE) VALUES (1, 'Vendita')",
                 "INSERT INTO MENU (ID_MENU, DESCRIZIONE) VALUES (2, 'Anagrafiche')",
                 "INSERT INTO MENU (ID_MENU, DESCRIZIONE) VALUES (3, 'Utilita')",
                 "INSERT INTO FUNZIONI VALUES (1, 1, 'Vendita al banco', 'FRM_VENDITA')",
                 "INSERT INTO FUNZIONI VALUES (1, 2, 'Tavoli', 'WnVistaTavoli')",
                 "INSERT INTO FUNZIONI VALUES (2, 1, 'Articoli', 'FRM_ARTICOLI')",
                 "INSERT INTO FUNZIONI VALUES (2, 2, 'Clienti', 'FRM_CLIENTI')",
                 "INSERT INTO FUNZIONI VALUES (3, 5, 'Profili', 'FRM_PROFILI')",
                 "INSERT INTO FLAG VALUES ('FRM_CLIENTI', 2, 'Versamenti')",
                 "INSERT INTO PROFILI (ID, DESCRIZIONE) VALUES (1, 'Cassiere')"})
            db->exec(QLatin1String(sql));
    }
    // "ID_MENU:POS_MENU" of CONFMENU and "ID_MENU.ID_FUNZIONE:POS_MENU.POS_FUNZIONE" of
    // CONFFUNZ, in key order.
    QStringList rows(int profilo = 1)
    {
        // Positions are read from the database, not from the module, so a move that changed only
        // the tree in memory would be noticed.
        QStringList out;
        QSqlQuery q = db->exec(
            QStringLiteral(
                "SELECT ID_MENU, POS_MENU FROM CONFMENU WHERE ID_PROFILO = :P ORDER BY ID_MENU"),
            {{QStringLiteral("P"), profilo}});
        while (q.next())
            out << QStringLiteral("%1:%2")
                       .arg(q.value(QStringLiteral("ID_MENU")).toInt())
                       .arg(q.value(QStringLiteral("POS_MENU")).toInt());
        q = db->exec(QStringLiteral(
                         "SELECT ID_MENU, ID_FUNZIONE, POS_MENU, POS_FUNZIONE FROM CONFFUNZ WHERE "
                         "ID_PROFILO = :P ORDER BY ID_MENU, ID_FUNZIONE"),
            {{QStringLiteral("P"), profilo}});
        while (q.next())
            out << QStringLiteral("%1.%2:%3.%4")
                       .arg(q.value(QStringLiteral("ID_MENU")).toInt())
                       .arg(q.value(QStringLiteral("ID_FUNZIONE")).toInt())
                       .arg(q.value(QStringLiteral("POS_MENU")).toInt())
                       .arg(q.value(QStringLiteral("POS_FUNZIONE")).toInt());
        return out;
    }
    // Flattens a tree into one list, menus flush left and functions indented by two blanks, so a
    // single comparison covers both order and nesting.
    static QStringList tree(const QList<TProfiloMenu> &t)
    {
        QStringList out;
        for (const TProfiloMenu &m : t) {
            out << m.menu.descrizione;
            for (const TProfiloNodo &f : m.funzioni)
                out << QStringLiteral("  ") + f.descrizione;
        }
        return out;
    }
    // Counts the rows of profile 1 only; -1 means the query gave no row, which no expected count
    // can match.
    int count(const char *table)
    {
        QSqlQuery q
            = db->exec(QStringLiteral("SELECT COUNT(*) AS QUANTI FROM %1 WHERE ID_PROFILO = 1")
                           .arg(QLatin1String(table)));
        return q.next() ? q.value(QStringLiteral("QUANTI")).toInt() : -1;
    }
};

TEST_P(Profili, DragAndDropRenumbersThePositionsTheMenuReads)
{
    TDmProfili dm(db.get());
    dm.Carica(1);
    // Three menus plus five functions make the 8 lines of the full standard tree.
    EXPECT_EQ(tree(dm.alberoStandard()).size(), 8);

    dm.DaStandard({1, -1}, {}); // "Anagrafiche" onto the empty profile
    dm.DaStandard({0, -1}, {0, -1}); // "Vendita" dropped on "Anagrafiche": right after it
    EXPECT_EQ(tree(dm.alberoProfilo()),
        QStringList({"Anagrafiche", "  Articoli", "  Clienti", "Vendita", "  Vendita al banco",
            "  Tavoli"}));
    // "1:2" is menu 1 in second place, and "1.2:2.2" is its function 2 at menu place 2, function
    // place 2. A function row repeats the place of its menu, so moving a menu must rewrite its
    // functions too.
    EXPECT_EQ(rows(), QStringList({"1:2", "2:1", "1.1:2.1", "1.2:2.2", "2.1:1.1", "2.2:1.2"}));
    // What the profile holds leaves the standard tree; the menus stay.
    EXPECT_EQ(
        tree(dm.alberoStandard()), QStringList({"Vendita", "Anagrafiche", "Utilita", "  Profili"}));
    // One flag row for each function in the profile: two from each of the two menus.
    EXPECT_EQ(count("CONFFLAG"), 4);

    dm.Sposta({1, -1}, {0, -1}); // "Vendita" upwards: before "Anagrafiche"
    dm.Sposta({0, 1}, {0, 0}); // "Tavoli" upwards: before "Vendita al banco"
    dm.Sposta({1, 0}, {1, 1}); // "Articoli" downwards onto the last function: after it
    dm.Sposta({0, -1}, {1, 0}); // a menu dropped on a function: nothing
    EXPECT_EQ(tree(dm.alberoProfilo()),
        QStringList({"Vendita", "  Tavoli", "  Vendita al banco", "Anagrafiche", "  Clienti",
            "  Articoli"}));
    // Moving "Vendita" up changed its functions from menu place 2 to 1, and the swap inside it put
    // "Tavoli" first, hence "1.2:1.1" and "1.1:1.2". The last drop, a menu on a function, changed
    // no row.
    EXPECT_EQ(rows(), QStringList({"1:1", "2:2", "1.1:1.2", "1.2:1.1", "2.1:2.2", "2.2:2.1"}));

    // A function into the profile, dropped on a function: just before it.
    dm.DaStandard({2, 0}, {1, 1});
    // The standard menus keep their places even when empty, so {2, 0} still means "Profili". It
    // belongs to menu 3 but now sits under "Anagrafiche": a function may be shown under a menu
    // other than its own.
    EXPECT_EQ(tree(dm.alberoProfilo()).mid(3),
        QStringList({"Anagrafiche", "  Clienti", "  Profili", "  Articoli"}));
    // A function dropped on another menu becomes its last function.
    dm.Sposta({1, 1}, {0, -1});
    // The key stays 3.5 wherever the function is shown; only its place changes, here to third in
    // the first menu, after "Tavoli" and "Vendita al banco".
    EXPECT_EQ(rows().filter(QStringLiteral("3.5")), QStringList({"3.5:1.3"}));

    // Reading the profile again shows the order given.
    TDmProfili again(db.get());
    again.Carica(1);
    EXPECT_EQ(tree(again.alberoProfilo()), tree(dm.alberoProfilo()));

    // The main menu shows the items where the profile put them: slot 1 is "Tavoli" (2).
    TMenuRights rights;
    rights.load(db.get(), 1, false);
    EXPECT_EQ(rights.menuAt(1), 1);
    EXPECT_EQ(rights.menuAt(2), 2);
    EXPECT_EQ(rights.itemAt(1), 2);
    EXPECT_EQ(rights.itemAt(2), 1);
    // Slots and items both count ten to a menu: function 5 of menu 3 is (3 - 1) * 10 + 5 = 25.
    // Likewise slot 11 is the first place of the second menu, where "Clienti", function 2 of menu
    // 2, gives 12.
    EXPECT_EQ(rights.itemAt(3), 25);
    EXPECT_EQ(rights.itemAt(11), 12);

    // Back to the standard tree: a function, then a whole menu.
    dm.VersoStandard({0, 2});
    dm.VersoStandard({1, -1});
    EXPECT_EQ(tree(dm.alberoProfilo()), QStringList({"Vendita", "  Tavoli", "  Vendita al banco"}));
    EXPECT_EQ(rows(), QStringList({"1:1", "1.1:1.2", "1.2:1.1"}));
    // The flag rows leave with their functions, so only those of "Tavoli" and "Vendita al banco"
    // remain.
    EXPECT_EQ(count("CONFFLAG"), 2);
}

TEST_P(Profili, CancellingAnEditRestoresExactlyTheRowsItHad)
{
    TDmProfili dm(db.get());
    dm.Carica(1);
    dm.DaStandard({0, -1}, {});
    // "Clienti" goes in front of "Vendita al banco", which gives the snapshot a function under a
    // foreign menu to restore.
    dm.DaStandard({1, 1}, {0, 0});
    // A flag set by plain SQL differs from a newly made row, so a restore that merely added the
    // functions again would fail the comparison below.
    db->exec(QStringLiteral("UPDATE CONFFLAG SET FLAG2 = 'S' WHERE NOMEFORM = 'FRM_CLIENTI'"));
    const QStringList before = rows();
    QSqlQuery f
        = db->exec(QStringLiteral("SELECT NOMEFORM, FLAG2 FROM CONFFLAG ORDER BY NOMEFORM"));
    // Each entry joins form name and flag, such as "FRM_CLIENTIS". The ORDER BY keeps the
    // comparison independent of the order in which the restore writes the rows.
    QStringList flagsBefore;
    while (f.next())
        flagsBefore << f.value(QStringLiteral("NOMEFORM")).toString()
                + f.value(QStringLiteral("FLAG2")).toString();

    // Must be taken before the first move. The next call removes the profile's only menu, and the
    // two after it fill the profile with other content.
    dm.PrendiSnapshot();
    dm.VersoStandard({0, -1});
    dm.DaStandard({2, -1}, {});
    dm.DaStandard({1, -1}, {});
    // Without a real difference at this point, the restore would prove nothing.
    ASSERT_NE(rows(), before);
    dm.RipristinaSnapshot();
    // The restore uses the snapshot up, so a later cancel needs a new one.
    EXPECT_FALSE(dm.hasSnapshot());
    EXPECT_EQ(rows(), before);
    f = db->exec(QStringLiteral("SELECT NOMEFORM, FLAG2 FROM CONFFLAG ORDER BY NOMEFORM"));
    QStringList flagsAfter;
    while (f.next())
        flagsAfter << f.value(QStringLiteral("NOMEFORM")).toString()
                + f.value(QStringLiteral("FLAG2")).toString();
    EXPECT_EQ(flagsAfter, flagsBefore);
    // The tree in memory must follow the restored rows without another Carica.
    EXPECT_EQ(tree(dm.alberoProfilo()),
        QStringList({"Vendita", "  Clienti", "  Vendita al banco", "  Tavoli"}));
}

TEST_P(Profili, NewAndDeletedProfiles)
{
    TDmProfili dm(db.get());
    // Only profile 1 exists, so the next free number is 2; with no profiles left, the end of the
    // test expects 1.
    EXPECT_EQ(dm.NuovoIdProfilo(), 2);
    Table &p = dm.TbProfili();
    p.append();
    // The number is filled in by the append itself, before any field is set.
    EXPECT_EQ(p.value(QStringLiteral("ID")).toInt(), 2);
    p.setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("Nuovo"));
    p.post();
    dm.Carica(2);
    EXPECT_TRUE(dm.alberoProfilo().isEmpty());

    // Moves apply to the profile loaded last, so profile 1 is loaded again before it is filled.
    dm.Carica(1);
    dm.DaStandard({0, -1}, {});
    // Flags are numbered from 1 in the FLAG table but from 0 in the list: the caption stored as
    // number 2 is at index 1, and index 0 has none.
    EXPECT_EQ(dm.CaptionFlag(QStringLiteral("FRM_CLIENTI")).at(1), QStringLiteral("Versamenti"));
    EXPECT_EQ(dm.CaptionFlag(QStringLiteral("FRM_CLIENTI")).at(0), QString());
    dm.SetFlag(QStringLiteral("FRM_VENDITA"), 1, true);
    dm.SetFlag(QStringLiteral("FRM_VENDITA"), 3, true);
    // Indexes 1 and 3 were set, so the first four read N, S, N, S.
    EXPECT_EQ(dm.Flag(QStringLiteral("FRM_VENDITA")).mid(0, 4), QStringList({"N", "S", "N", "S"}));
    // "Anagrafiche" was not added to this profile, so FRM_CLIENTI has no flags at all, which
    // differs from a list of "N".
    EXPECT_TRUE(dm.Flag(QStringLiteral("FRM_CLIENTI")).isEmpty());
    dm.EliminaProfilo(1);
    // Deleting a profile must also remove its rows in the three dependent tables.
    EXPECT_EQ(count("CONFMENU") + count("CONFFUNZ") + count("CONFFLAG"), 0);
    EXPECT_FALSE(p.locate(QStringLiteral("ID"), {1}));

    db->exec(QStringLiteral("DELETE FROM PROFILI"));
    EXPECT_EQ(dm.NuovoIdProfilo(), 1);
}

DESK_DB_INSTANTIATE(Profili);

} // namespace
