/*
 * Checks the order module's look-ups on parameters, badges, customers, articles and tables, and
 * the saving of customer data. Each test writes rows into its own OrderTestDb, calls the module
 * through dm() and compares the answers, with unknown keys beside the known ones. Output arguments
 * often start at a value that no row holds, or keep the one from a successful call, so that a
 * reset to the default can be told from an argument left untouched.
 */
#include "OperationError.h"
#include "OrderTestDb.h"
#include "Table.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(OrderLookups, ParameterRowAndCoverArticle)
{
    OrderTestDb db;
    db.exec(db.cuvo(),
        "UPDATE Cliente SET CONVLIREEURO = 1936.27, FL_COMPATTATAVOLI = 'S', "
        "MENUSTANDARD = 'M1', DD_ULTIMA_RIGA_DOC = 'Grazie', PC_MAGG_SERVIZIO = 10 WHERE ID = 1");
    db.insert(db.cuvo(), "T_tavolo", {{"ID", 5}, {"CT_ARTICOLO_COPERTO", 2}});
    db.insert(db.cuvo(), "T_tavolo", {{"ID", 6}, {"CT_ARTICOLO_COPERTO", 0}});
    TDmTouchTables &dm = db.dm();
    EXPECT_DOUBLE_EQ(dm.GetConvLireEuro(), 1936.27);
    EXPECT_TRUE(dm.IsCompattaTavoli());
    EXPECT_EQ(dm.GetUltimaRigaDocumento(), "Grazie");
    EXPECT_DOUBLE_EQ(dm.GetMaggServizio(), 10.0);
    QString menu;
    EXPECT_TRUE(dm.GetMenuStandard(menu));
    EXPECT_EQ(menu, "M1");
    EXPECT_EQ(dm.GetArticoloCoperto(5), 2);
    // Table 6 holds 0 and table 99 does not exist: both fall back to the CODICECOPERTO 3 of the
    // Cliente row, while table 5 keeps its own article 2.
    EXPECT_EQ(dm.GetArticoloCoperto(6), 3);
    EXPECT_EQ(dm.GetArticoloCoperto(99), 3);
    int art = -5;
    EXPECT_TRUE(dm.GetArticoloCopertoTavolo(art, 5));
    EXPECT_EQ(art, 2);
    // Unlike GetArticoloCoperto, this look-up has no fallback to article 3: it answers false and
    // sets the argument to 0, replacing the 2 of the call before.
    EXPECT_FALSE(dm.GetArticoloCopertoTavolo(art, 99));
    EXPECT_EQ(art, 0);
    // The look-up reads the shared row as it is now.
    db.exec(db.cuvo(), "UPDATE Cliente SET FL_COMPATTATAVOLI = 'N' WHERE ID = 1");
    EXPECT_FALSE(dm.IsCompattaTavoli());
}

TEST(OrderLookups, BadgesPositionTheCursorAndGiveDefaultsWhenMissing)
{
    OrderTestDb db;
    db.insert(db.cuvo(), "Badge",
        {{"BADGE", 1001}, {"CLIENTE", 12}, {"NOME", "Rossi"}, {"IMPORTO", 25.5},
            {"DATASCADENZA", QDate(2030, 1, 31)}, {"ID_MENU", "M2"}});
    TDmTouchTables &dm = db.dm();
    EXPECT_TRUE(dm.FindBadge(1001));
    // No second search is made here: FindBadge has left the cursor of TtBadge on the badge it
    // found.
    EXPECT_EQ(dm.TtBadge().value("NOME").toString(), "Rossi");
    EXPECT_DOUBLE_EQ(dm.GetImportoBadge(1001), 25.5);
    EXPECT_EQ(dm.GetMenuBadge(1001), "M2");
    int cliente = -1;
    QDate scad;
    double importo = -1;
    EXPECT_TRUE(dm.GetDatiBadge(cliente, scad, 1001, importo));
    EXPECT_EQ(cliente, 12);
    EXPECT_EQ(scad, QDate(2030, 1, 31));
    // cliente and importo still hold 12 and 25.5 from badge 1001, so the zeros below show that a
    // missing badge clears them.
    EXPECT_FALSE(dm.GetDatiBadge(cliente, scad, 5, importo));
    EXPECT_EQ(cliente, 0);
    EXPECT_DOUBLE_EQ(importo, 0.0);
    QString nome = "prima";
    // GetStrisciataBadge treats the name differently: for a missing badge the caller's text stays
    // as it was.
    EXPECT_FALSE(dm.GetStrisciataBadge(cliente, scad, 5, nome));
    EXPECT_EQ(nome, "prima");
    EXPECT_EQ(dm.GetNomeBadge(5), "");
    EXPECT_EQ(dm.GetClienteBadge(5), 0);
}

