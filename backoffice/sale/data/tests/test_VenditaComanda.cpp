/*
 * Checks the arithmetic of a sale's totals, then the life of an order against a test database. The
 * totals cases work on a single in-memory header row and touch no table. The order cases drive a
 * TVenditaComanda as a till would: start an operation, insert lines, variants and messages, then
 * read the saved rows back with SQL, so that what was written is checked as well as what the
 * object holds. The fixture's number source and scripted prompter stand in for the counter and the
 * operator. Expected amounts depend on the article prices in the fixture's data.
 */
#include "DbError.h"
#include "MemTable.h"
#include "TDmSondeo.h"
#include "TDmVendita.h"
#include "TVenditaComanda.h"
#include "Table.h"
#include "TempAliases.h"
#include "VenditaErrori.h"
#include "VenditaFixture.h"
#include "VenditaTotali.h"

#include <QLocale>
#include <QSqlQuery>
#include <functional>

namespace {

// A header of the totals panel held in memory.
class Testata {
public:
    // The row is appended at once and left open for editing, so a test can set fields straight
    // away without an edit or a post.
    Testata()
    {
        for (const char *f : {"IMPORTO", "SCONTO", "IMPORTOSCONTATO", "MAGGIORAZIONEPERC",
                 "MAGGIORAZIONEIMP", "IMPORTONETTO", "IMPBADGE", "IMPTICKET", "IMPCARTACREDITO",
                 "IMPBUONO", "SUBTOTALE", "IMPCONTANTI", "RESTO"})
            t.addField(QLatin1String(f), FieldKind::Money);
        t.open();
        t.append();
    }
    // Returns the header itself so that several fields can be set in one chain.
    Testata &set(const char *field, double v)
    {
        t.setValue(QLatin1String(field), v);
        return *this;
    }
    double get(const char *field) { return t.value(QLatin1String(field)).toDouble(); }
    MemTable t;
};

TEST(VenditaTotali, NetAfterTheOneDiscountOrSurcharge)
{
    // One adjustment field per case. The percentage is rounded to cents before it is applied: 10%
    // of 33.33 is 3.333, taken as 3.33, which gives 30.00 as a discount and 36.66 as a surcharge.
    struct Caso {
        const char *campo;
        double valore, importo, netto;
    } casi[] = {
        {"SCONTO", 10, 33.33, 30.00}, // the discount 3.33 is rounded first
        {"IMPORTOSCONTATO", 5, 100, 95},
        {"MAGGIORAZIONEPERC", 10, 33.33, 36.66},
        {"MAGGIORAZIONEIMP", 2.5, 10, 12.5},
    };
    for (const Caso &c : casi) {
        // A new header for each case, or the discount of one case would still be set in the next.
        Testata h;
        h.set(c.campo, c.valore);
        // The tolerance absorbs binary noise in the subtraction, yet is far too small to let an
        // unrounded 29.997 pass for 30.00.
        EXPECT_NEAR(VenditaTotali::CalcolaNetto(h.t, c.importo), c.netto, 1e-9) << c.campo;
    }
    // The percent wins over the amount; cleared, the amount applies.
    Testata h;
    // The two discounts do not add up: 10% of 100 leaves 90, where applying both would leave about
    // 85.
    h.set("SCONTO", 10).set("IMPORTOSCONTATO", 5);
    EXPECT_DOUBLE_EQ(VenditaTotali::CalcolaNetto(h.t, 100), 90);
    // Zero counts as no percentage, so the amount of 5 takes effect and leaves 95.
    h.set("SCONTO", 0);
    EXPECT_DOUBLE_EQ(VenditaTotali::CalcolaNetto(h.t, 100), 95);
}

TEST(VenditaTotali, SubtotalRoundsEachPaymentAndChangeFollowsTheCash)
{
    Testata h;
    // The badge payment is rounded to 20.00 before it is subtracted. Unrounded, the subtotal would
    // be 29.996.
    h.set("IMPBADGE", 20.004);
    EXPECT_DOUBLE_EQ(VenditaTotali::CalcolaSubTotale(h.t, 50), 30.0);
    // The badge is cleared so that the whole net is due in cash: 50 given for 42.50 leaves 7.50 of
    // change.
    h.set("IMPBADGE", 0.0).set("IMPORTO", 42.5).set("IMPORTONETTO", 42.5).set("IMPCONTANTI", 50);
    VenditaTotali::CampoTotaleCambiato(h.t, "IMPCONTANTI");
    EXPECT_DOUBLE_EQ(h.get("RESTO"), 7.5);
    // A discount typed: net, cash due and change again.
    h.set("SCONTO", 10);
    VenditaTotali::CampoTotaleCambiato(h.t, "SCONTO");
    // 10% of 42.50 is 4.25, so the net is 38.25. The 50 typed as cash is replaced by the new
    // amount due, which brings the change back to 0.
    EXPECT_DOUBLE_EQ(h.get("IMPORTONETTO"), 38.25);
    EXPECT_DOUBLE_EQ(h.get("IMPCONTANTI"), 38.25);
    EXPECT_DOUBLE_EQ(h.get("RESTO"), 0.0);
}

TEST(VenditaTotali, WholeRoundingPerHeadAndDisplayTexts)
{
    // With sopra set, a fraction moves up to the next whole number, 25.01 to 26, while 25.0 stays.
    // Without it a half stays down: 2.5 gives 2 and 2.51 gives 3. The negative cases fit cutting
    // the fraction first and then adding one where it counts: -2.5 becomes -2, then -1.
    struct Caso {
        bool sopra;
        double x, atteso;
    } casi[] = {{true, 30.0 / 3, 10}, {true, 25.0, 25}, {true, 25.01, 26}, {false, 2.5, 2},
        {false, 2.51, 3}, {false, 2.4, 2}, {true, -2.5, -1}, {false, -2.7, -2}};
    for (const Caso &c : casi)
        EXPECT_DOUBLE_EQ(VenditaTotali::ArrotondaIntero(c.sopra, c.x), c.atteso)
            << c.sopra << " " << c.x;

    // The texts are formatted with the default locale. Setting it here makes the comma and the
    // thousands point independent of the machine; the setting lasts for the rest of the process.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(VenditaTotali::ImportoProcapite(100, 4), QString("Importo Procapite: \n\r€ 25,00"));
    // 100 / 3 is 33.33, and the share goes up to a whole 34 so that three shares cover the bill.
    EXPECT_EQ(VenditaTotali::ImportoProcapite(100, 3), QString("Importo Procapite: \n\r€ 34,00"));
    // With no covers there is nothing to divide by, and a text takes the place of the amount.
    EXPECT_EQ(VenditaTotali::ImportoProcapite(100, 0),
        QString("Coperti non  presenti.\n\rImporto Procapite = Importo Totale"));
    QString r1, r2;
    VenditaTotali::TestiDisplay(1234.5, 50, r1, r2);
    EXPECT_EQ(r1, QString("Tot. Euro: 1.234,50 / \r\n"));
    EXPECT_EQ(r2, QString("Contanti Euro: 50,00\r\n"));
}

// Builds orders wired to the fixture's data module, number source and prompter, and reads the
// results with SQL instead of through the order's own datasets.
class ComandaTest : public VenditaTest {
protected:
    std::unique_ptr<TVenditaComanda> comanda(
        TVenditaComanda::Modo modo = TVenditaComanda::ModoBanco, int tavolo = 0,
        desk::TDmSondeo *sondeo = nullptr)
    {
        TVenditaComanda::Settings s;
        s.cassa = 1;
        // The callback captures the fixture, so an order made here must not outlive the test that
        // made it.
        s.nuovoProgressivo = [this] { return nuovoNumero(); };
        auto c = std::make_unique<TVenditaComanda>(dm(), s, &prompter, sondeo);
        c->setModo(modo, tavolo);
        return c;
    }
    // Enters a line by the same calls as the dialog code: open a new line, set the article, post.
    // A quantity of 1 is not written, so those lines also test the default quantity.
    static void riga(TVenditaComanda &c, int articolo, double qta = 1)
    {
        c.NuovaRiga();
        c.TB_VENDITAD().setValue("ARTICOLO", articolo);
        if (qta != 1)
            c.TB_VENDITAD().setValue("QTAORDINATA", qta);
        c.PostRiga();
    }
    // A table name cannot be a bound parameter, so it goes into the text of the statement; pass
    // literals here. The operation number is bound.
    int righe(int p, const char *table = "TempVenditad")
    {
        return scalar(
            QStringLiteral("SELECT COUNT(*) AS V FROM %1 WHERE PROGRESSIVO = :P").arg(table),
            {{"P", p}})
            .toInt();
    }
    // Reads the header with FRAZIONAMENTO 0, the one an open order writes. The field name is put
    // into the SQL text, as the table name is in righe.
    double header(int p, const char *field)
    {
        return scalar(QStringLiteral("SELECT %1 AS V FROM TempVenditat WHERE PROGRESSIVO = :P "
                                     "AND FRAZIONAMENTO = 0")
                          .arg(field),
            {{"P", p}})
            .toDouble();
    }
};

TEST_P(ComandaTest, CounterSaleOfThreeLinesWithAVariantAndAMessage)
{
    auto c = comanda();
    ASSERT_TRUE(c->NuovaOperazione());
    const int p = c->progressivo();
    EXPECT_GT(p, 0);
    EXPECT_EQ(righe(p, "TempVenditat"), 0) << "the header waits for its first line";

    riga(*c, 50, 2); // 2 x 7.00
    EXPECT_EQ(righe(p, "TempVenditat"), 1);
    riga(*c, 70); // 2.50
    riga(*c, 60); // 5.00
    // 2 x 7.00 + 2.50 + 5.00 = 21.50.
    EXPECT_DOUBLE_EQ(header(p, "IMPORTO"), 21.5);
    EXPECT_EQ(
        scalar("SELECT DESCRIZIONE AS V FROM TempVenditad WHERE PROGRESSIVO = :P AND RIGA = 3",
            {{"P", p}})
            .toString(),
        "Tiramisù della casa");
    EXPECT_TRUE(
        scalar("SELECT NTAVOLO AS V FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", p}}).toInt()
        == 0);

    // A variant on the pizza: its price goes into the line's.
    c->TB_VENDITAD().first();
    // The variant belongs to the current line, hence the move to the first line before it. The
    // last line inserted would otherwise receive it.
    c->NuovaVariante(1);
    EXPECT_EQ(c->TtWVarianti().value("DESCRIZIONE").toString(), "Con mozzarella di bufala");
    c->PostVariante();
    // The variant adds 2.00 to the unit price, 7.00 to 9.00. The line has quantity 2, so the total
    // rises by 4.00, from 21.50 to 25.50, and the cash due follows it.
    EXPECT_DOUBLE_EQ(c->TB_VENDITAD().value("PREZZOUNITARIO").toDouble(), 9.0);
    EXPECT_EQ(c->TB_VENDITAD().value("FL_VARIANTIMESSAGGI").toString(), "S");
    EXPECT_DOUBLE_EQ(header(p, "IMPORTO"), 25.5);
    EXPECT_DOUBLE_EQ(header(p, "IMPCONTANTI"), 25.5);
    // The same variant twice, and an unknown one, are refused, each in its own words.
    const auto rifiuto = [](const std::function<void()> &post) {
        // Gives the text of the refusal, or an empty string when nothing is refused, so a missing
        // refusal fails the comparison. An exception of another kind passes through and fails the
        // test.
        try {
            post();
        } catch (const RefusedError &e) {
            return e.message();
        }
        return QString();
    };
    c->NuovaVariante(1);
    EXPECT_THROW(c->PostVariante(), EIdVariante);
    // The refused row is still pending, so posting it again meets the same refusal, this time for
    // its text. It must be cancelled before another variant is started.
    EXPECT_EQ(rifiuto([&] { c->PostVariante(); }), "Variante 1 già esistente!");
    c->TtWVarianti().cancel();
    c->NuovaVariante(99);
    EXPECT_THROW(c->PostVariante(), EIdVariante);
    EXPECT_EQ(rifiuto([&] { c->PostVariante(); }), "Variante 99 non presente in anagrafica!");
    c->TtWVarianti().cancel();

    c->NuovoMessaggio(3);
    c->PostMessaggio();
    c->NuovoMessaggio(3);
    EXPECT_THROW(c->PostMessaggio(), EIdMessaggio);
    EXPECT_EQ(rifiuto([&] { c->PostMessaggio(); }), "Messaggio 3 già esistente!");
    c->TtWMessaggi().cancel();
    // One row in each table: the refused attempts have left nothing behind.
    EXPECT_EQ(righe(p, "W_Varianti"), 1);
    EXPECT_EQ(righe(p, "W_Messaggi"), 1);

    // Cash given, then a change of the lines resets cash and change.
    c->TB_VENDITAT().edit();
    c->TB_VENDITAT().setValue("IMPCONTANTI", 30.0);
    c->CampoTotaleCambiato("IMPCONTANTI");
    // 30.00 given for 25.50 due.
    EXPECT_DOUBLE_EQ(c->TB_VENDITAT().value("RESTO").toDouble(), 4.5);
    c->TB_VENDITAT().post();
    riga(*c, 75);
    // The new line adds 1.20 to 25.50. The 30.00 typed earlier no longer fits the new total, so
    // the cash returns to the amount due and the change to 0.
    EXPECT_DOUBLE_EQ(header(p, "IMPCONTANTI"), 26.7);
    EXPECT_DOUBLE_EQ(header(p, "RESTO"), 0.0);
}

