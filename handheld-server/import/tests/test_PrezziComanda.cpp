/*
 * Runs the price lookup and the order totals against a real database, with settings files and the
 * menu date rewritten between cases. The first fixture fills the article, price list and menu
 * tables, and its tests check which source wins for a price. The second fixture inherits that
 * setup and adds an order: ordine() stores header, lines and variants, calcola() runs the
 * calculation and reads the stored header back, and the test compares the amounts. One
 * PrezziComanda object serves a whole test, so the cases also show that changed settings take
 * effect without making a new one.
 */
#include "DataMenu.h"
#include "ImportDb.h"
#include "PrezziComanda.h"
#include "Table.h"

#include <QDateTime>
#include <QFile>

// Articles 7 (standard price 5) and 8 (3); price lists 2 and 3 price article 7
// at 4.5 and 4; the menu of 1 March 2024 puts article 7 at 6.5.
class PrezziComandaTest : public ImportDb {
protected:
    void SetUpDb() override
    {
        createTables({QStringLiteral("Tab_arti"), QStringLiteral("ArtCli"),
            QStringLiteral("A_MenuD_GG"), QStringLiteral("Cliente"), QStringLiteral("TempVenditat"),
            QStringLiteral("TempVenditad"), QStringLiteral("W_Varianti")});
        for (auto [id, prezzo] : {std::pair {7, 5.0}, {8, 3.0}})
            insert(QStringLiteral("Tab_arti"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("PREZZOSTANDARD"), prezzo}});
        for (auto [cliente, prezzo] : {std::pair {2, 4.5}, {3, 4.0}})
            insert(QStringLiteral("ArtCli"),
                {{QStringLiteral("IDART"), 7}, {QStringLiteral("IDCLI"), cliente},
                    {QStringLiteral("PREZZO"), prezzo}});
        // The menu row has 1 as its own article and 7 as the linked one. The tests expect 6.5 for
        // article 7, so the lookup must go by CT_ARTICOLO_LEGATO.
        insert(QStringLiteral("A_MenuD_GG"),
            {{QStringLiteral("DT_VALIDITA"), m_giornoMenu}, {QStringLiteral("ID_ARTICOLO"), 1},
                {QStringLiteral("CT_ARTICOLO_LEGATO"), 7}, {QStringLiteral("IM_ARTICOLO"), 6.5}});
        m_prezzi = std::make_unique<PrezziComanda>(*m_db, settings);
    }

    void TearDown() override
    {
        // Built on *m_db, so it is released before the base class takes the database down.
        m_prezzi.reset();
        ImportDb::TearDown();
    }

    // Replaces the whole [Vendita] section. The tests call it after m_prezzi exists, so a value
    // remembered from construction would make the later cases fail.
    void impostaVendita(bool prezzoStandard, int listino)
    {
        writeFile(QStringLiteral("Cuvodesk.ini"),
            QStringLiteral("[Vendita]\r\nUtilizzoPrezzoSt=%1\r\nListino=%2\r\n")
                .arg(prezzoStandard ? 1 : 0)
                .arg(listino)
                .toLatin1());
    }

    const QDate m_giornoMenu {2024, 3, 1};
    std::unique_ptr<PrezziComanda> m_prezzi;
};
IMPORT_DB_INSTANTIATE(PrezziComandaTest);

