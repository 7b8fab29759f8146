/*
 * These tests check TDmVendita against a database: each one sets up orders and rows with ordine
 * and exec, calls the module through dm(), then checks the return value or reads the tables back
 * with scalar. Because the read goes past the module, a test sees what was stored and not just
 * what was reported. Steps inside a test build on each other, so moving one can change the numbers
 * expected further down. Articles, variants and tables that no test inserts must already be in the
 * database.
 */
#include "DbError.h"
#include "TDmVendita.h"
#include "Table.h"
#include "TempAliases.h"
#include "VenditaFixture.h"
#include "VenditaTotali.h"

namespace {

using TDmVenditaTest = VenditaTest;

TEST_P(TDmVenditaTest, OccupyAndFreeGiveEveryStateCode)
{
    // Table 3: an order with two covers (article 1) on part 0, one more on part 1.
    ordine(101, 3, {{1, 2, 2.0}, {20, 1, 10.0}});
    // The last argument is the part, so order 101 now has parts 0 and 1 on the same table.
    ordine(101, 3, {{1, 5, 2.0}}, 1);
    EXPECT_TRUE(dm().TavoloInComanda(3));
    EXPECT_FALSE(dm().TavoloInComanda(4));
    int p = 0, f = 0;
    // The lookup gives the highest part of the order, 1 here. A table without an order gives 0, 0,
    // while an unknown table gives -1, -1, so callers can tell the two apart.
    dm().GetIdOpTavolo(3, p, f);
    EXPECT_EQ(p, 101);
    EXPECT_EQ(f, 1);
    dm().GetIdOpTavolo(4, p, f);
    EXPECT_EQ(std::pair(p, f), std::pair(0, 0));
    dm().GetOpTavolo(999, p, f);
    EXPECT_EQ(std::pair(p, f), std::pair(-1, -1));

    // Starting at -1 proves that the call writes the count, since no expected result is negative.
    int coperti = -1;
    EXPECT_EQ(dm().OccupaTavolo(3, coperti), TableState::Comanda);
    EXPECT_EQ(coperti, 2) << "covers of part 0 only";
    EXPECT_EQ(scalar("SELECT FL_STATO AS V FROM T_tavolo WHERE ID = 3").toString(), "C");
    EXPECT_EQ(scalar("SELECT NR_COPERTI AS V FROM T_tavolo WHERE ID = 3").toInt(), 2);
    dm().GetOpTavolo(3, p, f);
    EXPECT_EQ(std::pair(p, f), std::pair(101, 1));
    EXPECT_TRUE(dm().EsistonoComandeAperte());

    // An article that frees the table.
    exec("UPDATE Tab_arti SET FLAGLT = 'S' WHERE ID = 20");
    // Order 101 already holds article 20, so the flag alone moves the same order from Comanda to
    // Fine, stored as T.
    EXPECT_EQ(dm().OccupaTavolo(3, coperti), TableState::Fine);
    EXPECT_EQ(scalar("SELECT FL_STATO AS V FROM T_tavolo WHERE ID = 3").toString(), "T");
    EXPECT_EQ(dm().GetFlagLTArticolo(20), "S");
    EXPECT_EQ(dm().GetFlagLTArticolo(9999), "");

    // A header without lines leaves the row alone.
    ordine(102, 4, {});
    exec("UPDATE T_tavolo SET FL_STATO = 'R' WHERE ID = 4");
    // Tutti stands for no state found: the count is still set to 0, but the R written just before
    // must survive.
    EXPECT_EQ(dm().OccupaTavolo(4, coperti), TableState::Tutti);
    EXPECT_EQ(coperti, 0);
    EXPECT_EQ(scalar("SELECT FL_STATO AS V FROM T_tavolo WHERE ID = 4").toString(), "R");

    EXPECT_EQ(dm().LiberaTavolo(3, coperti), TableState::Libero);
    EXPECT_EQ(scalar("SELECT FL_STATO AS V FROM T_tavolo WHERE ID = 3").toString(), "L");
    // Freeing a table sets the order number to NULL, not 0.
    EXPECT_TRUE(scalar("SELECT NR_OP_PROGRESSIVO AS V FROM T_tavolo WHERE ID = 3").isNull());

    // A joined table stays joined, with its join fields.
    exec("UPDATE T_tavolo SET FL_STATO = 'U', ID_TAVOLO_UNIONE = 5 WHERE ID = 6");
    EXPECT_TRUE(dm().TavoloUnito(6));
    EXPECT_EQ(dm().LiberaTavolo(6, coperti), TableState::Unito);
    EXPECT_EQ(scalar("SELECT FL_STATO AS V FROM T_tavolo WHERE ID = 6").toString(), "U");
    EXPECT_EQ(scalar("SELECT ID_TAVOLO_UNIONE AS V FROM T_tavolo WHERE ID = 6").toInt(), 5);
}

TEST_P(TDmVenditaTest, CoversCountTheCoverArticleOfOnePart)
{
    // Part 0 gives 3 + 1 = 4, because 1.9 is cut to 1; rounding would give 5. The 2 of article 50
    // are not covers, and adding part 1 would give 8.
    ordine(201, 7, {{1, 3, 2.0}, {50, 2, 7.0}, {1, 1.9, 2.0}});
    ordine(201, 7, {{1, 4, 2.0}}, 1);
    // Each quantity taken as a whole number.
    EXPECT_EQ(dm().GetNrCopertiComanda(201, 0), 4);
    EXPECT_EQ(dm().GetNrCopertiConto(201, 0), 4);
    EXPECT_EQ(dm().GetNrCopertiConto(201, 1), 4);
    EXPECT_EQ(dm().GetNrCopertiConto(999, 0), 0);
    // This counts lines, not quantities: part 0 has three.
    EXPECT_EQ(dm().GetNrRecordDaEsportare(201, 0), 3);
}

TEST_P(TDmVenditaTest, CustomerPriceListAgainstTheStandardPrice)
{
    exec("INSERT INTO ArtCli (IDART, IDCLI, PREZZO, SCONTO) VALUES (50, 3, 5.5, 0)");
    EXPECT_DOUBLE_EQ(dm().GetPrezzoArticoloCliente(3, 50), 7.0) << "standard price";
    // A module built with false reads the customer's own prices from ArtCli, where dm() gave 7.0
    // for the same customer and article.
    auto listino = module(false);
    EXPECT_DOUBLE_EQ(listino->GetPrezzoArticoloCliente(3, 50), 5.5);
    // A missing row gives 0.0 and does not fall back to the standard price. Customer 1 gets 6.0
    // for the same article, so the zero comes from the customer, not from article 51.
    EXPECT_DOUBLE_EQ(listino->GetPrezzoArticoloCliente(3, 51), 0.0) << "no row for the list";
    EXPECT_DOUBLE_EQ(listino->GetPrezzoArticoloCliente(1, 51), 6.0);
}

TEST_P(TDmVenditaTest, RipristinaSaleEmptiesEveryOpenOrderOfEveryTill)
{
    ordine(301, 1, {{20, 1, 10.0}});
    ordine(2301, 2, {{21, 1, 10.0}});
    // One order gets a variant and the other a message, so all four work tables hold a row before
    // they are emptied.
    exec("INSERT INTO W_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE, PREZZO) "
         "VALUES (301, 0, 1, 1, 2.0)");
    exec("INSERT INTO W_Messaggi (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_MESSAGGIO) "
         "VALUES (2301, 0, 1, 1)");
    exec("UPDATE T_tavolo SET FL_STATO = 'C', NR_OP_PROGRESSIVO = 301, NR_COPERTI = 2, "
         "ID_TAVOLO_UNIONE = 3 WHERE ID = 1");
    dm().RipristinaSale();
    for (const char *t : {"TempVenditat", "TempVenditad", "W_Varianti", "W_Messaggi"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM %1").arg(t)).toInt(), 0) << t;
    EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM T_tavolo WHERE FL_STATO <> 'L' OR "
                     "NR_OP_PROGRESSIVO IS NOT NULL OR ID_TAVOLO_UNIONE IS NOT NULL")
                  .toInt(),
        0);
    EXPECT_FALSE(dm().EsistonoComandeAperte());
}

TEST_P(TDmVenditaTest, DeletesOfWorkRowsAndCountsReportTheirFailures)
{
    ordine(401, 1, {{20, 1, 10.0}, {21, 1, 10.0}});
    ordine(402, 2, {{20, 1, 10.0}});
    // The delete goes by order number, so order 402 keeps its line.
    dm().DeleteTemp("TEMPVENDITAD", 401);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM TempVenditad WHERE PROGRESSIVO = 401").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM TempVenditad WHERE PROGRESSIVO = 402").toInt(), 1);
    // Only the open-order tables, never a name from elsewhere.
    EXPECT_THROW(dm().DeleteTemp("Venditat", 401), DbError);
    EXPECT_THROW(dm().DeleteComandeAperte("T_tavolo; DROP TABLE Cliente"), DbError);

    // Parts closed with a document other than a test bill.
    ordine(401, 1, {}, 1);
    ordine(401, 1, {}, 2);
    exec("UPDATE TempVenditat SET TIPODOCUMENTO = 'CP', DOCUMENTOSTAMPATO = 'S' WHERE "
         "PROGRESSIVO = 401 AND FRAZIONAMENTO = 2");
    // A part just started has issued nothing yet.
    EXPECT_EQ(dm().GetDocumentiStampati(401), 0);
    // Part 2 was printed too, but with type CP, and did not count. Only the type differs here, so
    // the step from 0 to 1 shows that the printed flag alone is not enough.
    exec("UPDATE TempVenditat SET TIPODOCUMENTO = 'RI', DOCUMENTOSTAMPATO = 'S' WHERE "
         "PROGRESSIVO = 401 AND FRAZIONAMENTO = 1");
    EXPECT_EQ(dm().GetDocumentiStampati(401), 1);

    // A statement that fails reaches the caller instead of reading as done or as 0.
    exec("DROP TABLE W_Messaggi");
    // The tables are dropped last because the checks above still need them.
    EXPECT_THROW(dm().DeleteTemp("W_MESSAGGI", 401), DbError);
    exec("DROP TABLE TempVenditat");
    EXPECT_THROW(dm().GetDocumentiStampati(401), DbError);
}

