/*
 * Checks the data module behind the touch-key configurator, and the lookup that supplies its
 * descriptions and search lists, without any window. A test fills the layout through the fixture,
 * builds a lookup on the main database and a module on the touch database, and calls the module as
 * the form would. Results are checked both in the stored tables and in the module's own datasets,
 * since a change has to reach the two alike.
 */
#include "Database.h"
#include "OperationError.h"
#include "Query.h"
#include "TDmConfigTouch.h"
#include "TDmTouchLookup.h"
#include "Table.h"
#include "TouchKeysFixture.h"

class TDmConfigTouchTest : public TouchKeysTest { };

TEST_F(TDmConfigTouchTest, DraggedGroupEndsRightAfterTheTarget)
{
    struct Case {
        // Positions counted from 1. With groups(5) the group at position n has ID n * 10, so one
        // number gives both arguments of a move.
        int from, to;
        QStringList expected;
    };
    const QList<Case> cases {
        // Group 5 onto group 2: the former 3 and 4 move one place on.
        {5, 2, {"10@1", "20@2", "50@3", "30@4", "40@5"}},
        // Group 2 onto group 5: the former 3, 4 and 5 move one place back.
        {2, 5, {"10@1", "30@2", "40@3", "50@4", "20@5"}},
        {3, 3, {"10@1", "20@2", "30@3", "40@4", "50@5"}},
    };
    for (const Case &c : cases) {
        // The framework runs SetUp once per test, so the loop calls it again to give every case
        // empty tables before it adds the groups.
        SetUp();
        groups(5);
        // Declared before dm, which takes its address: locals are destroyed in reverse order, so
        // the lookup outlives the module.
        desk::TDmTouchLookup lookup(cuvoro());
        TDmConfigTouch dm(touch(), &lookup);
        dm.SpostaGruppo(c.from * 10, c.from, c.to);
        EXPECT_EQ(gruppi(), c.expected) << c.from << " onto " << c.to;
        // The moved group stays the current one.
        EXPECT_EQ(dm.TtGruppi().value(QStringLiteral("ID_CODICE")).toInt(),
            c.from == c.to ? 10 : c.from * 10);
        // The grid shows the new order at once.
        dm.TtGruppi().first();
        EXPECT_EQ(dm.TtGruppi().value(QStringLiteral("ID_CODICE")).toInt(), 10);
    }
}

TEST_F(TDmConfigTouchTest, ElementsMoveWithinTheirGroupOnlyAndFreePositionsAreSkipped)
{
    groups(2);
    // A hole at position 2 of group 10: positions 1, 3, 4 after moving element 2 away.
    touch()->exec(QStringLiteral(
        "UPDATE A_ELEMENTI SET CD_ORDINAMENTO = 4 WHERE CA_GRUPPO = 10 AND ID_CODICE = 2"));
    desk::TDmTouchLookup lookup(cuvoro());
    TDmConfigTouch dm(touch(), &lookup);
    // Element 2 (at 4) dropped on element 1 (at 1): it takes 2, element 3 moves to 4.
    dm.SpostaElemento(10, 2, 4, 1);
    // Only positions behind the target move on: element 3 goes from 3 to 4 and element 1 keeps 1.
    // The hole is not closed, it is now at 3.
    EXPECT_EQ(elementi(10), (QStringList {"1@1", "2@2", "3@4"}));
    // Group 20 has elements with the same IDs and positions, so a move that left CA_GRUPPO out of
    // its condition would show here.
    EXPECT_EQ(elementi(20), (QStringList {"1@1", "2@2", "3@3"}));
    // Element 1 dropped on the last one.
    dm.SpostaElemento(10, 1, 1, 4);
    // Moving from 1 to 4 takes one off the positions in between and the target's own: element 2
    // goes from 2 to 1, element 3 from 4 to 3, and element 1 gets the freed 4.
    EXPECT_EQ(elementi(10), (QStringList {"2@1", "3@3", "1@4"}));
    EXPECT_EQ(dm.TtElementi().value(QStringLiteral("ID_CODICE")).toInt(), 1);
}