TEST_P(PrezziComandaTest, PriceRulesInTheirOrder)
{
    struct Case {
        const char *caso;
        bool prezzoStandard;
        int listinoIni;
        int listinoTestata;
        QDateTime dataMenu;
        int articolo;
        double prezzo;
    };
    const QDateTime menu(m_giornoMenu, QTime(20, 30)); // the time of day does not count
    const QDateTime altroGiorno(m_giornoMenu.addDays(1), QTime(0, 0));
    // With the standard price on, the header's list is ignored: the first case passes list 2 and
    // still expects 5. The menu of the day then beats the INI list (6.5 over 4.5), and a list
    // without a row falls back to the standard price. With it off, the header's list alone
    // decides: list 3 gives 4 although a menu is set, and list 9 gives 0 with no fallback.
    const Case cases[] = {
        {"standard price", true, 0, 2, {}, 7, 5},
        {"[Vendita] Listino", true, 2, 0, {}, 7, 4.5},
        {"Listino without a row", true, 5, 0, {}, 7, 5},
        {"menu of the day over Listino", true, 2, 0, menu, 7, 6.5},
        {"menu of another day", true, 2, 0, altroGiorno, 7, 4.5},
        {"article not on the menu", true, 0, 0, menu, 8, 3},
        {"unknown article", true, 0, 0, {}, 99, 0},
        {"header price list", false, 2, 3, menu, 7, 4},
        {"header price list without a row", false, 2, 9, menu, 7, 0},
    };
    for (const Case &c : cases) {
        impostaVendita(c.prezzoStandard, c.listinoIni);
        ScriviDataMenu(c.dataMenu);
        EXPECT_DOUBLE_EQ(m_prezzi->GetPrezzoArticolo(c.listinoTestata, c.articolo), c.prezzo)
            << c.caso;
    }
}

TEST_P(PrezziComandaTest, MenuOfTheDayNeedsADate)
{
    double prezzo = -1;
    EXPECT_FALSE(m_prezzi->GetPrezzoMenuGiorno(7, &prezzo)); // no registry value
    ScriviDataMenu(QDateTime(m_giornoMenu, QTime(0, 0)));
    ASSERT_TRUE(m_prezzi->GetPrezzoMenuGiorno(7, &prezzo));
    EXPECT_DOUBLE_EQ(prezzo, 6.5);
    ScriviDataMenu(QDateTime()); // 0: no date
    EXPECT_FALSE(m_prezzi->GetPrezzoMenuGiorno(7, &prezzo));
}

// Totals of the open order 100/0.
class CalcolaTotaliTest : public PrezziComandaTest {
protected:
    // Fields left out of a case stay 0. Designated initialisers must follow the declaration order,
    // so moving a field here can break the case table.
    struct Testata {
        double sconto = 0, importoScontato = 0, maggPerc = 0, maggImp = 0;
        double badge = 0, ticket = 0, carta = 0, buono = 0;
    };
    // Filled by position in calcola() and in the case table: a changed order must be changed in
    // both, since seven doubles would still compile.
    struct Totali {
        double importo, maggPerc, maggImp, netto, subtotale, contanti, resto;
    };

    // Lines of the order worth `lordo`: one line at that price, plus a line
    // with variants and lines that must not count.
    void ordine(double lordo, const Testata &t, double servizio, bool gestioneSale)
    {
        // One test calls this for many cases on the same database, so the rows of the previous
        // case have to go first.
        m_db->exec(QStringLiteral("delete from TempVenditat"));
        m_db->exec(QStringLiteral("delete from TempVenditad"));
        m_db->exec(QStringLiteral("delete from W_Varianti"));
        m_db->exec(QStringLiteral("delete from Cliente"));
        insert(QStringLiteral("Cliente"),
            {{QStringLiteral("ID"), 1}, {QStringLiteral("PC_MAGG_SERVIZIO"), servizio}});
        writeFile(QStringLiteral("Tessarino.ini"),
            QStringLiteral("[Generale]\r\nGestione Sale=%1\r\n")
                .arg(gestioneSale ? 1 : 0)
                .toLatin1());
        insert(QStringLiteral("TempVenditat"),
            {{QStringLiteral("PROGRESSIVO"), 100}, {QStringLiteral("FRAZIONAMENTO"), 0},
                {QStringLiteral("SCONTO"), t.sconto},
                {QStringLiteral("IMPORTOSCONTATO"), t.importoScontato},
                {QStringLiteral("MAGGIORAZIONEPERC"), t.maggPerc},
                {QStringLiteral("MAGGIORAZIONEIMP"), t.maggImp},
                {QStringLiteral("IMPBADGE"), t.badge}, {QStringLiteral("IMPTICKET"), t.ticket},
                {QStringLiteral("IMPCARTACREDITO"), t.carta},
                {QStringLiteral("IMPBUONO"), t.buono}});
        // 2 x (lordo/4 - 1) + variants 2 x 1 = lordo/2; 1 x lordo/2.
        riga(100, 1, 2, lordo / 4 - 1, "S");
        // The two variants add 0.75 + 0.25 = 1 to the unit price. With lordo 85 the price is 85 /
        // 4 - 1 = 20.25, so this line is worth 2 x 21.25 = 42.5 and the next one 42.5, together
        // 85.
        variante(100, 1, 11, 0.75);
        variante(100, 1, 12, 0.25);
        riga(100, 2, 1, lordo / 2, "N");
        variante(100, 2, 11, 1000); // the line has no variants flag
        riga(101, 1, 1, 1000, "N"); // another order
    }