TEST_P(TDmVenditaTest, LookUpsVenueFlagsAndTheBadgeMenu)
{
    EXPECT_TRUE(dm().EsisteArticolo(50));
    EXPECT_FALSE(dm().EsisteArticolo(49));
    EXPECT_EQ(dm().GetDescrizioneArticolo(50), "Pizza margherita");
    EXPECT_EQ(dm().GetDescrizioneVariante(1), "Con mozzarella di bufala");
    // Unknown ids give an empty text, a zero price or false, not an error.
    EXPECT_EQ(dm().GetDescrizioneMessaggio(999), "");
    EXPECT_DOUBLE_EQ(dm().GetPrezzoVariante(4), 1.5);
    EXPECT_DOUBLE_EQ(dm().GetPrezzoVariante(999), 0.0);
    exec("UPDATE T_messaggi SET FL_MODIFICABILE = 'S' WHERE ID = 2");
    // ID 2 is flagged in T_messaggi only, so the table name must take part in the lookup.
    EXPECT_TRUE(dm().IsModificabile("T_messaggi", 2));
    EXPECT_FALSE(dm().IsModificabile("T_varianti", 2));
    EXPECT_FALSE(dm().ArticoloModificabile(999));
    EXPECT_EQ(dm().GetMenuBadge(1001), "PR01");
    EXPECT_EQ(dm().GetMenuBadge(4242), "");
    EXPECT_EQ(dm().GetCodiceCoperto(), 1);
    EXPECT_TRUE(dm().MostraVariantiMessaggi());
    // The demo venue sends its orders to the kitchen from the back office.
    EXPECT_TRUE(dm().EsportaComandaAbilitata());
    // The two flags work in opposite directions: S hides variants and messages, while N turns the
    // export off. Both answers change at once, so they are not kept from the earlier calls.
    exec("UPDATE Cliente SET FL_NASCONDIVARMESS = 'S', FL_ESPORTACOMANDA = 'N' WHERE ID = 1");
    EXPECT_FALSE(dm().MostraVariantiMessaggi());
    EXPECT_FALSE(dm().EsportaComandaAbilitata());
}

