// The bill's pure rules: amounts in cents, the meal-ticket rows, the closing choice's
// buttons and the document heading.
#include "ChiusuraScelte.h"
#include "ContoImporti.h"
#include "TicketModel.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace ContoImporti;

namespace {

long double cents(long double v)
{
    // EXPECT_EQ compares amounts exactly, so the expected value is built from whole cents in long
    // double. Where long double is wider than double, a plain 0.4 would differ from 40 / 100.0L.
    return std::llround(v * 100) / 100.0L;
}

} // namespace

// ---- amounts

TEST(ContoImporti, PaymentsAddUpInWholeCents)
{
    // The amounts are tenths, which binary floating point cannot hold exactly: the net is 0.30 -
    // 0.10 + 0.20 = 0.40, and card, tickets and badge (0.10 + 0.20 + 0.10) must cancel it to
    // exactly 0.
    TFieldsVenditat b;
    b.IMPORTO = 0.3L;
    b.IMPORTOSCONTATO = 0.1L;
    b.MAGGIORAZIONEIMP = 0.2L;
    b.IMPORTONETTO = Netto(b);
    EXPECT_EQ(b.IMPORTONETTO, cents(0.4));
    b.IMPCARTACREDITO = 0.1L;
    b.IMPTICKET = 0.2L;
    b.IMPBADGE = 0.1L;
    EXPECT_EQ(DaPagare(b), 0);
    // A negative zero compares equal to 0, so the sign bit needs its own check.
    EXPECT_FALSE(std::signbit(double(DaPagare(b))));
    b.IMPCONTANTI = 0.1L;
    b.IMPMANCIA = 0.1L;
    EXPECT_EQ(Resto(b), 0);
    EXPECT_EQ(NonPagato(b), cents(0.3));
    // The payments add up to 0.50 against a net of 0.40, which leaves 0.10 over.
    EXPECT_EQ(Eccedenza(b, 0), cents(0.1));
    // The old currency counts for the tip only.
    b.IMPEURO = 19362.7L;
    // 19362.70 / 1936.27 = 10, which lifts the excess from 0.10 to 10.10.
    EXPECT_EQ(LireInEuro(b.IMPEURO, 1936.27), 10);
    EXPECT_EQ(Eccedenza(b, 1936.27), cents(10.1));
    // A rate of 0 must give 0, not a division by zero.
    EXPECT_EQ(LireInEuro(b.IMPEURO, 0), 0);
}

struct ScontoCase {
    double importo;
    double percentuale;
    // Tells apart two cases that both end with percentage 0 and an amount: starting from 10 the
    // amount is dropped, starting from 0 it was typed by hand and stays.
    double iniziale;
    double totale;
    double atteso;
};

class DiscountPad : public ::testing::TestWithParam<ScontoCase> { };

TEST_P(DiscountPad, APercentageIsTheShareOfTheTotalRoundedToCents)
{
    const ScontoCase c = GetParam();
    EXPECT_EQ(ImportoSconto(c.importo, c.percentuale, c.iniziale, c.totale), cents(c.atteso));
}

INSTANTIATE_TEST_SUITE_P(Cases, DiscountPad,
    ::testing::Values(ScontoCase {0, 10, 0, 33.33, 3.33}, // 10 % of 33,33
        ScontoCase {3.33, 0, 10, 33.33, 0}, // the percentage removed
        ScontoCase {5, 0, 0, 33.33, 5}, // an amount typed without percentage
        ScontoCase {0, 12.5, 0, 10.02, 1.25})); // 1.2525 to the cent

struct RestoCase {
    double buono;
    double badge;
    double ticket;
    int cliente;
    double minBuono;
    double atteso; // voucher used
    double resto; // voucher rest
    int clienteDopo;
};

class VoucherRestRule : public ::testing::TestWithParam<RestoCase> { };

TEST_P(VoucherRestRule, TheVoucherPaysWhatIsDueAndARestAboveTheMinimumIsKept)
{
    const RestoCase c = GetParam();
    TFieldsVenditat b;
    b.IMPORTONETTO = 30;
    b.IMPBUONO = c.buono;
    b.IMPBADGE = c.badge;
    b.IMPTICKET = c.ticket;
    b.CLIENTEBUONO = c.cliente;
    // A marker value: whether it is still 20 or has become 0 afterwards shows if RestoBuono
    // cleared the change.
    b.RESTO = 20;
    RestoBuono(b, c.minBuono);
    // Compared in cents, because a rest such as 20.10 - 20 is not exactly 0.10 in floating point.
    EXPECT_EQ(Cent(b.IMPBUONO), Cent(c.atteso));
    EXPECT_EQ(Cent(b.RESTO_BUONO), Cent(c.resto));
    EXPECT_EQ(b.CLIENTEBUONO, c.clienteDopo);
    // A voucher that covers the bill leaves no change; otherwise the change stays.
    EXPECT_EQ(b.RESTO, c.buono > 30 - c.badge - c.ticket ? 0 : 20);
}

