// The split rules on the form's rows: moves with their variants, equal shares, the
// renumbering of the messages.
#include "RigheDivise.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace ContiDivisiRighe;

namespace {

RigaDivisa articolo(int id, double qta, double prezzo, int rigaOrigine)
{
    RigaDivisa r;
    r.id = id;
    r.idPadre = id;
    r.elemento = QString::number(100 + id);
    r.qta = qta;
    r.prezzo = prezzo;
    r.rigaOrigine = rigaOrigine;
    return r;
}

RigaDivisa variante(int id, int padre, double qta, double prezzo)
{
    RigaDivisa r;
    r.id = id;
    r.idPadre = padre;
    r.categoria = RigaDivisa::Variante;
    r.elemento = QString::number(900 + id);
    r.qta = qta;
    r.prezzo = prezzo;
    return r;
}

// Pizza x3 at 6.00 with two variants (1.00, 0.50), beer x1 at 4.00.
RigheDivise ordine()
{
    return {
        articolo(0, 3, 6, 1), variante(1, 0, 3, 1), variante(2, 0, 3, 0.5), articolo(3, 1, 4, 2)};
}

// "id:qta" of each row.
std::string righe(const RigheDivise &r)
{
    std::string t;
    for (const RigaDivisa &x : r) {
        // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) on the chained form.
        if (!t.empty())
            t += ' ';
        t += std::to_string(x.id);
        t += ':';
        t += QString::number(x.qta).toStdString();
    }
    return t;
}

struct CasoSposta {
    const char *nome;
    std::vector<std::pair<int, double>>
        mosse; // (id, quantity; -1 whole) from the rest to the selection
    Esito ultimo;
    const char *restante;
    const char *selezione;
};

TEST(RigheDivise, MovesCarryTheVariantsOfTheirLine)
{
    const CasoSposta casi[] = {
        {"whole article with its variants", {{0, -1}}, Esito::Spostata, "3:1", "0:3 1:3 2:3"},
        {"one of three pieces", {{0, 1}}, Esito::Spostata, "0:2 1:2 2:2 3:1", "0:1 1:1 2:1"},
        {"two partial moves add up", {{0, 1}, {0, 1.5}}, Esito::Spostata, "0:0.5 1:0.5 2:0.5 3:1",
            "0:2.5 1:2.5 2:2.5"},
        {"the rest of a partial move removes the row", {{0, 1}, {0, 2}}, Esito::Spostata, "3:1",
            "0:3 1:3 2:3"},
        {"selection kept in ID order", {{3, -1}, {0, 1}}, Esito::Spostata, "0:2 1:2 2:2",
            "0:1 1:1 2:1 3:1"},
        {"more than the row holds", {{0, 3.5}}, Esito::QtaEccessiva, "0:3 1:3 2:3 3:1", ""},
        {"zero moves nothing", {{3, 0}}, Esito::Nulla, "0:3 1:3 2:3 3:1", ""},
        {"a variant alone is not moved", {{1, -1}}, Esito::Nulla, "0:3 1:3 2:3 3:1", ""},
        {"missing row", {{42, 1}}, Esito::Nulla, "0:3 1:3 2:3 3:1", ""},
    };
    for (const CasoSposta &c : casi) {
        SCOPED_TRACE(c.nome);
        RigheDivise restante = ordine();
        RigheDivise selezione;
        Esito e = Esito::Nulla;
        for (const auto &[id, qta] : c.mosse)
            e = SpostaRiga(restante, selezione, id, qta);
        EXPECT_EQ(e, c.ultimo);
        EXPECT_EQ(righe(restante), c.restante);
        EXPECT_EQ(righe(selezione), c.selezione);
    }
}

TEST(RigheDivise, AMoveBackReturnsTheRowToItsPlace)
{
    RigheDivise restante = ordine();
    RigheDivise selezione;
    ASSERT_EQ(SpostaRiga(restante, selezione, 0, 1), Esito::Spostata);
    ASSERT_EQ(SpostaRiga(selezione, restante, 0), Esito::Spostata);
    EXPECT_EQ(righe(restante), "0:3 1:3 2:3 3:1");
    EXPECT_TRUE(selezione.empty());
    EXPECT_EQ(Totale(restante), Totale(ordine()));

    SpostaTutto(restante, selezione);
    EXPECT_TRUE(restante.empty());
    EXPECT_EQ(righe(selezione), "0:3 1:3 2:3 3:1");
}

TEST(RigheDivise, TotalsAndFooterTexts)
{
    // 3 x (6.00 + 1.00 + 0.50) + 4.00
    EXPECT_DOUBLE_EQ(double(Totale(ordine())), 26.5);
    EXPECT_DOUBLE_EQ(double(Totale({articolo(0, 1.0 / 3, 10, 1)})), 3.33);
    EXPECT_DOUBLE_EQ(double(Totale({})), 0);
    EXPECT_EQ(articolo(0, 2.5, 1, 1).testoQta(), QStringLiteral("2,5"));
    EXPECT_EQ(articolo(0, 3, 1, 1).testoQta(), QStringLiteral("3"));
    EXPECT_EQ(variante(1, 0, 3, 1).testoQta(), QString());
}

TEST(RigheDivise, EqualSharesAddUpToTheBill)
{
    struct Caso {
        long double totale;
        int parti;
        std::vector<double> quote;
    };
    const Caso casi[] = {
        {100, 3, {33.33, 33.33, 33.34}},
        {200, 3, {66.67, 66.67, 66.66}},
        {18, 7, {2.57, 2.57, 2.57, 2.57, 2.57, 2.57, 2.58}},
        {10, 2, {5, 5}},
        {0.05, 4, {0.01, 0.01, 0.01, 0.02}},
        {12.34, 1, {12.34}},
        // Rounded shares that would leave the last part nothing or below it.
        {0.90, 20,
            {0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.04, 0.04, 0.04, 0.04,
                0.04, 0.04, 0.04, 0.04, 0.04, 0.04}},
        {0.10, 6, {0.02, 0.02, 0.02, 0.02, 0.01, 0.01}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(double(c.totale));
        const std::vector<long double> q = QuoteUguali(c.totale, c.parti);
        ASSERT_EQ(q.size(), c.quote.size());
        long long somma = 0;
        for (size_t i = 0; i < q.size(); ++i) {
            EXPECT_NEAR(double(q[i]), c.quote[i], 1e-9) << "share " << i + 1;
            EXPECT_GT(double(q[i]), 0) << "share " << i + 1;
            somma += std::llround(double(q[i] * 100));
        }
        EXPECT_EQ(somma, std::llround(double(c.totale * 100)));
    }
    EXPECT_TRUE(QuoteUguali(100, 0).empty());
}

namespace {

// The cents of each part's lines as the fiscal printer prints them (the shares must be
// whole cents: quantity 1 at a price of two decimals).
long long centesimiParte(const RigheDivise &parte)
{
    long long c = 0;
    for (const RigaDivisa &r : parte) {
        EXPECT_DOUBLE_EQ(std::round(r.prezzo * 100) / 100, r.prezzo) << "id " << r.id;
        c += Centesimi(r);
    }
    return c;
}

// An order that stands for most bills: covers, two dishes with a variant, drinks.
RigheDivise conCoperti(int coperti, double prezzoCoperto)
{
    return {articolo(0, coperti, prezzoCoperto, 1), articolo(1, 2, 8.5, 2), variante(2, 1, 2, 1.5),
        articolo(3, 1, 12.9, 3), articolo(4, 3, 2.5, 4)};
}

} // namespace

// Every part of an equal split bills each line of the order at its share in whole cents:
// the lines of a part add up to its share, the parts of a line to the line, and the parts
// of a line's quantity to its quantity, for any amount and any number of parts.
TEST(RigheDivise, EqualPartsBillEveryCentOnceInWholeCentLines)
{
    const std::vector<RigheDivise> ordini = {
        {articolo(0, 13, 1, 1)}, // 13,00: 6 parts used to print 2,16 each
        {articolo(0, 1, 0.9, 1)}, // 0,90 in 20: some parts smaller than a cent a line
        {articolo(0, 1, 0.05, 1), articolo(1, 1, 0.85, 2)},
        {articolo(0, 1.0 / 3, 10, 1), articolo(1, 0.5, 0.25, 2)}, // fractions of a cent
        ordine(), conCoperti(13, 2), conCoperti(1, 1.5),
        {articolo(0, 2, 0, 1), articolo(1, 1, 7.77, 2)}, // a line with no price
        {articolo(0, 1, 9.99, 1), articolo(1, -1, 2, 2)}, // a voided line
    };
    for (size_t o = 0; o < ordini.size(); ++o) {
        const RigheDivise &righe = ordini[o];
        for (int n = 2; n <= 20; ++n) {
            SCOPED_TRACE(testing::Message() << "order " << o << ", " << n << " parts");
            const std::vector<long double> quote = QuoteUguali(Totale(righe), n);
            std::map<int, long long> centesimiRiga;
            std::map<int, double> qtaRiga;
            for (int k = 1; k <= n; ++k) {
                const RigheDivise parte = ParteUguale(righe, n, k);
                EXPECT_EQ(centesimiParte(parte), std::llround(double(quote[k - 1] * 100)))
                    << "part " << k;
                for (const RigaDivisa &r : parte) {
                    centesimiRiga[r.id] += Centesimi(r);
                    if (r.articolo()) {
                        qtaRiga[r.id] += r.qtaParte != 0 ? r.qtaParte : r.qta;
                    }
                    if (r.qtaParte != 0) {
                        EXPECT_EQ(r.qta, 1);
                        EXPECT_GT(r.qtaParte, 0);
                    }
                }
            }
            for (const RigaDivisa &r : righe) {
                EXPECT_EQ(centesimiRiga[r.id], Centesimi(r)) << "row " << r.id;
                if (r.articolo()) {
                    EXPECT_NEAR(qtaRiga[r.id], r.qta, 1e-9) << "row " << r.id;
                }
            }
        }
    }
}

// The shares of the examples: each part takes of every line about its share, and keeps
// the line's own price beside it.
TEST(RigheDivise, APartTakesItsShareOfEachLine)
{
    struct Caso {
        const char *nome;
        RigheDivise righe;
        int parti;
        int parte;
        const char *attesa; // "id:price:qtaParte" of each row of the part
    };
    const Caso casi[] = {
        {"13 x 1,00 in 6, first", {articolo(0, 13, 1, 1)}, 6, 1, "0:2.17:2.17"},
        {"13 x 1,00 in 6, last", {articolo(0, 13, 1, 1)}, 6, 6, "0:2.15:2.15"},
        {"0,90 in 20, first", {articolo(0, 1, 0.9, 1)}, 20, 1, "0:0.05:0.0555556"},
        {"0,90 in 20, last", {articolo(0, 1, 0.9, 1)}, 20, 20, "0:0.04:0.0444444"},
        {"pizza with variants and beer in 2", ordine(), 2, 1,
            "0:9:1.5 1:1.5:1.5 2:0.75:1.5 3:2:0.5"},
        {"a line of no price to the first part", {articolo(0, 2, 0, 1), articolo(1, 1, 7, 2)}, 2, 1,
            "0:0:0 1:3.5:0.5"},
        {"and nothing of it to the others", {articolo(0, 2, 0, 1), articolo(1, 1, 7, 2)}, 2, 2,
            "1:3.5:0.5"},
        {"a 5 cent line in 20 parts", {articolo(0, 1, 0.05, 1), articolo(1, 1, 1.95, 2)}, 20, 20,
            "1:0.1:0.0512821"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        std::string t;
        for (const RigaDivisa &r : ParteUguale(c.righe, c.parti, c.parte)) {
            if (!t.empty())
                t += ' ';
            t += std::to_string(r.id) + ':' + QString::number(r.prezzo).toStdString() + ':'
                + QString::number(r.qtaParte).toStdString();
            if (r.qtaParte != 0) {
                EXPECT_EQ(r.prezzoRiga, c.righe[size_t(Trova(c.righe, r.id))].prezzo);
            }
        }
        EXPECT_EQ(t, c.attesa);
    }
    EXPECT_TRUE(ParteUguale(ordine(), 3, 0).empty());
    EXPECT_TRUE(ParteUguale(ordine(), 3, 4).empty());
}

TEST(RigheDivise, CentsAreSharedInStepWithTheParts)
{
    // Rows 5 and 7 cents into shares 4, 4, 4: each part ends on its share, the first
    // parts first.
    const auto r = RipartoCentesimi({5, 7}, {4, 4, 4});
    ASSERT_EQ(r.size(), 3u);
    for (const auto &parte : r)
        EXPECT_EQ(parte[0] + parte[1], 4);
    EXPECT_EQ(r[0][0] + r[1][0] + r[2][0], 5);
    EXPECT_EQ(r[0][0], 2);
    // Shares that do not add up to the rows: everything stays on the first part.
    const auto fuori = RipartoCentesimi({5, 7}, {4, 4});
    EXPECT_EQ(fuori[0], (std::vector<long long> {5, 7}));
    EXPECT_EQ(fuori[1], (std::vector<long long> {0, 0}));
    EXPECT_TRUE(RipartoCentesimi({5}, {}).empty());
}

TEST(RigheDivise, MessagesFollowTheirLinesToTheNewNumbers)
{
    // Lines 1, 2, 3 of the order; line 2 went to a paid bill, line 3 was split.
    RigheDivise restante
        = {articolo(0, 1, 5, 1), articolo(4, 2, 3, 3), variante(5, 4, 2, 1), articolo(6, 1, 2, 0)};
    const std::map<int, int> nuove = NuoveRighe(restante);
    EXPECT_EQ(nuove, (std::map<int, int> {{1, 1}, {3, 2}}));

    const std::vector<MessaggioRiga> messaggi
        = {{1, 7, "ben cotta"}, {2, 8, "senza sale"}, {3, 9, "subito"}, {3, 10, "piccante"}};
    const std::vector<MessaggioRiga> attesi
        = {{1, 7, "ben cotta"}, {2, 9, "subito"}, {2, 10, "piccante"}};
    EXPECT_EQ(RinumeraMessaggi(messaggi, nuove), attesi);
}

} // namespace