TEST(OrderLookups, CustomerHeadingAddressAndTaxCode)
{
    OrderTestDb db;
    db.insert(db.cuvo(), "Tab_cli",
        {{"ID", 1}, {"RAGIONESOCIALE", "Bar Sole"}, {"VIA", "Via Roma 1"}, {"COMUNE", "Aosta"},
            {"CAP", 4321}, {"PROVINCIA", "AO"}, {"CD_CODICE_FISCALE", "CF1"}, {"LIQUIDITA", 10},
            {"FIDO", 5}});
    db.insert(db.cuvo(), "Tab_cli",
        {{"ID", 2}, {"RAGIONESOCIALE", "Trattoria"}, {"PIVA", "IT9"},
            {"CD_CODICE_FISCALE", "CF2"}});
    db.insert(db.cuvo(), "Tab_cli", {{"ID", 3}, {"RAGIONESOCIALE", "Nessuno"}});
    TDmTouchTables &dm = db.dm();
    QString nome, indirizzo, cf;
    double liquidita = -1;
    dm.GetIntestazioneCliente(nome, indirizzo, 1, liquidita, cf);
    EXPECT_EQ(nome, "Bar Sole");
    // Street, town, postcode and province are joined by two spaces, and the postcode is filled up
    // to five digits: 4321 gives "04321".
    EXPECT_EQ(indirizzo, "Via Roma 1  Aosta  04321  AO");
    EXPECT_EQ(cf, "CF1");
    EXPECT_DOUBLE_EQ(liquidita, 10.0);
    dm.GetIntestazioneCliente(nome, indirizzo, 2, liquidita, cf);
    // Customer 2 has both codes and PIVA wins over CD_CODICE_FISCALE; customer 1 has only the
    // latter and gets it.
    EXPECT_EQ(cf, "IT9");
    // Empty parts keep their separators: two spaces after the street, two after the town, "00000"
    // for the postcode, then two before the province.
    EXPECT_EQ(indirizzo, "    00000  ");
    dm.GetIntestazioneCliente(nome, indirizzo, 3, liquidita, cf);
    EXPECT_EQ(cf, "");
    // A customer that does not exist gives a wholly empty address, without the separators and
    // zeros of customer 2.
    dm.GetIntestazioneCliente(nome, indirizzo, 99, liquidita, cf);
    EXPECT_EQ(nome, "");
    EXPECT_EQ(indirizzo, "");
    double disp = 0;
    EXPECT_TRUE(dm.GetDisponibilitaCliente(disp, nome, 1));
    // LIQUIDITA 10 plus FIDO 5.
    EXPECT_DOUBLE_EQ(disp, 15.0);
}

