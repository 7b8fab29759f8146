/*
 * Drives TDmConto, the logic of the payment window, by pressing its buttons and checking the bill
 * in memory, the stored sale, the order, the table and the messages. A test sets t.settings and
 * t.apertura first, opens a bill with t.apri, and answers the pads through the callbacks in t.ui.
 * A button runs its callback, recomputes what is left to pay, and a document button then tries to
 * close the bill. Esito tells how that ended: mrOk for a close, mrNone when the window stays open,
 * mrCancel when it is left without a sale. Tests that read the stored sale's amounts back start
 * from t.ordine(), whose bill is 18 unless the test changes it.
 */
#include "ContoLetture.h"
#include "ContoTestDb.h"
#include "DbError.h"
#include "SystemClock.h"
#include "TDmBadge.h"
#include "Table.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

long double cents(long double v)
{
    // Expected amounts go through the same rounding to whole cents because they are compared
    // exactly. A double such as 3.33 widened to long double can differ from 333 / 100.0L, and
    // EXPECT_EQ would then fail. Halves round away from zero, and negative amounts work too: -3.16
    // becomes -316 and then -3.16.
    return std::llround(v * 100) / 100.0L;
}

// The scripted cash pad: the amount typed.
std::function<ModalResult(long double &, const QString &, long double)> digita(long double valore)
{
    // The amount is captured by value because the callback is stored and runs after digita has
    // returned. The title and the third argument are ignored, so this pad suits tests that don't
    // check what was proposed.
    return [valore](long double &importo, const QString &, long double) {
        importo = valore;
        return mrOk;
    };
}

// GoogleTest builds a new fixture for each test, so settings, scripted answers and rows changed by
// one test don't reach the next.
class ContoTest : public ::testing::Test {
protected:
    ContoTestDb t;
};

} // namespace

// ---- opening

struct ServizioCase {
    int tavolo;
    double maggiorazione;
    double netto;
};

class ServiceSurcharge : public ContoTest, public ::testing::WithParamInterface<ServizioCase> { };

// 10 % of 33.33 is 3.333, which rounds to 3.33 and makes the net 36.66. The cases sit on both
// sides of the limit: 999 pays, 1000 does not. Table 0 is below the limit and pays as well.
TEST_P(ServiceSurcharge, TablesFromOneThousandUpPayNoServiceSurcharge)
{
    const ServizioCase c = GetParam();
    t.db.exec(t.db.cuvo(), "UPDATE Cliente SET PC_MAGG_SERVIZIO = 10 WHERE ID = 1");
    TFieldsVenditat bill = t.ordine(false);
    bill.IMPORTO = 33.33;
    TDmConto &conto = t.apri(bill, c.tavolo);
    EXPECT_EQ(conto.Conto().MAGGIORAZIONEIMP, cents(c.maggiorazione));
    EXPECT_EQ(conto.Conto().IMPORTONETTO, cents(c.netto));
    // The cash proposed is the amount to pay.
    EXPECT_EQ(conto.DaPagare(), cents(c.netto));
    // Cash is filled in at opening, before any button is pressed, so a bill paid in exact cash
    // needs no pad and has no change.
    EXPECT_EQ(conto.Conto().IMPCONTANTI, cents(c.netto));
    EXPECT_EQ(conto.Conto().RESTO, 0);
}

INSTANTIATE_TEST_SUITE_P(Tables, ServiceSurcharge,
    ::testing::Values(ServizioCase {999, 3.33, 36.66}, ServizioCase {1000, 0, 33.33},
        ServizioCase {0, 3.33, 36.66}));

TEST_F(ContoTest, ABillWithChangeKeepsItsCashWhenOpened)
{
    TFieldsVenditat bill = t.ordine(false);
    // A bill of 18 paid with 20 and 2 back. If opening put the proposed cash of 18 here, the
    // change already given would be lost.
    bill.IMPCONTANTI = 20;
    bill.RESTO = 2;
    TDmConto &conto = t.apri(bill);
    EXPECT_EQ(conto.Conto().IMPCONTANTI, 20);
    EXPECT_EQ(conto.Conto().RESTO, 2);
}

// ---- payments and closing

TEST_F(ContoTest, CashWithChangeClosesTheTableIntoOneSale)
{
    TFieldsVenditat bill = t.ordine();
    const int numero = bill.PROGRESSIVO;
    ASSERT_GT(numero, 0);
    TDmConto &conto = t.apri(bill);
    t.ui.contanti = digita(50);
    // The net is 18, so 50 in cash leaves 50 - 18 = 32 to give back.
    conto.BtnContantiClick();
    EXPECT_EQ(conto.Conto().IMPCONTANTI, 50);
    EXPECT_EQ(conto.Conto().RESTO, 32);
    EXPECT_TRUE(conto.Modificato());

    conto.BtnRicevutaClick();
    EXPECT_EQ(conto.Esito(), mrOk);
    EXPECT_TRUE(conto.Chiuso());
    // One document for one close, under the bill's own number, with the type chosen by the button.
    EXPECT_EQ(t.documenti, QStringList {QStringLiteral("%1 RI").arg(numero)});
    // From here on the values are read back from the database, because a correct bill in memory
    // doesn't prove that the sale was written.
    const QSqlRecord h = t.testata(numero);
    ASSERT_FALSE(h.isEmpty());
    EXPECT_EQ(h.value("TIPODOCUMENTO").toString(), "RI");
    EXPECT_DOUBLE_EQ(h.value("IMPORTONETTO").toDouble(), 18);
    EXPECT_DOUBLE_EQ(h.value("IMPCONTANTI").toDouble(), 50);
    EXPECT_DOUBLE_EQ(h.value("RESTO").toDouble(), 32);
    EXPECT_DOUBLE_EQ(h.value("SUBTOTALE").toDouble(), 18);
    EXPECT_EQ(h.value("NUMERORICEVUTA").toInt(), 1);
    EXPECT_EQ(h.value("DOCUMENTOSTAMPATO").toString(), "S");
    EXPECT_EQ(t.righe(numero), 2);
    // The parked copy of the order must go once the sale exists, or the same order could be found
    // open again.
    EXPECT_EQ(
        t.one("SELECT COUNT(*) FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", numero}}).toInt(),
        0);
    // The table changes state with the sale. The tests of refused and failed closes expect "C"
    // here instead.
    EXPECT_EQ(t.one("SELECT FL_STATO FROM T_tavolo WHERE ID = 5").toString(), "L");
    // Has to be 0 after a successful close, and the failed and refused closes below ask for the
    // same.
    EXPECT_EQ(t.ui.attese, 0);

    // The caller's bill gets the payments back.
    TFieldsVenditat dopo;
    conto.RestituisciConto(dopo);
    EXPECT_EQ(dopo.PROGRESSIVO, numero);
    EXPECT_EQ(dopo.RESTO, 32);
}

