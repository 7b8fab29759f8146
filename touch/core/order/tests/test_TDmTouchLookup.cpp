/*
 * Checks the values the order screen looks up for an element, which is given by a kind (1 article,
 * 2 variant, 3 message, 4 set menu) and a code held as text. Each look-up test builds its own
 * OrderTestDb, changes rows by SQL and then asks the one look-up object. That object keeps a price
 * list, a menu date and the settings between calls, so the order of the calls matters within a
 * test. The last test needs no database: it covers the list from which articles of a menu are
 * picked.
 */
#include "MemTable.h"
#include "OrderTestDb.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// The menu of the day of 2 May 2024, the look-up's menu date: article 1 in menu 50 at 4.25.
void menuDelGiorno(OrderTestDb &db)
{
    // The price belongs to the article in CT_ARTICOLO_LEGATO: code 1 is later expected to cost
    // 4.25, while 50 is just the menu entry it hangs on.
    db.insert(db.cuvo(), "A_MenuD_GG",
        {{"DT_VALIDITA", QDate(2024, 5, 2)}, {"ID_ARTICOLO", 50}, {"CT_ARTICOLO_LEGATO", 1},
            {"IM_ARTICOLO", 4.25}});
    db.lookup().SetDataMenu(QDate(2024, 5, 2));
}

} // namespace

TEST(TDmTouchLookup, DescriptionsOfEveryKind)
{
    OrderTestDb db;
    db.insert(db.cuvo(), "MenuT", {{"ID", "M1"}, {"DESCRIZIONE", "Menu pranzo"}});
    TDmTouchLookup &l = db.lookup();
    EXPECT_EQ(l.GetDescrizioneElemento(1, "1"), "Pizza");
    EXPECT_EQ(l.GetDescrizioneElemento(2, "10"), "Doppia mozzarella");
    EXPECT_EQ(l.GetDescrizioneElemento(3, "20"), "Subito");
    EXPECT_EQ(l.GetDescrizioneElemento(4, "M1"), "Menu pranzo");
    // A code without a row and one that is not a number both give "...", while an unknown kind
    // gives an empty text.
    EXPECT_EQ(l.GetDescrizioneElemento(1, "99"), "...");
    EXPECT_EQ(l.GetDescrizioneElemento(1, "abc"), "...");
    EXPECT_EQ(l.GetDescrizioneElemento(0, "1"), "");
    // The look-up by number gives a null value for a missing article, not the "..." placeholder.
    EXPECT_TRUE(l.LookupDescrizioneArticolo(99).isNull());
    EXPECT_EQ(l.LookupDescrizioneVariante(12).toString(), "Senza sale");
}

TEST(TDmTouchLookup, ArticlePriceByListCounterMenuOfTheDayAndTakeAway)
{
    OrderTestDb db;
    TDmTouchLookup &l = db.lookup();
    db.exec(db.cuvo(), "UPDATE Tab_arti SET PREZZOUNITARIOUC = 0 WHERE ID = 1");
    // IDCLI serves two uses: 2 is matched by the price list set below, 900 by the counter-sale
    // customer whose prices apply to take-away.
    db.insert(db.cuvo(), "ArtCli", {{"IDART", 1}, {"IDCLI", 2}, {"PREZZO", 5.5}});
    db.insert(db.cuvo(), "ArtCli", {{"IDART", 2}, {"IDCLI", 900}, {"PREZZO", 3.5}});
    menuDelGiorno(db);

    // Counter sale: PREZZOUNITARIOUC 0 falls back to the standard price.
    EXPECT_DOUBLE_EQ(l.GetPrezzoElemento(1, "1", 0, false, true), 6.0);
    EXPECT_DOUBLE_EQ(l.GetPrezzoElemento(1, "1", 1, true, false), 4.25);
    // Article 2 has no row in the menu of the day, so it keeps its standard price although the
    // menu flag is on.
    EXPECT_DOUBLE_EQ(l.GetPrezzoElemento(1, "2", 0, true, false), 4.0);
    // A price list wins; without its row, the standard price (not the menu of the day).
    l.SetListino(2);
    // The menu flag is still on, so 5.5 instead of 4.25 shows that the list goes before the menu
    // of the day.
    EXPECT_DOUBLE_EQ(l.GetPrezzoElemento(1, "1", 0, true, false), 5.5);
    EXPECT_DOUBLE_EQ(l.GetPrezzoElemento(1, "2", 0, true, false), 4.0);
    // Take-away: the counter-sale customer's price, else 0.
    EXPECT_DOUBLE_EQ(l.GetPrezzoElemento(1, "2", 2, false, false), 3.5);
    // Article 1 has a price for customer 2 only. Take-away falls back neither to that 5.5, though
    // list 2 is active, nor to the standard 6.0.
    EXPECT_DOUBLE_EQ(l.GetPrezzoElemento(1, "1", 2, false, false), 0.0);
    EXPECT_DOUBLE_EQ(l.GetPrezzoElemento(1, "1", 3, false, false), 0.0);
    EXPECT_DOUBLE_EQ(l.GetPrezzoElemento(2, "10", 0, false, false), 1.0);
    EXPECT_DOUBLE_EQ(l.GetPrezzoElemento(3, "20", 0, false, false), 0.0);
}