TEST(OrderLookups, SalvaDatiClienteNewAndExisting)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    int cliente = 0;
    ASSERT_TRUE(
        dm.SalvaDatiCliente("Nuovo", "IT1", true, cliente, 0, "TO", "Torino", "Via Po", "CFX"));
    // Tab_cli starts empty, so the first new customer gets ID 1, handed back through the argument.
    EXPECT_EQ(cliente, 1);
    QSqlQuery q = db.cuvo().exec("SELECT RAGIONESOCIALE, CAP, PIVA FROM Tab_cli WHERE ID = 1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("RAGIONESOCIALE")).toString(), "Nuovo");
    // A postcode of 0 is stored as null, not as the number 0.
    EXPECT_TRUE(q.value(QStringLiteral("CAP")).isNull());
    // Another station took the next ID meanwhile: the key refuses it and the next is used.
    db.insert(db.cuvo(), "Tab_cli", {{"ID", 2}, {"RAGIONESOCIALE", "Altra cassa"}});
    int second = 0;
    ASSERT_TRUE(dm.SalvaDatiCliente("Secondo", "", true, second, 10100, "TO", "Torino", "", ""));
    EXPECT_EQ(second, 3);
    // Existing customer: edited in place.
    ASSERT_TRUE(dm.SalvaDatiCliente(
        "Rinominato", "IT1", false, cliente, 10121, "TO", "Torino", "Via Po", "CFX"));
    // GetDescrizioneCliente does not give RAGIONESOCIALE: it is empty although the customer has
    // just been renamed.
    EXPECT_EQ(dm.GetDescrizioneCliente(1), "");
    QString nome, ind, cf;
    double l = 0;
    dm.GetIntestazioneCliente(nome, ind, 1, l, cf);
    EXPECT_EQ(nome, "Rinominato");
    EXPECT_EQ(ind, "Via Po  Torino  10121  TO");
    // A failed save of a new customer is reported and keeps the argument.
    dm.TtClienti().events().beforePost
        = [](Dataset &) { throw OperationError(QStringLiteral("disco pieno")); };
    // The throwing handler stays set on the table and would make later saves fail too, so this
    // case comes last.
    int keep = 42;
    EXPECT_FALSE(dm.SalvaDatiCliente("X", "", true, keep, 0, "", "", "", ""));
    EXPECT_EQ(keep, 42);
    ASSERT_FALSE(db.ui.messages.isEmpty());
    // Messages are recorded as the number of their kind, a colon and the text; only the beginning
    // is compared, which leaves the rest of the text free.
    EXPECT_TRUE(db.ui.messages.last().startsWith("1:Errore in TDmTouchTables.SalvaDatiCliente"));
}

TEST(OrderLookups, ArticlesSectorsVariantsAndTickets)
{
    OrderTestDb db;
    // Article 3 has only this second sector, and the look-up below answers 0 for it, not 4.
    db.exec(db.cuvo(), "UPDATE Tab_arti SET SETTORESTAMPA2 = 4 WHERE ID = 3");
    db.insert(db.cuvo(), "Tab_tick", {{"ID", 1}, {"DESCRIZIONE", "Pasto"}, {"IMPORTO1", 5.2951}});
    db.insert(db.cuvo(), "T_varianti", {{"ID", 15}, {"NR_FATT_MOLT", 0.4}});
    db.insert(db.cuvo(), "T_varianti", {{"ID", 16}, {"NR_FATT_MOLT", 0.25}});
    TDmTouchTables &dm = db.dm();
    EXPECT_EQ(dm.GetRepartoArticolo(1), 5);
    EXPECT_EQ(dm.GetRepartoArticolo(99), 0);
    EXPECT_TRUE(dm.HasSettoreStampa(1));
    EXPECT_EQ(dm.GetSettoreStampaArticolo(1), 3);
    // The article's own sector is 1, but FL_FORZA_SETT_BAR "S" replaces it with SETTORE_STAMPA_BAR
    // of till 1, the cassa of the fixed settings.
    EXPECT_EQ(dm.GetSettoreStampaArticolo(2), 7); // forced to the till's bar sector
    EXPECT_EQ(dm.GetSettoreStampaArticolo(3), 0); // several sectors
    EXPECT_EQ(dm.GetSettoreStampaArticolo(99), 0);
    // The till's own look-up gives SETTORE_STAMPA_PIZZA, not the bar sector 7; till 2 has no row
    // and gives 0.
    EXPECT_EQ(dm.GetSettoreStampaCassa(1), 8);
    EXPECT_EQ(dm.GetSettoreStampaCassa(2), 0);
    EXPECT_EQ(dm.GetRaggruppamentoArticolo(1), 2);
    EXPECT_TRUE(dm.HasFattoreMoltVariante(11));
    EXPECT_FALSE(dm.HasFattoreMoltVariante(10));
    double f = -1;
    EXPECT_TRUE(dm.GetFattoreRiduzioneVariante(f, 11));
    EXPECT_DOUBLE_EQ(f, 0.5);
    // Variant 10 has no NR_FATT_MOLT: the answer is false and the 0.5 from variant 11 is
    // overwritten with 0.
    EXPECT_FALSE(dm.GetFattoreRiduzioneVariante(f, 10));
    EXPECT_DOUBLE_EQ(f, 0.0);
    EXPECT_EQ(dm.GetDescrizioneTicket(1), "Pasto");
    // Amounts are rounded to cents: 5.2951 lies just above 5.295, the middle between 5.29 and
    // 5.30, so it goes up.
    EXPECT_DOUBLE_EQ(dm.GetImportoTicket(1), 5.30);

    // The divisor of an article line from its first reducing variant (halves to even).
    struct Case {
        int variant;
        int divisor;
        bool found;
    };
    // The divisor is the rounded inverse of the factor: 1 / 0.4 = 2.5 gives 2, where rounding
    // halves up would give 3; 1 / 0.25 = 4 and 1 / 0.5 = 2 are exact. Variant 10 has no factor, so
    // nothing is found.
    for (const Case c :
        {Case {15, 2, true}, Case {16, 4, true}, Case {11, 2, true}, Case {10, 0, false}}) {
        // Without emptying the order, the variant of the previous case would still be there and
        // could be taken as the first reducing one.
        dm.SvuotaComanda();
        int course = 0;
        dm.AggiungiElemento({.code = "1", .kind = 1, .price = 6, .loading = true}, course);
        // A message row (kind 3) stands between the article and its variant (kind 2), so the
        // search has to go past it.
        dm.AggiungiElemento({.code = "20", .kind = 3, .quantity = 0, .loading = true}, course);
        dm.AggiungiElemento(
            {.code = QString::number(c.variant), .kind = 2, .quantity = 0, .loading = true},
            course);
        int d = -1;
        EXPECT_EQ(dm.GetDivisoreVarianti(d, 1), c.found) << c.variant;
        EXPECT_EQ(d, c.divisor) << c.variant;
    }
}