TEST_F(TDmConfigTouchTest, NewKeysGoToTheEndWithTheButtonColour)
{
    groups(2);
    // Largest ID 12 with low positions: the new group is 13 at position 13.
    touch()->exec(QStringLiteral("UPDATE A_GRUPPI SET ID_CODICE = 12 WHERE ID_CODICE = 20"));
    // The elements follow the changed group ID by hand, as the group was changed with plain SQL.
    touch()->exec(QStringLiteral("UPDATE A_ELEMENTI SET CA_GRUPPO = 12 WHERE CA_GRUPPO = 20"));
    desk::TDmTouchLookup lookup(cuvoro());
    TDmConfigTouch dm(touch(), &lookup);
    // Group 99 has no elements, so numbering starts at 1 and not at a null maximum.
    EXPECT_EQ(dm.GetNuovoIdElemento(99), 1);
    // The colour must be set before the append, as a new row takes the one held by the module at
    // that time.
    dm.setColoreNuovo(TDmConfigTouch::Gruppo, 0x0000FF);
    dm.TtGruppi().append();
    dm.TtGruppi().setValue(QStringLiteral("DD_DESCRIZIONE"), QStringLiteral("Dolci"));
    dm.TtGruppi().post();
    EXPECT_EQ(scalar(touch(),
                  QStringLiteral("SELECT CD_ORDINAMENTO FROM A_GRUPPI WHERE "
                                 "ID_CODICE = 13"))
                  .toInt(),
        13);
    // The row was given only a description, so ID, position and colour were all filled in by the
    // module.
    EXPECT_EQ(scalar(touch(), QStringLiteral("SELECT CD_COLORE FROM A_GRUPPI WHERE ID_CODICE = 13"))
                  .toInt(),
        0x0000FF);

    // Variant 7 added to the current group (group 13, empty): element 1 at position 1.
    dm.setColoreNuovo(TDmConfigTouch::Elemento, 0x00FF00);
    ASSERT_TRUE(dm.AggiungiElemento(2, 7));
    // The second element of the group: ID 2 at position 2, behind the variant.
    ASSERT_TRUE(dm.AggiungiElemento(1, 5));
    Table &e = dm.TtElementi();
    ASSERT_EQ(e.recordCount(), 2);
    e.first();
    EXPECT_EQ(e.value(QStringLiteral("ID_CODELEM")).toString(), QStringLiteral("7"));
    EXPECT_EQ(e.value(QStringLiteral("CT_CATEGORIA")).toInt(), 2);
    EXPECT_EQ(e.value(QStringLiteral("CD_COLORE")).toInt(), 0x00FF00);
    EXPECT_EQ(e.value(QStringLiteral("DD_DESCRIZIONE")).toString(),
        QStringLiteral("Con ghiaccio e limone"));
    EXPECT_EQ(e.value(QStringLiteral("DD_CATEGORIA")).toString(), QStringLiteral("Variante"));
    e.next();
    EXPECT_EQ(e.value(QStringLiteral("ID_CODICE")).toInt(), 2);
    EXPECT_EQ(e.value(QStringLiteral("CD_ORDINAMENTO")).toInt(), 2);
    EXPECT_EQ(e.value(QStringLiteral("DD_CATEGORIA")).toString(), QStringLiteral("Articolo"));
}

// Codes are passed as text for all kinds, since a set menu has one like "PZ01". An unknown number,
// a text that is no number and an unknown menu code all give "..." and no error.
TEST_F(TDmConfigTouchTest, DescriptionsOfEveryKindAndOfMissingRows)
{
    desk::TDmTouchLookup lookup(cuvoro());
    EXPECT_EQ(lookup.GetDescrizioneElemento(2, QStringLiteral("7")),
        QStringLiteral("Con ghiaccio e limone"));
    EXPECT_EQ(
        lookup.GetDescrizioneElemento(3, QStringLiteral("1")), QStringLiteral("Far uscire subito"));
    EXPECT_EQ(
        lookup.GetDescrizioneElemento(4, QStringLiteral("PZ01")), QString::fromUtf8("Menù pizza"));
    EXPECT_EQ(lookup.GetDescrizioneElemento(1, QStringLiteral("99999")), QStringLiteral("..."));
    EXPECT_EQ(lookup.GetDescrizioneElemento(1, QStringLiteral("x")), QStringLiteral("..."));
    EXPECT_EQ(lookup.GetDescrizioneElemento(4, QStringLiteral("NONE")), QStringLiteral("..."));
    EXPECT_EQ(desk::GetElementoTipoNome(4), QString::fromUtf8("Menù"));
    // A kind outside 1 to 4 still has a name to show.
    EXPECT_EQ(desk::GetElementoTipoNome(9), QStringLiteral("Nessuna"));
}