// In the fourth case badge and tickets leave 30 - 5 - 5 = 20 due, so the voucher of 20.10 pays 20
// and its rest of 0.10 is kept, the minimum being 0. In the second case the rest is dropped but
// the customer stays.
INSTANTIATE_TEST_SUITE_P(Cases, VoucherRestRule,
    ::testing::Values(RestoCase {50, 0, 0, 7, 5, 30, 20, 7}, // rest 20 above 5 stays
        RestoCase {50, 0, 0, 7, 25, 30, 0, 7}, // rest 20 below 25 is dropped
        RestoCase {20, 0, 0, 7, 5, 20, 0, 7}, // a voucher under the bill: nothing
        RestoCase {20.1, 5, 5, 7, 0, 20, 0.1, 7}, // badge and tickets pay first
        RestoCase {-3.16, 0, 0, 7, 5, -3.16, 0, 0})); // a small negative voucher loses its customer

// ---- meal tickets

namespace {

ContoTicket unaRiga()
{
    ContoTicket t;
    // Index 1 is the bill's row 2. Row 1 stays free, so a mix-up between button position and row
    // number shows. The total is 3 x 5.29 = 15.87.
    t.ditta[1] = 12;
    t.valore[1] = 5.29L;
    t.numero[1] = 3;
    t.totale = 15.87L;
    return t;
}

QString comma(double v)
{
    // Formats with the default locale, the one ConfermaBuono parses with, so the text reads back
    // whichever decimal sign is in force.
    return QLocale().toString(v, 'f', 2);
}

} // namespace

TEST(TicketModel, ValuesFillTheDetailsAndTheFreeRows)
{
    TicketModel m(unaRiga(), 30, 0);
    // The bill's row 2 is on the first detail button.
    EXPECT_EQ(m.DettaglioAt(0).riga, 2);
    EXPECT_EQ(m.DettaglioAt(0).numero, 3);
    m.SetDittaCorrente(12);
    // Nothing is selected, so the value goes to the first empty button, the second one. The total
    // becomes 2 x 7 + 15.87 = 29.87, leaving 0.13 of the 30 due.
    m.Conferma(comma(7), 2);
    EXPECT_EQ(m.DettaglioAt(1).riga, 1); // the first free row of the bill
    EXPECT_EQ(m.Ticket().ditta[0], 12);
    EXPECT_EQ(m.Ticket().valore[0], 7);
    EXPECT_EQ(m.Ticket().numero[0], 2);
    EXPECT_EQ(m.Ticket().totale, cents(29.87));
    EXPECT_EQ(m.SubtotaleDitta(), cents(29.87));
    EXPECT_EQ(m.DaPagare(), cents(0.13));

    // A detail set to nothing frees its row.
    m.SelezionaDettaglio(0);
    // Empty text reads as value 0, which also turns the count of 1 into 0, so the button gives up
    // row 2. The 14 of the other row remains, and 30 - 14 = 16 is due.
    m.Conferma(QString(), 1);
    EXPECT_EQ(m.DettaglioAt(0).riga, 0);
    EXPECT_EQ(m.Ticket().ditta[1], 0);
    EXPECT_EQ(m.Ticket().totale, 14);
    EXPECT_EQ(m.DaPagare(), 16);
}

TEST(TicketModel, AFifthDifferentValueIsRefused)
{
    TicketModel m(ContoTicket(), 100, 0);
    m.SetDittaCorrente(12);
    // With no selection in between, each value takes the next empty button and free row, until all
    // four are used: 5 + 5.29 + 6 + 7 = 23.29.
    for (const double v : {5.0, 5.29, 6.0, 7.0})
        m.Conferma(comma(v), 1);
    EXPECT_EQ(m.Ticket().totale, cents(23.29));
    try {
        m.Conferma(comma(8), 1);
        // Reached only if Conferma did not throw; without this line the test would pass even when
        // the fifth value was accepted.
        ADD_FAILURE() << "no ETicket";
    } catch (const ETicket &e) {
        EXPECT_EQ(
            e.message(), "ATTENZIONE!!! Superato il nr. massimo di tagli diversi ammessi = 4");
    }
    // The unchanged total shows that the refused value left the rows alone.
    EXPECT_EQ(m.Ticket().totale, cents(23.29));
}

TEST(TicketModel, TheVoucherAmountMustBeANumber)
{
    TicketModel m(unaRiga(), 30, 7);
    m.SetModoBuono(true);
    EXPECT_THROW(m.ConfermaBuono(QStringLiteral("abc")), ETicket);
    // The model was built with voucher customer 7, yet the ticket must not carry it until an
    // amount has been accepted.
    EXPECT_EQ(m.Ticket().clienteBuono, 0);
    m.ConfermaBuono(comma(10));
    EXPECT_EQ(m.Ticket().clienteBuono, 7);
    EXPECT_EQ(m.Ticket().importoBuono, 10);
    // 30 - 15.87 - 10 = 4.13. The next amount replaces the 10 instead of adding to it, and 30 -
    // 15.87 - 20 is negative, so 0 is due.
    EXPECT_EQ(m.DaPagare(), cents(4.13));
    m.ConfermaBuono(comma(20));
    EXPECT_EQ(m.DaPagare(), 0);
}