struct CartaCase {
    bool calcolaMancia;
    double mancia;
    double resto;
};

class CardPayment : public ContoTest, public ::testing::WithParamInterface<CartaCase> { };

TEST_P(CardPayment, WithTheTipRuleWhatIsPaidBeyondTheNetIsTheTip)
{
    const CartaCase c = GetParam();
    t.settings.calcolaMancia = c.calcolaMancia;
    TDmConto &conto = t.apri(t.ordine());
    long double proposto = 0;
    t.ui.carta = [&](long double &importo, int &tipo, long double) {
        // The pad receives the proposal and returns its answer through the same argument, so the
        // proposal is saved before it is overwritten.
        proposto = importo;
        importo = 20;
        tipo = 2;
        return mrOk;
    };
    conto.BtnCartaCrClick();
    EXPECT_EQ(proposto, 18); // the net, with no card amount yet
    EXPECT_EQ(conto.Conto().IMPCARTACREDITO, 20);
    EXPECT_EQ(conto.Conto().CT_CARTACREDITO, 2);
    // Opening had proposed 18 in cash. The card covers the net, so that proposal must drop to 0 or
    // the bill would be paid twice.
    EXPECT_EQ(conto.Conto().IMPCONTANTI, 0);
    // 20 on a net of 18 leaves 2 over. With the rule on it is the tip and the change is 0; with it
    // off it is the change and the tip is 0.
    EXPECT_EQ(conto.Conto().IMPMANCIA, cents(c.mancia));
    EXPECT_EQ(conto.Conto().RESTO, cents(c.resto));

    conto.BtnRicevutaClick();
    const QSqlRecord h = t.testata(conto.Conto().PROGRESSIVO);
    EXPECT_DOUBLE_EQ(h.value("IMPCARTACREDITO").toDouble(), 20);
    EXPECT_EQ(h.value("CT_CARTACREDITO").toInt(), 2);
    EXPECT_DOUBLE_EQ(h.value("IMPMANCIA").toDouble(), c.mancia);
    EXPECT_DOUBLE_EQ(h.value("RESTO").toDouble(), c.resto);
}

INSTANTIATE_TEST_SUITE_P(
    TipRule, CardPayment, ::testing::Values(CartaCase {true, 2, 0}, CartaCase {false, 0, 2}));

TEST_F(ContoTest, MixedPaymentsAddUpToTheCent)
{
    TFieldsVenditat bill = t.ordine();
    // Amounts without an exact binary form: 18.10 - 10.07 must give 8.03 to the cent, with no
    // residue left to appear as change.
    bill.IMPORTO = 18.1;
    TDmConto &conto = t.apri(bill);
    t.ui.carta = [](long double &importo, int &, long double) {
        importo = 10.07;
        return mrOk;
    };
    conto.BtnCartaCrClick();
    EXPECT_EQ(conto.DaPagare(), cents(8.03));
    EXPECT_EQ(conto.Conto().IMPCONTANTI, cents(8.03));
    EXPECT_EQ(conto.Conto().RESTO, 0);
    t.ui.contanti = digita(8.1);
    // 8.10 against the 8.03 still due gives 0.07 back. The second amount typed replaces the first
    // and doesn't add to it.
    conto.BtnContantiClick();
    EXPECT_EQ(conto.Conto().RESTO, cents(0.07));
    t.ui.contanti = digita(8.03);
    conto.BtnContantiClick();
    // Exactly nothing, never -0,00.
    EXPECT_EQ(conto.Conto().RESTO, 0);
    // -0.0 compares equal to 0, so the check above can't see a negative zero; the sign bit is
    // tested apart.
    EXPECT_FALSE(std::signbit(double(conto.Conto().RESTO)));

    conto.BtnScontrinoClick();
    const QSqlRecord h = t.testata(conto.Conto().PROGRESSIVO);
    EXPECT_EQ(h.value("TIPODOCUMENTO").toString(), "SC");
    EXPECT_DOUBLE_EQ(h.value("IMPCONTANTI").toDouble(), 8.03);
    EXPECT_DOUBLE_EQ(h.value("IMPCARTACREDITO").toDouble(), 10.07);
    EXPECT_DOUBLE_EQ(h.value("RESTO").toDouble(), 0);
}

// ---- badge