TEST_P(ComandaTest, LineRulesTypedPriceNewLineWithoutArticleAndUnknownArticle)
{
    auto c = comanda();
    ASSERT_TRUE(c->NuovaOperazione());
    riga(*c, 20);
    Table &d = c->TB_VENDITAD();
    d.edit();
    // Price and quantity change in the same edit, which shows that the new quantity does not bring
    // the list price back over the typed one.
    d.setValue("PREZZOUNITARIO", 8.0);
    d.setValue("QTAORDINATA", 2.0);
    d.post();
    EXPECT_DOUBLE_EQ(d.value("PREZZOUNITARIO").toDouble(), 8.0) << "typed price kept";
    EXPECT_EQ(d.value("FL_PREZZOVARIATO").toString(), "S");
    // A new article reprices the line from the price list.
    d.edit();
    d.setValue("ARTICOLO", 23);
    d.post();
    EXPECT_DOUBLE_EQ(d.value("PREZZOUNITARIO").toDouble(), 11.0);
    EXPECT_EQ(d.value("FL_PREZZOVARIATO").toString(), "N");
    EXPECT_EQ(d.value("DESCRIZIONE").toString(), "Lasagne al forno");

    // A new line left without an article goes silently; an unknown article is refused.
    c->NuovaRiga();
    c->PostRiga();
    // Posting without an article has dropped the pending line instead of raising an error.
    EXPECT_EQ(d.recordCount(), 1);
    c->NuovaRiga();
    d.setValue("ARTICOLO", 4242);
    EXPECT_THROW(c->PostRiga(), EIdArticolo);
    // After the refusal the line is still being inserted, so the operator can correct the article.
    // The test cancels it to leave the dataset at rest.
    EXPECT_EQ(d.state(), DatasetState::Insert);
    d.cancel();
    // A variant without a line to belong to.
    auto vuota = comanda();
    ASSERT_TRUE(vuota->NuovaOperazione());
    EXPECT_THROW(vuota->NuovaVariante(1), EVarianteMessaggio);
}