TEST_P(TDmVenditaTest, LineVariantsTotalsCopiesAndThePriceOfALine)
{
    ordine(501, 1, {{50, 1, 7.0}, {52, 1, 8.5}});
    exec("INSERT INTO W_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE, DESCRIZIONE, "
         "PREZZO) VALUES (501, 0, 1, 1, 'bufala', 2.0), (501, 0, 1, 4, 'mozzarella', 1.5), "
         "(501, 0, 2, 2, 'cipolla', 0)");
    EXPECT_DOUBLE_EQ(dm().GetTotaleVariantiRiga(501, 0, 1), 3.5);
    EXPECT_TRUE(dm().EsisteVarianteRiga(501, 0, 1, 4));
    EXPECT_FALSE(dm().EsisteVarianteRiga(501, 0, 2, 4));
    // Both filters act on the one dataset behind TtWVarianti, so each call replaces the previous
    // selection.
    dm().FiltraVariantiRiga(501, 0, 1);
    EXPECT_EQ(dm().TtWVarianti().recordCount(), 2);
    dm().FiltraVariantiConto(501, 0);
    EXPECT_EQ(dm().TtWVarianti().recordCount(), 3);

    dm().CopiaVariantiScalare(1, 3, 0, 1, 501);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM W_Varianti WHERE PROGRESSIVO = 501 AND "
                     "FRAZIONAMENTO = 1 AND RIGA = 3")
                  .toInt(),
        2);
    // This delete takes a whole part, so part 0 keeps its 3.5.
    dm().DeleteVariantiMessaggiConteggi("W_Varianti", 501, 1);
    EXPECT_DOUBLE_EQ(dm().GetTotaleVariantiRiga(501, 0, 1), 3.5);
    EXPECT_DOUBLE_EQ(dm().GetTotaleVariantiRiga(501, 1, 3), 0.0);

    // The line's price: the article's and its variants'; an unchanged price is not edited.
    Table righe(&db(), "TempVenditad");
    TDmVendita::FiltraChiave(righe, {"PROGRESSIVO", "FRAZIONAMENTO"}, {501, 0});
    righe.open();
    righe.first();
    // The new price is 7.0 + 2.0 + 1.5 = 10.5, and the row is already posted when the call
    // returns.
    dm().AggiornaPrezzoRiga(righe, 501, 0, 1, 1, 50);
    EXPECT_EQ(righe.state(), DatasetState::Browse);
    EXPECT_DOUBLE_EQ(righe.value("PREZZOUNITARIO").toDouble(), 10.5);
    // Without this table the second call can do no work on the order header, so an unchanged price
    // has to end the call early.
    exec("DROP TABLE TempVenditat");
    dm().AggiornaPrezzoRiga(righe, 501, 0, 1, 1, 50);
    EXPECT_EQ(righe.state(), DatasetState::Browse) << "the same price: not put into edit";
    dm().DeleteVariantiMessaggi("W_Varianti", 501, 0, 1);
    EXPECT_DOUBLE_EQ(dm().GetTotaleVariantiRiga(501, 0, 1), 0.0);
}

// A TEST_P suite runs nothing until it is instantiated, so this line is what makes the tests above
// run.
POS_INSTANTIATE_ON_ENGINES(TDmVenditaTest);

} // namespace