TEST(OrderLookups, Tables)
{
    OrderTestDb db;
    db.insert(db.cuvo(), "T_tavolo",
        {{"ID", 12}, {"ID_ALTERNATIVO", "12B"}, {"ID_SALA", 2}, {"NR_POSTI_UNIONE", 0},
            {"NR_OP_PROGRESSIVO", 301}, {"NR_OP_FRAZIONAMENTO", 0}, {"FL_STATO", "C"}});
    db.insert(db.cuvo(), "T_tavolo",
        {{"ID", 7}, {"ID_ALTERNATIVO", "A7"}, {"NR_POSTI_UNIONE", 6}, {"FL_ARRIVO_PARTENZA", "S"}});
    db.insert(db.cuvo(), "T_tavolo", {{"ID", 8}, {"ID_ALTERNATIVO", "7"}});
    TDmTouchTables &dm = db.dm();
    // Names are compared without regard to case: "12b" finds "12B".
    EXPECT_EQ(dm.GetIdTavolo("12b"), 12);
    EXPECT_EQ(dm.GetIdTavolo("7"), 8); // a table named 7 comes first
    // No table is named "12", so the text is taken as an ID. "99" matches neither a name nor an
    // ID, and "x" is no number, so both give -1.
    EXPECT_EQ(dm.GetIdTavolo("12"), 12);
    EXPECT_EQ(dm.GetIdTavolo("99"), -1);
    EXPECT_EQ(dm.GetIdTavolo("x"), -1);
    // A stored 0 is answered with -1, which keeps it apart from the 0 given for a table that does
    // not exist.
    EXPECT_EQ(dm.GetPostiUnioneTavolo(12), -1);
    EXPECT_EQ(dm.GetPostiUnioneTavolo(7), 6);
    EXPECT_EQ(dm.GetPostiUnioneTavolo(99), 0);
    int op = -1, fr = -1;
    dm.GetOperazioneTavolo(op, fr, 12);
    EXPECT_EQ(op, 301);
    EXPECT_EQ(dm.GetStatoTavolo(12), "C");
    EXPECT_EQ(dm.GetSalaTavolo(12), 2);
    EXPECT_EQ(dm.GetIdAlternativoTavolo(7), "A7");
    EXPECT_TRUE(dm.IsArrivoPartenzaTavolo(7));
    EXPECT_FALSE(dm.IsArrivoPartenzaTavolo(99));
    EXPECT_EQ(dm.GetProgressivoTavolo(99), 0);
}