struct BadgeCase {
    const char *name;
    // Credit given to customer 300 before the bill is opened. Badge 77 draws on it; the affiliated
    // badge 78 doesn't, and pays 8 with this at 0.
    double liquidita;
    int badge;
    double impBadge;
    // What the badge leaves to pay: the net of 18 less impBadge, so 18 - 10 = 8 when the credit is
    // 10.
    double contanti;
    const char *messaggio; // the information shown, "" for none
};

class BadgePayment : public ContoTest, public ::testing::WithParamInterface<BadgeCase> { };

TEST_P(BadgePayment, TheBadgePaysWithinTheCustomersCredit)
{
    const BadgeCase c = GetParam();
    t.db.exec(
        t.db.cuvo(), "UPDATE Tab_cli SET LIQUIDITA = :L WHERE ID = 300", {{"L", c.liquidita}});
    TFieldsVenditat bill = t.ordine();
    TDmConto &conto = t.apri(bill);
    // The reader and the bill write their messages to the same list, so the comparison below also
    // catches an unexpected message from the reader.
    TDmBadge lettore(t.db.dm(), t.settings,
        [&](TouchMessageKind kind, const QString &text) { return t.ui.Messaggio(kind, text); });
    t.ui.badge = [&](ContoBadge &b) {
        EXPECT_EQ(b.netto, 18);
        lettore.Conferma(QString::number(c.badge), true, true, b);
        return mrOk;
    };
    conto.BtnBadgeClick();
    EXPECT_EQ(conto.Conto().NUMEROBADGE, c.badge);
    EXPECT_EQ(conto.Conto().IMPBADGE, cents(c.impBadge));
    EXPECT_EQ(conto.Conto().IMPCONTANTI, cents(c.contanti));
    // NonPagato is the part settled without money at the till. Here that is the badge amount; in
    // the ticket and voucher test it is the sum of both.
    EXPECT_EQ(conto.NonPagato(), cents(c.impBadge));
    EXPECT_EQ(conto.Conto().RESTO, 0);
    if (*c.messaggio) {
        EXPECT_EQ(t.ui.messaggi, QStringList {QString::fromUtf8(c.messaggio)});
    } else {
        EXPECT_TRUE(t.ui.messaggi.isEmpty()) << t.ui.messaggi.join(';').toStdString();
    }
    EXPECT_EQ(conto.LogBadge().badge, c.badge);
    EXPECT_EQ(conto.LogBadge().operazione, bill.PROGRESSIVO);
    EXPECT_TRUE(QFile::exists(t.db.folder() + "/TessarinoBadge.log"));

    // Read after the badge button and before the close, so the difference checked below is the one
    // made by the close itself.
    const double prima = t.one("SELECT LIQUIDITA FROM Tab_cli WHERE ID = 300").toDouble();
    conto.BtnRicevutaClick();
    const QSqlRecord h = t.testata(bill.PROGRESSIVO);
    EXPECT_DOUBLE_EQ(h.value("IMPBADGE").toDouble(), c.impBadge);
    EXPECT_EQ(h.value("NUMEROBADGE").toInt(), c.badge);
    // A prepaid customer's credit goes down by what the badge paid.
    if (c.badge == 77) {
        EXPECT_DOUBLE_EQ(
            t.one("SELECT LIQUIDITA FROM Tab_cli WHERE ID = 300").toDouble(), prima - c.impBadge);
    }
}