// ---- closing choice

struct SceltaCase {
    // Becomes the last part of the test's name, so it must be unique in the table and free of
    // spaces and punctuation.
    const char *name;
    const char *tipo;
    const char *precedente;
    bool haDocumento;
    bool gestioneSale;
    bool comandaTavolo;
    int clienteBuono;
    // expected: stampa caption, no, chiudi, intesta, parcheggia caption ("" hidden), title
    const char *stampa;
    bool no;
    bool chiudi;
    bool intesta;
    const char *parcheggia;
    const char *titolo;
};

class ClosingChoice : public ::testing::TestWithParam<SceltaCase> { };

TEST_P(ClosingChoice, TheButtonsFollowTheDocumentAndItsHistory)
{
    const SceltaCase c = GetParam();
    ContoChiusura r;
    r.tipo = QString::fromLatin1(c.tipo);
    r.tipoPrecedente = QString::fromLatin1(c.precedente);
    r.haDocumento = c.haDocumento;
    r.comandaTavolo = c.comandaTavolo;
    r.clienteBuono = c.clienteBuono;
    r.operazione = 0;
    const ChiusuraPulsanti p = ImpostaChiusura(r, c.gestioneSale);
    EXPECT_EQ(p.captionStampa, QString::fromUtf8(c.stampa));
    EXPECT_EQ(p.no, c.no);
    EXPECT_EQ(p.chiudi, c.chiudi);
    EXPECT_EQ(p.intesta, c.intesta);
    // The caption counts only while the button is visible; a hidden button is compared as an empty
    // text, whatever its caption holds.
    EXPECT_EQ(p.parcheggia ? p.captionParcheggia : QString(), QString::fromUtf8(c.parcheggia));
    EXPECT_EQ(p.titolo, QString::fromUtf8(c.titolo));
    // Allows at most five visible buttons: 5 x 80 + 160 = 560 fits, 6 x 80 + 160 = 640 does not.
    EXPECT_LE(p.visibili() * 80 + 160, 600);
}

// Two pairs differ in a single input. ReprintedReceipt and WithoutRooms differ in gestioneSale,
// which decides between "Ristampa" and "Stampa" and whether chiudi shows. The two SC cases differ
// in the previous type: after SC, chiudi and the non-fiscal reprint appear, after CP neither does.
INSTANTIATE_TEST_SUITE_P(Cases, ClosingChoice,
    ::testing::Values(SceltaCase {"NewReceipt", "RI", "", false, true, true, 0, "Stampa e chiudi",
                          false, false, true, "Parcheggia e stampa", "Chiusura ricevuta"},
        SceltaCase {"ReprintedReceipt", "RI", "RI", true, true, true, 0, "Ristampa e chiudi", false,
            true, true, "", "Chiusura ricevuta"},
        SceltaCase {"ReprintedReceiptOfTestBill", "SC", "CP", true, true, true, 0,
            "Ristampa e chiudi", false, false, true, "", "Chiusura scontrino"},
        SceltaCase {"ReprintedFiscalReceipt", "SC", "SC", true, true, true, 0, "Ristampa e chiudi",
            false, true, true, "Ristampa non fiscale", "Chiusura scontrino"},
        SceltaCase {"TestBill", "CP", "", false, true, true, 0, "Stampa e chiudi", true, false,
            false, "Parcheggia e stampa", "Chiusura conto prova"},
        SceltaCase {"CounterInvoiceWithVoucher", "FA", "", false, true, false, 7, "Stampa e chiudi",
            false, false, false, "", "Chiusura fattura"},
        SceltaCase {"WithoutRooms", "RI", "RI", true, false, true, 0, "Stampa e chiudi", false,
            false, true, "", "Chiusura ricevuta"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ClosingChoice, AHeadingNeedsAVatNumberOrATaxCode)
{
    EXPECT_TRUE(IntestazioneValida(QStringLiteral("01234560377"), QString()));
    EXPECT_TRUE(IntestazioneValida(QString(), QStringLiteral("RSSMRA80A01A944X")));
    // An 11-digit VAT number is also accepted in the tax code's place, and surrounding blanks are
    // ignored.
    EXPECT_TRUE(IntestazioneValida(QString(), QStringLiteral(" 01234560377 ")));
    EXPECT_FALSE(IntestazioneValida(QString(), QString()));
    // Both texts are too short at 10 characters; the first has 12 with its blanks, so they must
    // not count towards the length.
    EXPECT_FALSE(IntestazioneValida(QStringLiteral(" 0123456037 "), QStringLiteral("RSSMRA80A0")));
}