    void riga(int progressivo, int numero, double quantita, double prezzo, const char *varianti)
    {
        insert(QStringLiteral("TempVenditad"),
            {{QStringLiteral("PROGRESSIVO"), progressivo}, {QStringLiteral("FRAZIONAMENTO"), 0},
                {QStringLiteral("RIGA"), numero}, {QStringLiteral("QTAORDINATA"), quantita},
                {QStringLiteral("PREZZOUNITARIO"), prezzo},
                {QStringLiteral("FL_VARIANTIMESSAGGI"), varianti}});
    }

    void variante(int progressivo, int numero, int id, double prezzo)
    {
        insert(QStringLiteral("W_Varianti"),
            {{QStringLiteral("PROGRESSIVO"), progressivo}, {QStringLiteral("FRAZIONAMENTO"), 0},
                {QStringLiteral("RIGA"), numero}, {QStringLiteral("ID_VARIANTE"), id},
                {QStringLiteral("PREZZO"), prezzo}});
    }

    Totali calcola()
    {
        // CalcolaTotali takes the header from the table's current row, so the cursor must stand on
        // order 100/0 before the call.
        Table testata(m_db.get(), QStringLiteral("TempVenditat"));
        testata.open();
        EXPECT_TRUE(testata.findKey({100, 0}));
        m_prezzi->CalcolaTotali(testata);
        // A second table object reads the row again, so the checks see what was stored and not
        // values held by the first cursor.
        Table letta(m_db.get(), QStringLiteral("TempVenditat"));
        letta.open();
        EXPECT_TRUE(letta.findKey({100, 0}));
        EXPECT_EQ(letta.fieldByName(QStringLiteral("STATORECORD")).asString(), QStringLiteral("M"));
        auto v = [&letta](const char *campo) {
            return letta.fieldByName(QLatin1String(campo)).asFloat();
        };
        return {v("IMPORTO"), v("MAGGIORAZIONEPERC"), v("MAGGIORAZIONEIMP"), v("IMPORTONETTO"),
            v("SUBTOTALE"), v("IMPCONTANTI"), v("RESTO")};
    }
};
// A derived parameterised suite is not covered by its parent's instantiation and needs its own.
IMPORT_DB_INSTANTIATE(CalcolaTotaliTest);