// The number before the colon in an expected message is its kind. A credit of 50 covers 18 in
// silence, 10 pays 10 with a notice, and 0 pays nothing with a different notice, though the badge
// number stays on the bill.
INSTANTIATE_TEST_SUITE_P(Credit, BadgePayment,
    ::testing::Values(BadgeCase {"WithinCredit", 50, 77, 18, 0, ""},
        BadgeCase {"OverCredit", 10, 77, 10, 8,
            "2:Il cliente Rossi Prepagato\n\rcon il pagamento di € 18,00 esaurisce la "
            "disponibilità"},
        BadgeCase {"NoCredit", 0, 77, 0, 18,
            "2:Disponibilità esaurita per il cliente \n\rRossi Prepagato"},
        BadgeCase {"Affiliated", 0, 78, 8, 10, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ContoTest, ABadgeTakenOffTheBillLeavesTheMoneyToPay)
{
    TFieldsVenditat bill = t.ordine();
    TDmConto &conto = t.apri(bill);
    TDmBadge lettore(t.db.dm(), t.settings,
        [&](TouchMessageKind kind, const QString &text) { return t.ui.Messaggio(kind, text); });
    // Captured by reference by the callback below, so clearing it makes the second press read no
    // badge.
    QString testo = QStringLiteral("77");
    t.ui.badge = [&](ContoBadge &b) {
        lettore.Conferma(testo, true, true, b);
        return mrOk;
    };
    conto.BtnBadgeClick();
    ASSERT_EQ(conto.Conto().IMPBADGE, 18);
    testo.clear();
    conto.BtnBadgeClick();
    EXPECT_EQ(conto.Conto().NUMEROBADGE, 0);
    EXPECT_EQ(conto.Conto().IMPBADGE, 0);
    // The 18 the badge had paid comes back as due and is proposed in cash again, as at opening.
    EXPECT_EQ(conto.DaPagare(), 18);
    EXPECT_EQ(conto.Conto().IMPCONTANTI, 18);
}

TEST_F(ContoTest, ABadgeSwipedTwiceADayCanCancelTheWholeOperation)
{
    // The notice needs both settings: the customer's daily swipe flag and a last swipe dated
    // today. The two names set here appear in its text.
    t.db.exec(t.db.cuvo(),
        "UPDATE Tab_cli SET FT_STRISCIATAGG = 'S', DESCRIZIONE = 'Mensa Rossi' WHERE ID = 300");
    t.db.exec(t.db.cuvo(),
        "UPDATE Badge SET DD_ULTIMASTRISCIATA = :D, NOME = 'Anna' WHERE BADGE = 77",
        {{"D", SystemClock::today()}});
    const QString testo = QStringLiteral(
        "Dip: Anna Ditta: Mensa Rossi Badge: 77 già usato\n\rPremere OK per continuare");
    // OK is the answer that cancels: it sets AnnullaOperazione and ends the window with mrOk. With
    // No the window stays open and nothing is cancelled.
    for (const ModalResult risposta : {mrNo, mrOk}) {
        SCOPED_TRACE(risposta);
        t.ui.messaggi.clear();
        t.ui.risposte = {risposta};
        TDmConto &conto = t.apri(t.ordine(false));
        // Fills the badge data by hand without TDmBadge, so the notice can come only from the
        // bill's own check after the pad returns.
        t.ui.badge = [](ContoBadge &b) {
            b.numero = 77;
            b.cliente = 300;
            b.importoBadge = 18;
            b.log.badge = 77;
            return mrOk;
        };
        conto.BtnBadgeClick();
        EXPECT_EQ(t.ui.messaggi.value(0), QStringLiteral("0:") + testo);
        EXPECT_EQ(conto.AnnullaOperazione(), risposta == mrOk);
        EXPECT_EQ(conto.Esito(), risposta == mrOk ? mrOk : mrNone);
        // The answer is added to the logged text, so the log shows what the cashier chose.
        EXPECT_EQ(conto.LogBadge().messaggio, testo + (risposta == mrOk ? " [SI]" : " [NO]"));
    }
}

// ---- meal tickets and vouchers

TEST_F(ContoTest, MealTicketsAndAVoucherPayTheRest)
{
    TFieldsVenditat bill = t.ordine();
    TDmConto &conto = t.apri(bill);
    t.ui.ticket = [](ContoTicket &tk, long double netto) {
        EXPECT_EQ(netto, 18);
        // 3 tickets of 5.29 make 15.87, leaving 18 - 15.87 = 2.13. The pad must return the total
        // itself as well as the count and unit value.
        tk.numero[0] = 3;
        tk.valore[0] = 5.29L;
        tk.ditta[0] = 12;
        tk.totale = 15.87L;
        return mrOk;
    };
    conto.BtnTicketClick();
    EXPECT_EQ(conto.Conto().IMPTICKET, cents(15.87));
    EXPECT_EQ(conto.DaPagare(), cents(2.13));
    EXPECT_EQ(conto.Conto().IMPCONTANTI, cents(2.13));

    // The voucher customer pays what is left (its voucher of 20 is more).
    t.ui.cliente = [](int &c) {
        c = 303;
        return mrOk;
    };
    conto.BtnBuonoClick();
    EXPECT_EQ(conto.Conto().CLIENTEBUONO, 303);
    // The voucher pays no more than what is due, 2.13 of its 20, so there is no change.
    EXPECT_EQ(conto.Conto().IMPBUONO, cents(2.13));
    EXPECT_EQ(conto.DaPagare(), 0);
    EXPECT_EQ(conto.Conto().IMPCONTANTI, 0);
    // Tickets and voucher together, 15.87 + 2.13, settle the whole bill without money.
    EXPECT_EQ(conto.NonPagato(), 18);

    conto.BtnRicevutaClick();
    const QSqlRecord h = t.testata(bill.PROGRESSIVO);
    EXPECT_DOUBLE_EQ(h.value("IMPTICKET").toDouble(), 15.87);
    // Position 0 of the ticket arrays is stored in the columns ending in 1.
    EXPECT_EQ(h.value("NUMEROTICKET1").toInt(), 3);
    EXPECT_DOUBLE_EQ(h.value("TICKETIMPUNITARIO1").toDouble(), 5.29);
    EXPECT_EQ(h.value("DITTATICKET1").toInt(), 12);
    EXPECT_DOUBLE_EQ(h.value("IMPBUONO").toDouble(), 2.13);
    EXPECT_EQ(h.value("CLIENTEBUONO").toInt(), 303);
    EXPECT_DOUBLE_EQ(h.value("IMPCONTANTI").toDouble(), 0);
}

TEST_F(ContoTest, MealTicketsBeyondTheNetAreOwedAsANegativeVoucher)
{
    // The customer who takes the excess. 4 tickets of 5.29 make 21.16, and 18 - 21.16 = -3.16 goes
    // on the bill under this number.
    t.settings.clienteBuono = 7;
    TDmConto &conto = t.apri(t.ordine(false));
    t.ui.ticket = [](ContoTicket &tk, long double) {
        tk.numero[0] = 4;
        tk.valore[0] = 5.29L;
        tk.ditta[0] = 12;
        tk.totale = 21.16L;
        return mrOk;
    };
    conto.BtnTicketClick();
    EXPECT_EQ(conto.Conto().CLIENTEBUONO, 7);
    EXPECT_EQ(conto.Conto().IMPBUONO, cents(-3.16));
    EXPECT_EQ(conto.DaPagare(), 0);
    // The excess is neither change nor a negative amount due: both stay at 0.
    EXPECT_EQ(conto.Conto().RESTO, 0);
}

struct RestoBuonoCase {
    double minBuono;
    double restoBuono;
};

class VoucherRest : public ContoTest, public ::testing::WithParamInterface<RestoBuonoCase> { };

TEST_P(VoucherRest, AVoucherWorthMoreThanTheBillLeavesARestAboveTheMinimum)
{
    const RestoBuonoCase c = GetParam();
    t.settings.clienteBuono = 7;
    t.settings.minBuono = c.minBuono;
    TFieldsVenditat bill = t.ordine();
    TDmConto &conto = t.apri(bill);
    // The customer chosen is the one in clienteBuono. The voucher's worth is then asked on the
    // cash pad, under the title "Buono".
    t.ui.cliente = [](int &cl) {
        cl = 7;
        return mrOk;
    };
    t.ui.contanti = [](long double &importo, const QString &titolo, long double) {
        EXPECT_EQ(titolo, "Buono");
        importo = 50;
        return mrOk;
    };
    // Starts at a value that no case expects, so a print that never happens fails the test even
    // where the rest is 0.
    long double resto = -1;
    t.reg->StampaDocumento = [&](int, const QString &, bool, long double restoBuono,
                                 const QString &) { resto = restoBuono; };
    conto.BtnBuonoClick();
    // While the window is open the bill holds the full 50 and shows 32 as change. The close stores
    // 18 and no change, and the rest goes to the print instead.
    EXPECT_EQ(conto.Conto().IMPBUONO, 50);
    EXPECT_EQ(conto.Conto().RESTO, 32);
    conto.BtnRicevutaClick();
    EXPECT_EQ(resto, cents(c.restoBuono));
    const QSqlRecord h = t.testata(bill.PROGRESSIVO);
    EXPECT_DOUBLE_EQ(h.value("IMPBUONO").toDouble(), 18);
    EXPECT_DOUBLE_EQ(h.value("RESTO").toDouble(), 0);
    EXPECT_EQ(h.value("CLIENTEBUONO").toInt(), 7);
}

// The rest is 50 - 18 = 32. With a minimum of 5 it is printed as 32; with 40 it is too small and 0
// is passed. A rest equal to the minimum is not covered.
INSTANTIATE_TEST_SUITE_P(
    MinBuono, VoucherRest, ::testing::Values(RestoBuonoCase {5, 32}, RestoBuonoCase {40, 0}));

// ---- discount and surcharge

TEST_F(ContoTest, DiscountAndSurchargeChangeTheNet)
{
    TDmConto &conto = t.apri(t.ordine(false));
    t.ui.sconto
        = [](long double &importo, double &percentuale, const QString &titolo, long double totale) {
              // One pad serves both buttons and is told apart by its title. The total is 18 both
              // times, so the surcharge is worked out on the bill before the discount and not on
              // 16.20.
              EXPECT_EQ(totale, 18);
              if (titolo == "SCONTO") {
                  percentuale = 10;
                  importo = 1.8L;
              } else {
                  importo = 2;
              }
              return mrOk;
          };
    conto.BtnScontoClick();
    EXPECT_EQ(conto.Conto().IMPORTOSCONTATO, cents(1.8));
    EXPECT_EQ(conto.Conto().SCONTO, 10);
    EXPECT_EQ(conto.Conto().IMPORTONETTO, cents(16.2));
    EXPECT_EQ(conto.Conto().IMPCONTANTI, cents(16.2));
    conto.BtnMaggiorazioneClick();
    EXPECT_EQ(conto.Conto().MAGGIORAZIONEIMP, 2);
    // 18 - 1.80 + 2 = 18.20: the surcharge is added without undoing the discount.
    EXPECT_EQ(conto.Conto().IMPORTONETTO, cents(18.2));
    EXPECT_EQ(conto.DaPagare(), cents(18.2));
    EXPECT_EQ(conto.ScontoVisualizzato(), cents(1.8));
}

TEST_F(ContoTest, ATakeAwayBillGetsNoDiscount)
{
    // This kind of opening marks the bill "AS". The discount button then answers with a refusal
    // and the amounts stay as they were.
    t.apertura.tipoConto = 2;
    TDmConto &conto = t.apri(t.ordine(false));
    EXPECT_EQ(conto.Conto().DD_TIPO_CONTO, "AS");
    EXPECT_FALSE(conto.Pulsanti().banchetti);
    conto.BtnScontoClick();
    EXPECT_EQ(t.ui.messaggi, QStringList {"0:Operazione non consentita"});
    EXPECT_EQ(conto.Conto().IMPORTOSCONTATO, 0);
}

TEST_F(ContoTest, TheCompactLayoutTakesDiscountAndSurchargeTogether)
{
    t.settings.risoluzione800x600 = true;
    TDmConto &conto = t.apri(t.ordine(false));
    // The joint button takes the place of the separate surcharge button in this layout.
    EXPECT_TRUE(conto.Pulsanti().scontoMaggiorazione);
    EXPECT_FALSE(conto.Pulsanti().maggiorazione);
    EXPECT_TRUE(conto.Pulsanti().mancia);
    t.ui.scontoMagg = [](long double &s, long double &m, double &, double &) {
        s = 3;
        m = 1;
        return mrOk;
    };
    conto.BtnScontoMaggiorazioneClick();
    EXPECT_EQ(conto.Conto().IMPORTONETTO, 16);
    // Here the figure shown is the surcharge less the discount, 1 - 3 = -2, and the net is 18 - 2
    // = 16. With separate buttons the discount is shown alone and positive.
    EXPECT_EQ(conto.ScontoVisualizzato(), -2);
}

// ---- the close request

TEST_F(ContoTest, TheHeadingCustomersDiscountKeepsTheSurchargeInTheNet)
{
    t.settings.confermaChiusura = true;
    TFieldsVenditat bill = t.ordine();
    bill.MAGGIORAZIONEIMP = 2;
    TDmConto &conto = t.apri(bill);
    ASSERT_EQ(conto.Conto().IMPORTONETTO, 20);
    ContoChiusura vista;
    t.ui.chiusura = [&](ContoChiusura &c) {
        // Copied before the answer is written, so the checks below see what the window passed in
        // and not what the test returned.
        vista = c;
        c.clienteIntesta = 302;
        return int(scIntesta);
    };
    conto.BtnFatturaClick();
    EXPECT_EQ(vista.tipo, "FA");
    EXPECT_TRUE(vista.comandaTavolo);
    EXPECT_EQ(vista.operazione, bill.PROGRESSIVO);
    EXPECT_EQ(conto.Esito(), mrOk);
    const QSqlRecord h = t.testata(bill.PROGRESSIVO);
    EXPECT_EQ(h.value("CLIENTEINTESTA").toInt(), 302);
    // 10 % of the bill before any discount (18 + 2); the net keeps the surcharge.
    EXPECT_DOUBLE_EQ(h.value("IMPORTOSCONTATO").toDouble(), 2);
    EXPECT_DOUBLE_EQ(h.value("IMPORTONETTO").toDouble(), 18);
    EXPECT_EQ(h.value("NUMEROFATTURA").toInt(), 1);
    EXPECT_EQ(t.documenti, QStringList {QStringLiteral("%1 FA").arg(bill.PROGRESSIVO)});
}

TEST_F(ContoTest, ACancelledChoiceKeepsTheWindowOpenWithTheCustomersDiscount)
{
    t.settings.confermaChiusura = true;
    TFieldsVenditat bill = t.ordine();
    bill.CLIENTEINTESTA = 302;
    bill.TIPODOCUMENTO = "CP";
    TDmConto &conto = t.apri(bill);
    t.ui.chiusura = [](ContoChiusura &) { return int(scAnnulla); };
    // The second round matters: a discount worked out on the net already reduced would give 10 %
    // of 16.20, or 1.62, in place of 1.80.
    for (int volta = 0; volta < 2; ++volta) {
        conto.BtnRicevutaClick();
        EXPECT_EQ(conto.Esito(), mrNone);
        // The receipt button sets its own document type while it asks, so a cancelled choice must
        // put the earlier one back.
        EXPECT_EQ(conto.Conto().TIPODOCUMENTO, "CP");
        // Asking again gives the same discount.
        EXPECT_EQ(conto.Conto().IMPORTOSCONTATO, cents(1.8));
        EXPECT_EQ(conto.Conto().IMPORTONETTO, cents(16.2));
        EXPECT_EQ(conto.DaPagare(), cents(16.2));
    }
    EXPECT_TRUE(t.testata(bill.PROGRESSIVO).isEmpty());
}

TEST_F(ContoTest, AnEmptyBillClosesNothing)
{
    TFieldsVenditat bill;
    // A bill that was set up but has no order behind it. The close stops early and leaves no
    // document type on it.
    InitFieldsVenditat(bill, false);
    TDmConto &conto = t.apri(bill);
    conto.BtnRicevutaClick();
    EXPECT_EQ(conto.Esito(), mrNone);
    EXPECT_TRUE(conto.Conto().TIPODOCUMENTO.isEmpty());
    EXPECT_EQ(t.one("SELECT COUNT(*) FROM Venditat").toInt(), 0);
}

TEST_F(ContoTest, AnAutomaticDocumentClosesWithoutTheChoice)
{
    // The choice is switched on to show that the automatic document skips it; no answer is
    // scripted for it in this test.
    t.settings.confermaChiusura = true;
    t.apertura.documentoAutomatico = 1;
    TFieldsVenditat bill = t.ordine();
    TDmConto &conto = t.apri(bill);
    conto.DocumentoAutomatico();
    EXPECT_EQ(conto.Esito(), mrOk);
    EXPECT_EQ(t.testata(bill.PROGRESSIVO).value("TIPODOCUMENTO").toString(), "RI");

    // A document the mask does not offer is not issued.
    t.apertura.documentoAutomatico = 2;
    // The second bill asks for automatic document 2 under a mask without it, so nothing happens
    // and the window stays open.
    t.apertura.tipiDocumento = 2;
    TDmConto &altro = t.apri(t.ordine(false));
    altro.DocumentoAutomatico();
    EXPECT_EQ(altro.Esito(), mrNone);
}

TEST_F(ContoTest, ClosingADocumentedBillAgainDoesNotPrint)
{
    TFieldsVenditat bill = t.ordine();
    // The bill already has its document. Closing it again registers the sale but must not print a
    // second copy or mark the document as printed.
    bill.TIPODOCUMENTO = "RI";
    t.apertura.tipiDocumento = 2 + 16;
    TDmConto &conto = t.apri(bill);
    EXPECT_TRUE(conto.Pulsanti().chiusura);
    conto.BtnChiusuraClick();
    EXPECT_EQ(conto.Esito(), mrOk);
    EXPECT_TRUE(t.documenti.isEmpty());
    EXPECT_NE(t.testata(bill.PROGRESSIVO).value("DOCUMENTOSTAMPATO").toString(), "S");
}

TEST_F(ContoTest, ABillClosedForGoodIsRefusedAndStaysAsItWas)
{
    TFieldsVenditat bill = t.ordine();
    bill.FL_CHIUSURA = "S";
    TDmConto &conto = t.apri(bill);
    conto.BtnRicevutaClick();
    EXPECT_EQ(conto.Esito(), mrNone);
    EXPECT_FALSE(conto.Chiuso());
    EXPECT_TRUE(conto.Conto().TIPODOCUMENTO.isEmpty());
    // The number must survive the refusal, since it ties the open window to the parked order
    // checked below.
    EXPECT_EQ(conto.Conto().PROGRESSIVO, bill.PROGRESSIVO);
    // This refusal is told through the database module's messages, while most other refusals in
    // these tests arrive in t.ui.
    EXPECT_TRUE(t.db.ui.messages.last().startsWith("1:ATTENZIONE!!!\n\rComanda nr. "));
    EXPECT_TRUE(t.testata(bill.PROGRESSIVO).isEmpty());
    EXPECT_EQ(
        t.one("SELECT COUNT(*) FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", bill.PROGRESSIVO}})
            .toInt(),
        1);
    EXPECT_EQ(t.one("SELECT FL_STATO FROM T_tavolo WHERE ID = 5").toString(), "C");
}