TEST_P(ComandaTest, DeletingALineRenumbersTheRestWithTheirVariantsAndMessages)
{
    auto c = comanda();
    ASSERT_TRUE(c->NuovaOperazione());
    const int p = c->progressivo();
    riga(*c, 50);
    riga(*c, 51);
    riga(*c, 52);
    c->NuovaVariante(2);
    c->PostVariante();
    c->NuovoMessaggio(1);
    c->PostMessaggio();
    c->TB_VENDITAD().first();
    c->TB_VENDITAD().next();
    // Stops here if the cursor is not on the middle line, since the checks below assume that
    // article 51 is the one deleted.
    ASSERT_EQ(c->TB_VENDITAD().value("RIGA").toInt(), 2);
    c->EliminaRiga();
    EXPECT_EQ(scalar("SELECT ARTICOLO AS V FROM TempVenditad WHERE PROGRESSIVO = :P AND RIGA = 2",
                  {{"P", p}})
                  .toInt(),
        52);
    // With the highest number at 2 the lines are numbered without a gap.
    EXPECT_EQ(scalar("SELECT MAX(RIGA) AS V FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", p}})
                  .toInt(),
        2);
    // Variants and messages refer to their line by its number. Left at 3 they would point to a
    // line that is gone.
    EXPECT_EQ(
        scalar("SELECT RIGA AS V FROM W_Varianti WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(), 2);
    EXPECT_EQ(
        scalar("SELECT RIGA AS V FROM W_Messaggi WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(), 2);
    // 7.00 for article 50 and 8.50 for article 52 with its variant.
    EXPECT_DOUBLE_EQ(header(p, "IMPORTO"), 15.5);

    // With a step-by-step bill a line with counted quantities stays.
    c->setTipoConto(TVenditaComanda::Scalare);
    c->TB_VENDITAD().first();
    c->TB_VENDITAD().edit();
    c->TB_VENDITAD().setValue("QTACONTEGGIATA", 1.0);
    c->TB_VENDITAD().post();
    EXPECT_THROW(c->EliminaRiga(), EScalareQta);
    EXPECT_EQ(righe(p), 2);
}

TEST_P(ComandaTest, ASetMenuIsInsertedOnceAndArmedAgainByANewText)
{
    auto c = comanda();
    ASSERT_TRUE(c->NuovaOperazione());
    const int p = c->progressivo();
    c->setMenu("PZ01");
    // The first call inserts the menu's three lines and the second adds none, so entering the
    // lines again does not duplicate the menu.
    c->EntraRighe();
    c->EntraRighe();
    EXPECT_EQ(righe(p), 3);
    EXPECT_DOUBLE_EQ(header(p, "IMPORTO"), 11.0) << "the menu's own prices";
    EXPECT_EQ(scalar("SELECT FLAGU AS V FROM MenuT WHERE ID = 'PZ01'").toString(), "0");
    c->setMenu("PZ01");
    c->EntraRighe();
    // Setting the same code again does not arm the insertion; a different code does, and its four
    // lines bring the count to 7.
    EXPECT_EQ(righe(p), 3);
    c->setMenu("PR01");
    c->EntraRighe();
    EXPECT_EQ(righe(p), 7);
}

TEST_P(ComandaTest, TableModeStartsAnOrderAndCancellingLeavesNothing)
{
    auto c = comanda(TVenditaComanda::ModoTavolo, 5);
    // False means that no order was found for the table, yet a new operation has been started and
    // is ready for lines.
    EXPECT_FALSE(c->CaricaComandaTavolo());
    ASSERT_TRUE(c->inCorso());
    const int p = c->progressivo();
    // The quantity of article 1 is what counts as covers: the table view below reports 4 from this
    // line, not the 5 of both lines together.
    riga(*c, 1, 4);
    riga(*c, 30);
    EXPECT_EQ(
        scalar("SELECT NTAVOLO AS V FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(),
        5);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(c->ImportoProcapite(), QString("Importo Procapite: \n\r€ 7,00"));

    // The tables view marks the table; the next opening loads the order.
    int coperti = 0;
    EXPECT_EQ(dm().OccupaTavolo(5, coperti), TableState::Comanda);
    EXPECT_EQ(coperti, 4);
    // A second order object shares no state with the first, so what it loads comes from the
    // database. The equal number shows that the order was resumed and not begun again.
    auto again = comanda(TVenditaComanda::ModoTavolo, 5);
    EXPECT_TRUE(again->CaricaComandaTavolo());
    EXPECT_EQ(again->progressivo(), p);
    EXPECT_EQ(again->TB_VENDITAD().recordCount(), 2);

    // The prompter's scripted answers decide: a no leaves both lines in place, a yes removes lines
    // and header.
    prompter.answers = {false};
    EXPECT_FALSE(again->AnnullaOperazione(true));
    EXPECT_EQ(righe(p), 2);
    prompter.answers = {true};
    EXPECT_TRUE(again->AnnullaOperazione(true));
    EXPECT_EQ(righe(p), 0);
    EXPECT_EQ(righe(p, "TempVenditat"), 0);
    EXPECT_FALSE(again->inCorso());

    // A number that cannot be had writes nothing.
    TVenditaComanda::Settings s;
    // Settings made by hand, because the fixture's helper supplies a working number source.
    s.nuovoProgressivo = [] { return -1; };
    TVenditaComanda fallita(dm(), s, &prompter);
    fallita.setModo(TVenditaComanda::ModoTavolo, 6);
    EXPECT_FALSE(fallita.NuovaOperazione());
    EXPECT_FALSE(fallita.inCorso());
}

TEST_P(ComandaTest, RecallOfAClosedSaleAndOfATestBill)
{
    // A closed sale of two lines and a variant, edited in place.
    exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, IMPORTO, TIPOCONTO) VALUES (10007, 1, "
         "16.5, 'NO')");
    exec("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
         "PREZZOUNITARIO) VALUES (10007, 1, 1, 50, 1, 9.0), (10007, 1, 2, 51, 1, 7.5)");
    exec("INSERT INTO M_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE, PREZZO) VALUES "
         "(10007, 1, 2, 5, 1.5)");
    auto c = comanda();
    EXPECT_FALSE(c->SeekOpRichiamata(4242, 1));
    ASSERT_TRUE(c->SeekOpRichiamata(10007, 1));
    EXPECT_TRUE(c->richiamata());
    EXPECT_EQ(c->TB_VENDITAD().recordCount(), 2);
    c->TB_VENDITAD().first();
    c->EliminaRiga();
    EXPECT_EQ(scalar("SELECT RIGA AS V FROM M_Varianti WHERE PROGRESSIVO = 10007").toInt(), 1);
    EXPECT_EQ(
        scalar("SELECT ARTICOLO AS V FROM Venditad WHERE PROGRESSIVO = 10007 AND RIGA = 1").toInt(),
        51);
    EXPECT_EQ(
        scalar("SELECT TIPOCONTO AS V FROM Venditat WHERE PROGRESSIVO = 10007").toString(), "NO");

    // A test bill becomes a new operation with its lines, prices and variants.
    prova().exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, TIPODOCUMENTO) VALUES (10008, "
                 "1, 'CP')");
    prova().exec("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
                 "PREZZOUNITARIO, DESCRIZIONE, FL_VARIANTIMESSAGGI) VALUES (10008, 1, 1, 52, 2, "
                 "10.0, 'Diavola piccante', 'S'), (10008, 1, 2, 72, 1, 5.0, 'Birra', 'N')");
    prova().exec("INSERT INTO M_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE, "
                 "DESCRIZIONE, PREZZO, FL_PREZZOVARIATO) VALUES (10008, 1, 1, 5, 'no glutine', "
                 "1.5, 'S')");
    // The same database with the second argument false: the bill is there but is not reported.
    desk::TDmSondeo spento(&prova(), false);
    EXPECT_FALSE(spento.EsisteContoProva(10008, 1));
    desk::TDmSondeo sondeo(&prova(), true);
    EXPECT_TRUE(sondeo.EsisteContoProva(10008, 1));
    auto n = comanda(TVenditaComanda::ModoBanco, 0, &sondeo);
    ASSERT_TRUE(n->RichiamaContoProva(10008, 1));
    const int p = n->progressivo();
    EXPECT_NE(p, 10008);
    EXPECT_EQ(righe(p), 2);
    // 2 x 10.00 + 5.00 = 25.00. The variant's 1.50 is copied but not added on top of the line
    // price.
    EXPECT_DOUBLE_EQ(header(p, "IMPORTO"), 25.0);
    EXPECT_EQ(scalar("SELECT DESCRIZIONE AS V FROM TempVenditad WHERE PROGRESSIVO = :P AND RIGA "
                     "= 1",
                  {{"P", p}})
                  .toString(),
        "Diavola piccante");
    EXPECT_EQ(scalar("SELECT FL_PREZZOVARIATO AS V FROM W_Varianti WHERE PROGRESSIVO = :P AND "
                     "RIGA = 1",
                  {{"P", p}})
                  .toString(),
        "S");
    // The recall has removed the bill from its source, so it cannot be recalled a second time.
    EXPECT_FALSE(sondeo.EsisteContoProva(10008, 1));
    {
        // The inner scope closes this query before the statements that follow. An open result set
        // can make some engines refuse the DROP TABLE.
        QSqlQuery left
            = prova().exec("SELECT COUNT(*) AS V FROM Venditad WHERE PROGRESSIVO = 10008");
        ASSERT_TRUE(left.next());
        EXPECT_EQ(left.value("V").toInt(), 0);
    }

    // A failed delete of the copy is reported.
    prova().exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO) VALUES (10009, 1)");
    // Without this table the removal of the bill's rows must fail, and the error has to reach the
    // caller instead of being swallowed.
    prova().exec("DROP TABLE M_Varianti");
    auto f = comanda(TVenditaComanda::ModoBanco, 0, &sondeo);
    EXPECT_THROW((void)f->RichiamaContoProva(10009, 1), DbError);
}

TEST(VenditaCategoria, TheLastCodeOfAProductGroup)
{
    // Trailing 00 pairs become 99, so a group code and its result enclose the codes below it. A
    // code with no trailing 00 is its own upper end.
    EXPECT_EQ(TDmVendita::CodiceSuperiore("010000"), "019999");
    EXPECT_EQ(TDmVendita::CodiceSuperiore("010100"), "010199");
    EXPECT_EQ(TDmVendita::CodiceSuperiore("010102"), "010102");
}

TEST_P(ComandaTest, SelectionByCategoryAppendsTheTickedArticlesAfterTheLines)
{
    exec("INSERT INTO LegameCM (ID, DESCRIZIONE, CLASSMERCEOLOGICA) VALUES ('ANT', 'Antipasti', "
         "'010000'), ('VUOTO', 'Senza gruppo', '')");
    QString descrizione;
    const auto antipasti = dm().ArticoliCategoria("ANT", descrizione);
    EXPECT_EQ(descrizione, "Antipasti");
    QList<int> codici;
    for (const auto &a : antipasti)
        codici << a.first;
    EXPECT_EQ(codici, (QList<int> {12, 10, 11})) << "sub-group 010100 before 010200";
    EXPECT_TRUE(dm().ArticoliCategoria("VUOTO", descrizione).isEmpty());
    EXPECT_TRUE(dm().ArticoliCategoria("NESSUNO", descrizione).isEmpty());
    EXPECT_EQ(descrizione, "");

    auto c = comanda();
    ASSERT_TRUE(c->NuovaOperazione());
    riga(*c, 70);
    c->NuovaRiga(); // a line being inserted is dropped first
    c->InserisciArticoli({12, 10});
    const int p = c->progressivo();
    EXPECT_EQ(scalar("SELECT ARTICOLO AS V FROM TempVenditad WHERE PROGRESSIVO = :P AND RIGA = 2",
                  {{"P", p}})
                  .toInt(),
        12);
    EXPECT_EQ(scalar("SELECT ARTICOLO AS V FROM TempVenditad WHERE PROGRESSIVO = :P AND RIGA = 3",
                  {{"P", p}})
                  .toInt(),
        10);
    EXPECT_EQ(righe(p), 3);
    // 2.50 for the first line plus 17.00 for the two appended ones.
    EXPECT_DOUBLE_EQ(header(p, "IMPORTO"), 19.5);
}

// Parameterised tests run only once they are instantiated: this gives the ComandaTest cases their
// database engines.
POS_INSTANTIATE_ON_ENGINES(ComandaTest);

} // namespace