TEST_P(CalcolaTotaliTest, SurchargeDiscountAndPayments)
{
    struct Case {
        const char *caso;
        double lordo;
        Testata testata;
        double servizio;
        bool gestioneSale;
        Totali atteso;
    };
    // Net is gross plus surcharge or minus discount. A service of 10% on 2500 is 250, cut to 200,
    // giving 2700; a discount of 10% is not cut to hundreds, giving 2250. On 25, 10% is 2.5, which
    // rounds to 2: 23 as a discount, 27 as a surcharge. The percentage is stored even when a
    // discount wins. Payments come off the net: 25 - 10 - 5 leaves 10 in cash, while 25 - 35
    // leaves a subtotal of -10, no cash and 10 of change.
    const Case cases[] = {
        // Rooms: the service surcharge is an amount cut to hundreds.
        {"rooms, 8.5 cut to 0", 85, {}, 10, true, {85, 0, 0, 85, 85, 85, 0}},
        {"rooms, 250 cut to 200", 2500, {}, 10, true, {2500, 0, 200, 2700, 2700, 2700, 0}},
        {"rooms, amount kept when cut to 0", 85, {.maggImp = 3}, 10, true,
            {85, 0, 3, 88, 88, 88, 0}},
        // Otherwise a percentage, its amount cut to hundreds too.
        {"percentage", 2500, {}, 10, false, {2500, 10, 0, 2700, 2700, 2700, 0}},
        {"percentage cut to 0", 85, {}, 10, false, {85, 10, 0, 85, 85, 85, 0}},
        // Discounts win over every surcharge; halves round to even.
        {"discount", 25, {.sconto = 10}, 0, false, {25, 0, 0, 23, 23, 23, 0}},
        {"discount over surcharge", 25, {.sconto = 10, .maggPerc = 20}, 0, false,
            {25, 20, 0, 23, 23, 23, 0}},
        {"discount over service", 2500, {.sconto = 10}, 10, false,
            {2500, 10, 0, 2250, 2250, 2250, 0}},
        {"discounted amount", 25, {.importoScontato = 5}, 0, false, {25, 0, 0, 20, 20, 20, 0}},
        {"header percentage", 25, {.maggPerc = 10}, 0, false, {25, 10, 0, 27, 27, 27, 0}},
        {"header amount", 25, {.maggImp = 3}, 0, false, {25, 0, 3, 28, 28, 28, 0}},
        // Payments.
        {"part paid", 25, {.badge = 10, .ticket = 5}, 0, false, {25, 0, 0, 25, 10, 10, 0}},
        {"overpaid", 25, {.badge = 20, .carta = 5, .buono = 10}, 0, false,
            {25, 0, 0, 25, -10, 0, 10}},
    };
    for (const Case &c : cases) {
        ordine(c.lordo, c.testata, c.servizio, c.gestioneSale);
        const Totali t = calcola();
        const Totali &a = c.atteso;
        EXPECT_DOUBLE_EQ(t.importo, a.importo) << c.caso;
        EXPECT_DOUBLE_EQ(t.maggPerc, a.maggPerc) << c.caso;
        EXPECT_DOUBLE_EQ(t.maggImp, a.maggImp) << c.caso;
        EXPECT_DOUBLE_EQ(t.netto, a.netto) << c.caso;
        EXPECT_DOUBLE_EQ(t.subtotale, a.subtotale) << c.caso;
        EXPECT_DOUBLE_EQ(t.contanti, a.contanti) << c.caso;
        EXPECT_DOUBLE_EQ(t.resto, a.resto) << c.caso;
    }
}

TEST_P(CalcolaTotaliTest, NoServiceWithoutTheFieldOrTheSaleIni)
{
    // The sale INI missing: "Gestione Sale" is off, the percentage applies.
    ordine(2500, {}, 10, true);
    // ordine() has just written Gestione Sale=1, with which the surcharge would be stored as an
    // amount and the percentage would stay 0.
    QFile::remove(m_dir.filePath(QStringLiteral("Tessarino.ini")));
    EXPECT_DOUBLE_EQ(calcola().maggPerc, 10);

    // A parameter table without the field: no surcharge.
    m_db->exec(QStringLiteral("drop table Cliente"));
    m_db->exec(QStringLiteral("create table Cliente (ID integer)"));
    // The table was dropped and created again through plain SQL, so column details remembered for
    // the old one must be discarded.
    m_db->invalidateSchemaCache();
    insert(QStringLiteral("Cliente"), {{QStringLiteral("ID"), 1}});
    // The calculation above stored 10 in the header. Left there, it would count as the header's
    // own percentage and the net would exceed 2500.
    m_db->exec(QStringLiteral("update TempVenditat set MAGGIORAZIONEPERC = 0"));
    const Totali t = calcola();
    EXPECT_DOUBLE_EQ(t.netto, 2500);
    EXPECT_DOUBLE_EQ(t.maggPerc, 0);
}