TEST(TDmTouchLookup, VatMultiplierPointsAndClass)
{
    OrderTestDb db;
    TDmTouchLookup &l = db.lookup();
    db.exec(db.cuvo(), "UPDATE Tab_arti SET PUNTI = 3, CLASSMERCEOLOGICA = 'PZ' WHERE ID = 1");
    db.exec(db.cuvo(), "UPDATE Tab_arti SET PUNTI = 2.5 WHERE ID = 2");
    db.insert(db.cuvo(), "T_varianti", {{"ID", 13}, {"PREZZO", 0.5}, {"NR_FATT_MOLT", 2}});
    // Differs from variant 13 in its zero price, which is what decides whether the multiplier
    // counts.
    db.insert(db.cuvo(), "T_varianti", {{"ID", 14}, {"PREZZO", 0.0}, {"NR_FATT_MOLT", 2}});

    EXPECT_DOUBLE_EQ(l.GetIvaElemento(1, "1"), 10.0);
    EXPECT_DOUBLE_EQ(l.GetIvaElemento(1, "2"), 22.0);
    EXPECT_DOUBLE_EQ(l.GetIvaElemento(1, "3"), 0.0);
    EXPECT_DOUBLE_EQ(l.GetIvaElemento(2, "10"), 0.0);
    // The multiplier 2 applies to variant 14, whose price is 0. Variant 13 costs 0.5 and so gets
    // the neutral 1, as does a code without a row.
    EXPECT_DOUBLE_EQ(l.GetFattoreMoltVariante(2, "14"), 2.0);
    EXPECT_DOUBLE_EQ(l.GetFattoreMoltVariante(2, "13"), 1.0);
    EXPECT_DOUBLE_EQ(l.GetFattoreMoltVariante(2, "99"), 1.0);
    EXPECT_EQ(l.GetPuntiArticolo("1"), 0); // points not managed
    // The setting is read once per order: a change counts from the next one.
    db.settings.gestionePunti = true;
    EXPECT_EQ(l.GetPuntiArticolo("1"), 0);
    l.RileggiImpostazioni();
    EXPECT_EQ(l.GetPuntiArticolo("1"), 3);
    EXPECT_EQ(l.GetPuntiArticolo("2"), 0); // not an integer
    EXPECT_EQ(l.GetPuntiArticolo("3"), 0); // null
    EXPECT_EQ(l.GetClasseMerceologica("1"), "PZ");
    EXPECT_EQ(l.GetClasseMerceologica("99"), "");
}

