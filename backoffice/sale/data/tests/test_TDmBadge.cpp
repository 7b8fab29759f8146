#include "Database.h"
#include "SystemClock.h"
#include "TChiusuraVendita.h"
#include "TDmBadge.h"
#include "TDmModificaTavolo.h"
#include "Table.h"
#include "TempAliases.h"
#include "VenditaFixture.h"

namespace {

class BadgeTest : public VenditaTest {
protected:
    void SetUpVenue() override
    {
        exec("UPDATE Cliente SET CODICEBADGE = 123, RAPPCONVENZIONATO = 'C' WHERE ID = 1");
        // An agreement customer, a prepaid one, and one in debt.
        struct {
            int id;
            const char *nome, *rapporto;
            double liquidita, fido, sconto;
        } clienti[] = {{901, "Ditta Convenzionata", "C", 0, 0, 0},
            {902, "Mario Prepagato", "P", 20, 5, 10}, {903, "Luca Debitore", "P", -8, 0, 0}};
        for (const auto &c : clienti)
            exec("INSERT INTO Tab_cli (ID, RAGIONESOCIALE, RAPPORTO, LIQUIDITA, FIDO, "
                 "SCONTO_DOCUMENTO) VALUES (:I, :N, :R, :L, :F, :S)",
                {{"I", c.id}, {"N", c.nome}, {"R", c.rapporto}, {"L", c.liquidita}, {"F", c.fido},
                    {"S", c.sconto}});
        struct {
            int badge, cliente;
            double importo;
        } badge[] = {{500, 901, 0}, {501, 901, 10}, {600, 902, 0}, {700, 903, 0}};
        for (const auto &b : badge)
            exec("INSERT INTO Badge (BADGE, CLIENTE, IMPORTO) VALUES (:B, :C, :I)",
                {{"B", b.badge}, {"C", b.cliente}, {"I", b.importo}});
    }
};

TEST_P(BadgeTest, TheNumberOfASwipeOrOfATypedText)
{
    TDmBadge badge(db());
    TDmBadge::Lettore l;
    struct {
        const char *testo;
        int numeroChar;
        int atteso;
    } casi[]
        = {{";123500?", -1, 500}, {"123500", -1, 500}, {";1235001234?", 6, 500}, {"123abc", -1, 0}};
    for (const auto &c : casi) {
        l.numeroChar = c.numeroChar;
        EXPECT_EQ(badge.GetNumeroBadge(c.testo, true, l), c.atteso) << c.testo;
    }
    l.numeroChar = -1;
    EXPECT_THROW(badge.GetNumeroBadge(";999500?", true, l), EBadgeNonRiconosciuto);
    // The header's own number is taken as it is.
    EXPECT_EQ(badge.GetNumeroBadge("500", false, l), 500);
}

// What a badge pays of a net of 30: an agreement badge all of it or its fixed amount; a
// prepaid customer up to LIQUIDITA + FIDO with the message; a customer in debt nothing.
TEST_P(BadgeTest, ABadgePaysWithinTheCustomersAvailabilityAndNeverBelowZero)
{
    TDmBadge badge(db());
    struct {
        int numero;
        double netto, atteso, sconto;
        const char *messaggio;
    } casi[] = {{500, 30, 30, 0, ""}, {501, 30, 10, 0, ""},
        {600, 30, 25, 10,
            "Il cliente Mario Prepagato\n\rcon il pagamento di € 30,00 esaurisce la disponibilità"},
        {600, 25, 25, 10, ""},
        {700, 30, 0, 0,
            "Il cliente Luca Debitore\n\rcon il pagamento di € 30,00 esaurisce la disponibilità"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.numero);
        Table h(&db(), "TempVenditat");
        h.open();
        h.append();
        h.setValue("IMPORTONETTO", c.netto);
        EXPECT_EQ(badge.ApplicaBadge(h, c.numero), QString::fromUtf8(c.messaggio));
        EXPECT_EQ(h.value("NUMEROBADGE").toInt(), c.numero);
        EXPECT_DOUBLE_EQ(h.value("IMPBADGE").toDouble(), c.atteso);
        EXPECT_DOUBLE_EQ(h.value("SCONTO").toDouble(), c.sconto);
        h.cancel();
    }
    Table h(&db(), "TempVenditat");
    h.open();
    h.append();
    EXPECT_THROW(badge.ApplicaBadge(h, 999), EBadgeNonPresente);
    EXPECT_TRUE(badge.ApplicaBadge(h, 0).isEmpty());
    EXPECT_EQ(h.value("NUMEROBADGE").toInt(), 0);
    h.cancel();
    EXPECT_DOUBLE_EQ(TDmBadge::ImportoDisponibile(30, -8), 0.0);
}

// A badge of a company that allows one use a day, swiped on the day asked about, is named
// with its company; another day, a company without the rule or no badge gives none.
TEST_P(BadgeTest, TheOnceADayBadgeAlreadyUsedOnTheDay)
{
    const QDate giorno(2026, 3, 14);
    exec("UPDATE Tab_cli SET FT_STRISCIATAGG = 'S', DESCRIZIONE = 'Ditta Rossi' WHERE ID = 902");
    exec("UPDATE Badge SET NOME = 'Anna Neri', DD_ULTIMASTRISCIATA = :D WHERE BADGE IN (500, 600)",
        {{"D", giorno}});
    const TDmBadge badge(db());
    const auto usato = badge.UsatoOggi(600, giorno);
    ASSERT_TRUE(usato.has_value());
    EXPECT_EQ(usato->nome, "Anna Neri");
    EXPECT_EQ(usato->ditta, "Ditta Rossi");
    EXPECT_FALSE(badge.UsatoOggi(600, giorno.addDays(1)).has_value());
    EXPECT_FALSE(badge.UsatoOggi(500, giorno).has_value()); // its company has no such rule
    EXPECT_FALSE(badge.UsatoOggi(999, giorno).has_value());
}

// At the close a prepaid customer's balance goes down by what the badge paid and a
// once-a-day badge is dated today; an agreement customer's balance stays.
TEST_P(BadgeTest, TheCloseDebitsThePrepaidCustomerAndDatesTheSwipe)
{
    exec("UPDATE Tab_cli SET FT_STRISCIATAGG = 'S' WHERE ID = 902");
    TDmModificaTavolo numeri(&db());
    TChiusuraVendita chiusura(dm(), numeri, nullptr, nullptr);
    struct {
        int badge, cliente;
        double liquidita;
    } casi[] = {{600, 902, 8}, {500, 901, 0}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.badge);
        const int p = nuovoNumero();
        ordine(p, 0, {{50, 1, 12.0}});
        exec("UPDATE TempVenditat SET TIPODOCUMENTO = 'RI', NUMEROBADGE = :B, CLIENTEBADGE = :C, "
             "IMPBADGE = 12 WHERE PROGRESSIVO = :P",
            {{"B", c.badge}, {"C", c.cliente}, {"P", p}});
        EXPECT_TRUE(chiusura.RegistraVendita(p, false).registrata);
        EXPECT_DOUBLE_EQ(
            scalar("SELECT LIQUIDITA AS V FROM Tab_cli WHERE ID = :C", {{"C", c.cliente}})
                .toDouble(),
            c.liquidita);
    }
    EXPECT_EQ(scalar("SELECT DD_ULTIMASTRISCIATA AS V FROM Badge WHERE BADGE = 600").toDate(),
        SystemClock::today());
    EXPECT_TRUE(scalar("SELECT DD_ULTIMASTRISCIATA AS V FROM Badge WHERE BADGE = 500").isNull());
}

} // namespace

POS_INSTANTIATE_ON_ENGINES(BadgeTest);