TEST_F(TDmConfigTouchTest, TheSearchGridOfEachKindHoldsItsWholeTableByCode)
{
    desk::TDmTouchLookup lookup(cuvoro());
    for (const auto &[kind, table] : {std::pair {1, "Tab_arti"}, std::pair {2, "T_varianti"},
             std::pair {3, "T_messaggi"}, std::pair {4, "MenuT"}}) {
        const std::unique_ptr<Query> q = lookup.ApriRicerca(kind);
        const QString from = QString::fromLatin1(table);
        ASSERT_FALSE(q->isEmpty()) << table;
        EXPECT_EQ(q->recordCount(),
            scalar(cuvoro(), QStringLiteral("SELECT COUNT(*) FROM ") + from).toInt())
            << table;
        // The query opens on its first row, so finding the smallest ID there shows that the rows
        // are sorted by code.
        EXPECT_EQ(q->value(QStringLiteral("ID")).toString(),
            scalar(cuvoro(), QStringLiteral("SELECT MIN(ID) FROM ") + from).toString())
            << table;
    }
    // Articles come with their product group's description.
    const std::unique_ptr<Query> arti = lookup.ApriRicerca(1);
    // The join picks an article whose class really exists in TAB_CMER; the smallest article ID
    // alone might belong to one without a class, where an empty GRUPPO would prove nothing.
    ASSERT_TRUE(arti->locate(QStringLiteral("ID"),
        {scalar(cuvoro(),
            QStringLiteral("SELECT MIN(A.ID) FROM Tab_arti A, TAB_CMER C "
                           "WHERE C.ID = A.CLASSMERCEOLOGICA"))}));
    EXPECT_FALSE(arti->value(QStringLiteral("GRUPPO")).toString().isEmpty());
    // Kinds run from 1 to 4; the values just outside both ends are refused.
    EXPECT_THROW(lookup.ApriRicerca(0), OperationError);
    EXPECT_THROW(lookup.ApriRicerca(5), OperationError);
}

TEST_F(TDmConfigTouchTest, DeletingAGroupRemovesItsElements)
{
    groups(3);
    desk::TDmTouchLookup lookup(cuvoro());
    TDmConfigTouch dm(touch(), &lookup);
    ASSERT_TRUE(dm.TtGruppi().locate(QStringLiteral("ID_CODICE"), {20}));
    dm.TtGruppi().deleteRecord();
    EXPECT_TRUE(elementi(20).isEmpty());
    EXPECT_EQ(elementi(10).size(), 3);
    // The remaining groups keep their positions, so deleting leaves a hole at 2.
    EXPECT_EQ(gruppi(), (QStringList {"10@1", "30@3"}));
}

TEST_F(TDmConfigTouchTest, ColoursFontsAndPicture)
{
    groups(1);
    desk::TDmTouchLookup lookup(cuvoro());
    TDmConfigTouch dm(touch(), &lookup);
    // The same colour leaves the row alone; another one edits it without posting.
    dm.ImpostaColore(TDmConfigTouch::Gruppo, 0xFFFFFF);
    EXPECT_FALSE(dm.TtGruppi().isEditing());
    dm.ImpostaColore(TDmConfigTouch::Elemento, 0x123456);
    EXPECT_TRUE(dm.TtElementi().isEditing());
    // The new colour is only in the edit buffer until this post, so the table must be read after
    // it.
    dm.TtElementi().post();
    EXPECT_EQ(scalar(touch(),
                  QStringLiteral("SELECT CD_COLORE FROM A_ELEMENTI WHERE CA_GRUPPO "
                                 "= 10 AND ID_CODICE = 1"))
                  .toInt(),
        0x123456);

    const TDmConfigTouch::Font demo = dm.FontBottoni(TDmConfigTouch::Elemento);
    EXPECT_TRUE(demo.set);
    EXPECT_EQ(demo.name, QStringLiteral("DejaVu Sans"));
    // Fonts are written straight to Z_PARAMS: the query below finds them with no post in between.
    dm.ImpostaFontBottoni(TDmConfigTouch::Gruppo, QStringLiteral("DejaVu Serif"), 14);
    EXPECT_EQ(scalar(touch(),
                  QStringLiteral("SELECT DD_NAME_FONT_GRUPPO || '/' || "
                                 "NR_SIZE_FONT_GRUPPO FROM Z_PARAMS"))
                  .toString(),
        QStringLiteral("DejaVu Serif/14"));

    // A picture that cannot be loaded is reported by the return value, and the group is not left
    // in edit mode.
    EXPECT_FALSE(dm.CaricaImmagine(QStringLiteral("/nonexistent/picture.bmp")));
    EXPECT_FALSE(dm.TtGruppi().isEditing());
}