// A key press reads its element once: the same values as the look-ups one by one.
TEST(TDmTouchLookup, ElementDataInOneReadMatchesTheSingleLookups)
{
    OrderTestDb db;
    TDmTouchLookup &l = db.lookup();
    // The two articles take different paths in a counter sale: 7.5 is used as it stands, 0 falls
    // back to the standard price.
    db.exec(db.cuvo(), "UPDATE Tab_arti SET PUNTI = 3, PREZZOUNITARIOUC = 7.5 WHERE ID = 1");
    db.exec(db.cuvo(), "UPDATE Tab_arti SET PUNTI = 2.5, PREZZOUNITARIOUC = 0 WHERE ID = 2");
    db.exec(db.cuvo(), "UPDATE Tab_arti SET IVA = NULL WHERE ID = 3");
    db.insert(db.cuvo(), "ArtCli", {{"IDART", 1}, {"IDCLI", 2}, {"PREZZO", 5.5}});
    db.insert(db.cuvo(), "T_varianti", {{"ID", 14}, {"PREZZO", 0.0}, {"NR_FATT_MOLT", 2}});
    menuDelGiorno(db);
    struct Case {
        int kind;
        const char *code;
    };
    // Each kind appears with a code that exists and one that does not, and kinds 1 and 2 also with
    // text that is no number.
    const Case cases[] = {{1, "1"}, {1, "2"}, {1, "3"}, {1, "99"}, {1, "abc"}, {2, "10"}, {2, "14"},
        {2, "99"}, {2, "x"}, {3, "20"}, {3, "99"}};
    // With 11 codes, 2 order types, 3 flag pairs, 2 lists and 2 points settings, the loops compare
    // 264 combinations.
    for (const bool punti : {false, true}) {
        db.settings.gestionePunti = punti;
        l.RileggiImpostazioni();
        for (const int listino : {0, 2}) {
            l.SetListino(listino);
            for (const Case &c : cases) {
                for (const int orderType : {1, 2}) {
                    for (const auto &[menu, banco] :
                        {std::pair {false, false}, {true, false}, {false, true}}) {
                        // The same checks run for each combination, so a failure needs this trace
                        // to tell which one it was.
                        SCOPED_TRACE(QStringLiteral("kind %1 code %2 points %3 list %4 type %5 "
                                                    "menu %6 counter %7")
                                         .arg(c.kind)
                                         .arg(QLatin1String(c.code))
                                         .arg(punti)
                                         .arg(listino)
                                         .arg(orderType)
                                         .arg(menu)
                                         .arg(banco)
                                         .toStdString());
                        const QString code = QLatin1String(c.code);
                        const TDmTouchLookup::DatiElemento d
                            = l.GetDatiElemento(c.kind, code, orderType, menu, banco);
                        EXPECT_EQ(d.descrizione, l.GetDescrizioneElemento(c.kind, code));
                        EXPECT_DOUBLE_EQ(
                            d.prezzo, l.GetPrezzoElemento(c.kind, code, orderType, menu, banco));
                        EXPECT_DOUBLE_EQ(d.iva, l.GetIvaElemento(c.kind, code));
                        EXPECT_DOUBLE_EQ(d.fattore, l.GetFattoreMoltVariante(c.kind, code));
                        // GetPuntiArticolo knows articles only, so for the other kinds the
                        // expected value is a plain 0 and not the points of an article with the
                        // same number.
                        EXPECT_EQ(d.punti, c.kind == 1 ? l.GetPuntiArticolo(code) : 0);
                    }
                }
            }
        }
    }
    // The values themselves, for an article with all of them.
    l.SetListino(0);
    // The loops end with list 2 and points on. The list has just been put back to 0 for the
    // counter price 7.5, and the points setting stays on for the 3.
    const TDmTouchLookup::DatiElemento d
        = l.GetDatiElemento(1, QStringLiteral("1"), 1, false, true);
    EXPECT_EQ(d.descrizione, "Pizza");
    EXPECT_DOUBLE_EQ(d.prezzo, 7.5);
    EXPECT_DOUBLE_EQ(d.iva, 10.0);
    EXPECT_EQ(d.punti, 3);
}

TEST(TScegliArticoloMenuList, RowsToggleAndChosenInListOrder)
{
    TScegliArticoloMenuList list;
    // The second argument supplies the description for each code. Code 7 gets an empty one, which
    // the list shows as "<vuoto>".
    list.Carica(
        {1, 7, 2}, [](int a) { return a == 7 ? QString() : QStringLiteral("Art %1").arg(a); });
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.descrizione(1), "<vuoto>");
    EXPECT_EQ(list.descrizione(2), "Art 2");
    EXPECT_EQ(list.table().recNo(), 1);
    // Toggle takes a row index from 0. Rows 2 and 0 are chosen in that order, yet Scelti gives "1"
    // before "2", as in the list.
    list.Toggle(2);
    list.Toggle(0);
    list.Toggle(1);
    list.Toggle(1); // twice: not chosen
    EXPECT_EQ(list.Scelti(), QStringList({"1", "2"}));
    // Loading again drops the earlier choices, and an empty description function is accepted.
    list.Carica({5}, {});
    EXPECT_TRUE(list.Scelti().isEmpty());
    EXPECT_EQ(list.count(), 1);
}