TEST_F(ContoTest, AFailedCloseIsToldAndLeavesBillOrderAndTableAsTheyWere)
{
    // Badge and meal tickets beyond the net make a voucher row, taken away again.
    t.registrazione.articoloBuono = 3;
    TFieldsVenditat bill = t.ordine();
    bill.IMPTICKET = 21.16L;
    bill.NUMEROTICKET1 = 4;
    bill.TICKETIMPUNITARIO1 = 5.29L;
    bill.DITTATICKET1 = 12;
    TDmConto &conto = t.apri(bill);
    // A copy of the bill as opened, to compare with after the failure; the close works on the
    // window's own bill and changes it.
    const TFieldsVenditat prima = conto.Conto();
    const int righe = t.db.dm().TtMComandaTouch().recordCount();
    // SQLite's ABORT undoes just the failing statement and leaves the transaction open, so what
    // was written before the sale lines disappears only if the close rolls back.
    t.db.exec(t.db.cuvo(),
        "CREATE TRIGGER guasto BEFORE INSERT ON Venditad BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    conto.BtnRicevutaClick();
    EXPECT_EQ(conto.Esito(), mrNone);
    ASSERT_FALSE(t.ui.messaggi.isEmpty());
    EXPECT_TRUE(t.ui.messaggi.last().startsWith("1:Il conto non è stato chiuso.\n\r"))
        << t.ui.messaggi.last().toStdString();
    EXPECT_TRUE(t.ui.messaggi.last().contains("guasto"));
    EXPECT_EQ(conto.Conto().IMPORTO, prima.IMPORTO);
    EXPECT_EQ(conto.Conto().IMPORTONETTO, prima.IMPORTONETTO);
    EXPECT_TRUE(conto.Conto().TIPODOCUMENTO.isEmpty());
    // The voucher row was added to the order in memory, which a database rollback doesn't reach.
    // The close has to remove it itself.
    EXPECT_EQ(t.db.dm().TtMComandaTouch().recordCount(), righe);
    EXPECT_TRUE(t.testata(bill.PROGRESSIVO).isEmpty());
    EXPECT_EQ(t.one("SELECT FL_STATO FROM T_tavolo WHERE ID = 5").toString(), "C");
    EXPECT_EQ(t.ui.attese, 0);

    // Once the fault is gone the same window closes the bill.
    t.db.exec(t.db.cuvo(), "DROP TRIGGER guasto");
    conto.BtnRicevutaClick();
    EXPECT_EQ(conto.Esito(), mrOk);
    // 18 plus the voucher row of 21.16 - 18 = 3.16. Had the first attempt left its row behind, the
    // excess would have been counted wrongly this time.
    EXPECT_DOUBLE_EQ(t.testata(bill.PROGRESSIVO).value("IMPORTO").toDouble(), 21.16);
}

// A handheld line parked for the table while the station held it: the close is refused,
// nothing is registered, and the window goes back to the order, which takes the line in.
TEST_F(ContoTest, AHandheldLineParkedForTheTableSendsTheCashierBackToTheOrder)
{
    TFieldsVenditat bill = t.ordine();
    // The parked line is for table 5, the table of this order; that match is what stops the close.
    t.db.exec(t.db.cuvo(),
        "INSERT INTO T_Errors (ID_ERRORE, ID_TAVOLO, ID_CAMERIERE, ID_ARTICOLO, QUANTITA, "
        "NR_FATT_MOLT) VALUES (3, 5, 1, 2, 1, 1)");
    TDmConto &conto = t.apri(bill);
    conto.BtnRicevutaClick();
    // mrCancel and not mrNone: the window has to end here, and RighePalmari tells the caller why,
    // since leaving by the exit button gives the same result.
    EXPECT_EQ(conto.Esito(), mrCancel);
    EXPECT_TRUE(conto.RighePalmari());
    EXPECT_FALSE(conto.Chiuso());
    ASSERT_FALSE(t.ui.messaggi.isEmpty());
    EXPECT_TRUE(t.ui.messaggi.last().startsWith("0:Sono arrivati ordini dai palmari per questo "
                                                "tavolo"))
        << t.ui.messaggi.last().toStdString();
    EXPECT_TRUE(t.testata(bill.PROGRESSIVO).isEmpty());
    EXPECT_TRUE(t.documenti.isEmpty());
    // The order goes back without the document of the refused close.
    EXPECT_TRUE(conto.Conto().TIPODOCUMENTO.isEmpty());
    EXPECT_EQ(t.one("SELECT FL_STATO FROM T_tavolo WHERE ID = 5").toString(), "C");
    // The line stays parked, because the order still has to take it in. Deleting it here would
    // lose what was ordered.
    EXPECT_EQ(t.one("SELECT COUNT(*) FROM T_Errors").toInt(), 1);
    EXPECT_EQ(t.ui.attese, 0);
}

TEST_F(ContoTest, WithoutADocumentOutputTheSaleIsRegisteredAndTheCashierTold)
{
    // Printing comes after the sale is registered, so a missing print hook can't undo the sale.
    // The close still ends with mrOk, and the message gives the number that was left unprinted.
    t.reg->StampaDocumento = nullptr;
    TFieldsVenditat bill = t.ordine();
    TDmConto &conto = t.apri(bill);
    conto.BtnRicevutaClick();
    EXPECT_EQ(conto.Esito(), mrOk);
    EXPECT_FALSE(t.testata(bill.PROGRESSIVO).isEmpty());
    EXPECT_EQ(t.db.ui.messages.last(),
        QStringLiteral(
            "0:ATTENZIONE!!! Nessuna stampa dei documenti configurata.\n\rLa vendita nr. %1 è "
            "registrata ma il documento non è stato stampato.")
            .arg(bill.PROGRESSIVO));
}

TEST_F(ContoTest, LeavingASplitBillAsksAboutThePartsLeft)
{
    t.db.dm().contiDivisi = true;
    t.apertura.numeroParti = 3;
    t.apertura.parteCorrente = 2;
    TDmConto &conto = t.apri(t.ordine(false));
    // The answers are used in order: the first keeps the window open with its parts, the second
    // leaves and gives them up.
    t.ui.risposte = {mrNo, mrOk};
    conto.BtnUscitaClick();
    EXPECT_EQ(conto.Esito(), mrNone);
    EXPECT_EQ(t.ui.messaggi.value(0),
        "3:Sono presenti nr. 2 conti divisi non stampati. Uscendo verranno eliminati. Confermare "
        "l'uscita?");
    conto.BtnUscitaClick();
    EXPECT_EQ(conto.Esito(), mrCancel);
}

TEST_F(ContoTest, NothingRunsWhileAFiscalReceiptPrints)
{
    TDmConto &conto = t.apri(t.ordine());
    // Set after opening, since the flag is looked at when a button is pressed. Both presses are
    // refused with the same message and neither ends the window.
    t.db.dm().stampaScontrinoInCorso = true;
    conto.BtnRicevutaClick();
    conto.BtnUscitaClick();
    EXPECT_EQ(conto.Esito(), mrNone);
    EXPECT_EQ(t.ui.messaggi, QStringList(2, "0:Attendere ... stampa scontrino in corso!"));
    // The banquet kind is not guarded.
    t.ui.banchetto = [](int &tipo) {
        EXPECT_EQ(tipo, 0);
        // Kind 3 is stored on the bill as "BE"; the pad had been offered 0, as no kind was chosen
        // before.
        tipo = 3;
        return mrOk;
    };
    conto.BtnBanchettiClick();
    EXPECT_EQ(conto.Conto().DD_TIPO_ATTIVITA, "BE");
}

TEST_F(ContoTest, TheHotelButtonClosesATestBill)
{
    t.settings.gestioneHotelSemplificata = true;
    TFieldsVenditat bill = t.ordine();
    TDmConto &conto = t.apri(bill);
    EXPECT_TRUE(conto.Pulsanti().hotel);
    EXPECT_TRUE(conto.Pulsanti().banchetti);
    int esportata = 0;
    // The export hook receives the operation number. It stands in for the document: the close
    // succeeds and nothing is printed.
    conto.EsportaProvaHotel = [&](int operazione) { esportata = operazione; };
    conto.BtnHotelClick();
    EXPECT_EQ(conto.Esito(), mrOk);
    EXPECT_EQ(esportata, bill.PROGRESSIVO);
    EXPECT_TRUE(t.documenti.isEmpty());
}

// The last document printed at the till: a sale database that cannot be read is a
// failure, never number 0; a test-bill database that cannot be read is passed over.
TEST_F(ContoTest, TheLastPrintedDocumentIsNeverAFailureReadAsNone)
{
    const auto venduta = [&](Database &db, int numero, const QDateTime &quando) {
        // Both rows share the till and the printed mark and differ in number and time, so the
        // result 41 shows that the test-bill database is searched too.
        t.db.insert(db, "Venditat",
            {{"PROGRESSIVO", numero}, {"FRAZIONAMENTO", 1}, {"CASSA", 1},
                {"DOCUMENTOSTAMPATO", "S"}, {"DATAEMISSIONEDOC", quando}});
    };
    venduta(t.db.cuvo(), 40, QDateTime(QDate(2024, 6, 3), QTime(12, 0)));
    venduta(t.db.prova(), 41, QDateTime(QDate(2024, 6, 3), QTime(13, 0)));
    EXPECT_EQ(UltimaComandaStampata(t.db.cuvo(), &t.db.prova(), 1), 41);
    // Renaming the table makes the query itself fail, which is different from a table with no
    // printed rows. The search falls back to 40 from the sales.
    t.db.exec(t.db.prova(), "ALTER TABLE Venditat RENAME TO Venditat_via");
    EXPECT_EQ(UltimaComandaStampata(t.db.cuvo(), &t.db.prova(), 1), 40);
    t.db.exec(t.db.cuvo(), "ALTER TABLE Venditat RENAME TO Venditat_via");
    // Without the sales table there is no reliable answer, so the error reaches the caller. The
    // second database is optional and may be null.
    EXPECT_THROW(UltimaComandaStampata(t.db.cuvo(), nullptr, 1), DbError);
}
