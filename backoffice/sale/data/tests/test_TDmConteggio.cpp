/*
 * Splits restaurant bills and checks that every cent is kept. Plain tests cover the button states,
 * the share arithmetic and the quantity corrections. The tests on the demo venue open an order as
 * part 0, turn it into a single, personalised, divided or step-by-step bill, and often close it
 * through TChiusuraVendita to compare the stored sale with the order. In the divided and
 * step-by-step bills a part is first created, then given its lines, then marked with a document
 * type before the close. A snapshot taken before the bill starts lets a cancel or the next start
 * put the order back, which is also tried by killing a helper process.
 */
#include "ControlloStorni.h"
#include "Database.h"
#include "HelperProcess.h"
#include "PulsantiVendita.h"
#include "Session.h"
#include "TChiusuraVendita.h"
#include "TDmConteggio.h"
#include "TDmModificaTavolo.h"
#include "TDmRpRiepilogoVenduto.h"
#include "TDmVendita.h"
#include "TempAliases.h"
#include "VenditaFixture.h"

#include <QMap>
#include <QPair>
#include <QSqlQuery>
#include <QThread>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace {

// ---- button states

TEST(PulsantiVendita, EnablingTable)
{
    using PulsantiVendita::Abilitati;
    using PulsantiVendita::Stato;
    // The issue date is what tells a parked document from one merely chosen: "parked receipt,
    // table mode" and "receipt not issued" differ in nothing else, and only the dated one expects
    // chiudi.
    const QDateTime emesso(QDate(2026, 12, 1), QTime(12, 0));
    // Leaving out the last argument gives a null QDateTime, which here means that no document has
    // been issued yet.
    auto stato
        = [](int modo, int sezione, bool nuova, int tipo, const char *doc, QDateTime data = {}) {
              Stato s;
              s.modo = modo;
              s.sezione = sezione;
              s.operazioneNuova = nuova;
              s.tipoConto = tipo;
              s.tipoDocumento = QString::fromLatin1(doc);
              s.dataEmissione = data;
              return s;
          };
    // ricevuta, fattura, chiudi, avanti, indietro, badge, accoda, contoProva, uscita
    auto a = [](bool doc, bool chiudi, bool avanti, bool indietro, bool badge, bool accoda,
                 bool uscita) {
        Abilitati r;
        // One flag sets three buttons because no row of the table expects them to differ. A rule
        // that parts them needs a separate argument here, or the table cannot express it.
        r.ricevuta = r.fattura = r.contoProva = doc;
        r.chiudi = chiudi;
        r.avanti = avanti;
        r.indietro = indietro;
        r.badge = badge;
        r.accoda = accoda;
        r.uscita = uscita;
        return r;
    };
    // Patterns to keep in mind when adding rows: uscita is expected exactly where modo is 1,
    // accoda is refused for tipoConto 1, 2 and 3 but allowed for 0 and 4, and chiudi needs modo 1
    // with a dated RI or FA. A dated CP, a dated FA in modo 2 and a dated RI with tipoConto 3 or 4
    // all keep chiudi off.
    struct Caso {
        const char *nome;
        Stato stato;
        Abilitati atteso;
    } casi[] = {
        {"created, no section yet", stato(1, 7, true, 0, ""),
            a(false, false, true, true, false, true, true)},
        {"header has the focus", stato(2, 0, true, 0, ""),
            a(false, false, true, false, false, true, false)},
        {"lines, counter mode", stato(2, 1, true, 0, ""),
            a(true, false, true, true, true, true, false)},
        {"lines, recall box", stato(2, 1, false, 0, ""),
            a(false, false, true, true, true, true, false)},
        {"document section", stato(1, 6, true, 0, ""),
            a(true, false, false, true, false, true, true)},
        {"parked receipt, table mode", stato(1, 4, true, 0, "RI", emesso),
            a(true, true, true, true, false, true, true)},
        {"parked invoice, counter mode", stato(2, 4, true, 0, "FA", emesso),
            a(true, false, true, true, false, true, false)},
        {"receipt not issued", stato(1, 4, true, 0, "RI"),
            a(true, false, true, true, false, true, true)},
        {"parked test bill", stato(1, 4, true, 0, "CP", emesso),
            a(true, false, true, true, false, true, true)},
        {"parked, divided bill", stato(1, 4, true, 3, "RI", emesso),
            a(true, false, true, true, false, false, true)},
        {"parked, step by step", stato(1, 5, true, 4, "RI", emesso),
            a(true, false, true, true, false, true, true)},
        {"single bill", stato(1, 2, true, 1, ""), a(true, false, true, true, false, false, true)},
        {"personalised, parked", stato(1, 3, true, 2, "FA", emesso),
            a(true, true, true, true, false, false, true)},
        {"no mode", stato(0, 1, true, 0, ""), a(false, false, true, true, false, true, false)},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(PulsantiVendita::AggiornaPulsanti(c.stato), c.atteso) << c.nome;
}

// Shares are rounded up to whole units and the last part takes the rest: 100 in 3 gives 34, 34 and
// 32. When that leaves the last part nothing, the split falls back to cents: 20 in 6 would be five
// shares of 4 and then 0, so 2000 cents become two parts of 334 and four of 333.
TEST(Conteggio, DividedSharesAddUpToTheAmount)
{
    // The list holds the expected share of parts 1 to n in order, so its length must equal n.
    struct Caso {
        double importo;
        int n;
        QList<double> quote;
    } casi[] = {{100, 4, {25, 25, 25, 25}}, {100, 3, {34, 34, 32}}, {100.5, 2, {51, 49.5}},
        {30, 3, {10, 10, 10}}, {7.99, 1, {7.99}},
        // Whole shares that would leave the last part at nothing or below.
        {13, 6, {2.17, 2.17, 2.17, 2.17, 2.16, 2.16}}, {1, 3, {0.34, 0.33, 0.33}},
        {20, 6, {3.34, 3.34, 3.33, 3.33, 3.33, 3.33}}, {0.03, 3, {0.01, 0.01, 0.01}},
        {5, 5, {1, 1, 1, 1, 1}}, {10.01, 2, {6, 4.01}}};
    for (const Caso &c : casi) {
        // A fatal assertion, since the shares below have no meaning for an amount that cannot be
        // divided.
        ASSERT_TRUE(TDmConteggio::DivisibileIn(c.importo, c.n)) << c.importo << "/" << c.n;
        double somma = 0;
        for (int k = 1; k <= c.n; ++k) {
            const double q = TDmConteggio::QuotaParte(c.importo, c.n, k);
            // Parts are numbered from 1 and the list from 0, hence k - 1.
            EXPECT_DOUBLE_EQ(q, c.quote.at(k - 1)) << c.importo << "/" << c.n << " part " << k;
            EXPECT_GT(q, 0) << c.importo << "/" << c.n << " part " << k;
            somma += q;
        }
        // The sum needs a tolerance although each share is compared as a double: adding values
        // such as 2.17 in binary picks up tiny rounding errors.
        EXPECT_NEAR(somma, c.importo, 1e-9) << c.importo << "/" << c.n;
    }
    // Zero parts, and below a part number beyond the last one, give 0 instead of a division by
    // zero or an exception.
    EXPECT_EQ(TDmConteggio::QuotaParte(100, 0, 1), 0.0);
    EXPECT_EQ(TDmConteggio::QuotaParte(100, 4, 5), 0.0);
    // Less than a cent a part cannot be divided.
    EXPECT_FALSE(TDmConteggio::DivisibileIn(0.02, 3));
    // An amount of zero is refused too, whatever share a part would get.
    EXPECT_FALSE(TDmConteggio::DivisibileIn(0, 2));
}

// Every line of every part a real share: the parts add up to their shares, each line's
// entries to its amount, nothing below 0.
TEST(Conteggio, DividedLinesShareOutEachLineOnce)
{
    using Parti = QList<QList<qint64>>;
    // Rows of the expected result are parts and columns are lines. For 350 and 1800 in 6 the
    // shares are 400 five times and then 150: the first line gives 100 to three parts and its last
    // 50 to the fourth, while the second line fills each part up to its share, with 300, 300, 300,
    // 350, 400 and 150.
    struct Caso {
        QList<qint64> righe; // cents
        int n;
        Parti atteso; // empty: only the rules are checked
    } casi[] = {// Amaro 3,50 and Tagliata 18,00 in 6: the Amaro runs out instead of going below 0.
        {{350, 1800}, 6, {{100, 300}, {100, 300}, {100, 300}, {50, 350}, {0, 400}, {0, 150}}},
        // 12,50 in 3, Carbonara and water.
        {{1000, 250}, 3, {{300, 200}, {450, 50}, {250, 0}}},
        // 2,50 in 4 and one coffee in 7: the cents go round.
        {{250}, 4, {{63}, {63}, {62}, {62}}},
        {{120}, 7, {{18}, {17}, {17}, {17}, {17}, {17}, {17}}},
        {{1300}, 6, {{217}, {217}, {217}, {217}, {216}, {216}}},
        // Whole shares of 34 with the last line making up each.
        {{2100, 500, 7400}, 3, {{700, 200, 2500}, {700, 200, 2500}, {700, 100, 2400}}},
        // A gift goes whole to the first part.
        {{1200, 0}, 3, {{400, 0}, {400, 0}, {400, 0}}},
        // Rules only: small bills, many parts, lines cheaper than a share.
        {{700, 600}, 6, {}}, {{50, 3000}, 5, {}}, {{100}, 3, {}}, {{3}, 3, {}},
        {{2100, 500, 7400}, 12, {}}, {{480, 1800, 120, 990, 35}, 9, {}},
        {{120, 120, 120, 120, 1800, 1800}, 7, {}}, {{999, 1, 1, 1}, 4, {}}, {{5000}, 1, {{5000}}}};
    for (const Caso &c : casi) {
        qint64 totale = 0;
        for (qint64 r : c.righe)
            totale += r;
        // The total is passed apart from the lines because an order's amount may differ from their
        // sum; here the two agree, and the calls after the loop try the other case.
        const Parti parti = TDmConteggio::RipartoDiviso(c.righe, totale, c.n);
        const std::string nome
            = QStringLiteral("%1 in %2").arg(totale / 100.0).arg(c.n).toStdString();
        ASSERT_EQ(parti.size(), c.n) << nome;
        if (!c.atteso.isEmpty()) {
            EXPECT_EQ(parti, c.atteso) << nome;
        }
        // Collects the columns while the inner loop adds up the rows, so that one pass checks both
        // directions: a part must reach its share and a line must be used up exactly.
        QList<qint64> perRiga(c.righe.size(), 0);
        for (int k = 0; k < c.n; ++k) {
            ASSERT_EQ(parti[k].size(), c.righe.size()) << nome;
            qint64 somma = 0;
            for (qsizetype i = 0; i < c.righe.size(); ++i) {
                EXPECT_GE(parti[k][i], 0) << nome << " part " << k + 1 << " line " << i + 1;
                somma += parti[k][i];
                perRiga[i] += parti[k][i];
            }
            // RipartoDiviso works in whole cents and QuotaParte in a double amount, so the share
            // is multiplied by 100 and rounded; a plain cast could turn 216.999 into 216. This
            // check keeps the two methods in step: a change to the rounding in one must be made in
            // the other.
            EXPECT_EQ(
                somma, std::llround(TDmConteggio::QuotaParte(totale / 100.0, c.n, k + 1) * 100))
                << nome << " part " << k + 1;
        }
        EXPECT_EQ(perRiga, c.righe) << nome;
    }
    // An order whose amount is not the sum of its lines: the last lines take the
    // difference, up and down.
    EXPECT_EQ(TDmConteggio::RipartoDiviso({1000, 200}, 1300, 2), (Parti {{500, 200}, {500, 100}}));
    // The lines make 1200 but the order 1000, so the parts are 500 each: the first line covers
    // both and nothing is left for the second. With 1300 above, the parts are 700 and 600 and the
    // second line gives 300 in all, 100 more than its own amount.
    EXPECT_EQ(TDmConteggio::RipartoDiviso({1000, 200}, 1000, 2), (Parti {{500, 0}, {500, 0}}));
    // With no parts the result is an empty list, not a list holding an empty part.
    EXPECT_TRUE(TDmConteggio::RipartoDiviso({1000}, 1000, 0).isEmpty());
}

// The field just edited decides which quantity gives way. With 3 ordered and 1 already taken, a
// count of 4 is cut to 3 - 1 = 2; with 1 taken and 1.5 counted, an ordered quantity of 1 is raised
// to 2.5. An edit of the price corrects nothing, even where the count is too high.
TEST(Conteggio, StepByStepQuantityCorrections)
{
    struct Caso {
        const char *campo;
        TDmConteggio::RigaScalare prima, dopo;
        const char *avviso;
    } casi[] = {
        {"QTACONTEGGIATA", {3, 1, 4}, {3, 1, 2},
            "La qtà conteggiata = 4 è \n\rmaggiore di quella rimanente = 2\n\rPremere OK per "
            "correggere"},
        {"QTACONTEGGIATA", {3, 1, 2}, {3, 1, 2}, ""},
        {"QTAORDINATA", {1, 1, 1.5}, {2.5, 1, 1.5},
            "La qtà ordinata deve essere maggiore o uguale a 2.5\n\rPremere OK per correggere"},
        {"QTAORDINATA", {3, 1, 1}, {3, 1, 1}, ""},
        {"PREZZOUNITARIO", {1, 1, 4}, {1, 1, 4}, ""},
    };
    for (const Caso &c : casi) {
        // Works on a copy because CorreggiQuantita changes the line it is given; the returned text
        // is empty when nothing had to be corrected.
        TDmConteggio::RigaScalare r = c.prima;
        EXPECT_EQ(TDmConteggio::CorreggiQuantita(r, QString::fromLatin1(c.campo)),
            QString::fromUtf8(c.avviso))
            << c.campo;
        EXPECT_DOUBLE_EQ(r.ordinata, c.dopo.ordinata) << c.campo;
        EXPECT_DOUBLE_EQ(r.conteggiata, c.dopo.conteggiata) << c.campo;
    }
}

// ---- on the demo venue

class ConteggioTest : public VenditaTest {
protected:
    // Both modules are made anew for each test on that test's own data module and database.
    void SetUpVenue() override
    {
        conteggio = std::make_unique<TDmConteggio>(dm());
        numeri = std::make_unique<TDmModificaTavolo>(&db());
    }
    // The modules were built on dm() and db(), so they go first, before the base class takes the
    // venue down.
    void TearDown() override
    {
        conteggio.reset();
        numeri.reset();
        VenditaTest::TearDown();
    }
    // An open order of table 3 with its lines, the header's amount their sum.
    int apri(const QList<std::tuple<int, double, double>> &righe)
    {
        const int p = nuovoNumero();
        ordine(p, 3, righe);
        double totale = 0;
        for (const auto &[a, q, u] : righe)
            totale += q * u;
        // Gross, net, subtotal and cash all start equal, so a later difference between them comes
        // from the bill under test. Lines of 2 at 7.00 and 1 at 2.50 give 16.50 in all four.
        exec("UPDATE TempVenditat SET IMPORTO = :I, IMPORTONETTO = :I, SUBTOTALE = :I, "
             "IMPCONTANTI = :I WHERE PROGRESSIVO = :P",
            {{"I", totale}, {"P", p}});
        return p;
    }
    // An order of two lines, a variant on the first and a message on the second.
    int apriConVarianteEMessaggio()
    {
        const int p = apri({{50, 2, 7.0}, {70, 1, 2.5}});
        // The variant and the message give the order rows in W_Varianti and W_Messaggi too, so a
        // restore that forgot either table would show. The header keeps the 16.50 written by apri;
        // the variant's 2.00 is not added to it.
        exec("INSERT INTO W_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE, PREZZO) "
             "VALUES (:P, 0, 1, 1, 2.0)",
            {{"P", p}});
        exec("INSERT INTO W_Messaggi (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_MESSAGGIO) VALUES "
             "(:P, 0, 2, 3)",
            {{"P", p}});
        return p;
    }
    double somma(const char *sql, int p, int f = -1)
    {
        // Part 0 is the order itself, so -1 is the value for "no part given": the statement must
        // then not contain :F. A SUM over no rows is NULL and reads as 0.0 here.
        QVariantMap params = {{"P", p}};
        if (f >= 0)
            params.insert("F", f);
        return scalar(QString::fromLatin1(sql), params).toDouble();
    }
    // An open order of table 3 divided in n parts, without the surcharge so that the
    // parts add up to the lines.
    int apriDiviso(const QList<std::tuple<int, double, double>> &righe, int n)
    {
        const int p = apri(righe);
        // Set to zero before the division starts, so that no part is worked out with a surcharge.
        exec("UPDATE TempVenditat SET MAGGIORAZIONEPERC = 0 WHERE PROGRESSIVO = :P", {{"P", p}});
        conteggio->PreparaDiviso(p, n);
        return p;
    }
    // Part k of n made and its share of the lines copied; the part's amount.
    double parteDiviso(int p, int k, int n)
    {
        // The part must exist before its lines are copied into it, and parts are made in rising
        // order from 1. The amount returned is read from the part's header, so callers can compare
        // it with the sum of its lines.
        conteggio->NuovaParteDiviso(p, k, n);
        conteggio->CopiaParteDiviso(p, k, n);
        return somma("SELECT IMPORTO AS V FROM TempVenditat WHERE PROGRESSIVO = :P AND "
                     "FRAZIONAMENTO = :F",
            p, k);
    }

    // Held by pointer so that a test can drop the module halfway through, which is how the end of
    // the program is imitated.
    std::unique_ptr<TDmConteggio> conteggio;
    std::unique_ptr<TDmModificaTavolo> numeri;
};

// The order is worth 3 x 4.00 + 8.00 = 20.00. The two counted lines make 8.00 + 8.00 = 16.00, and
// the venue's balancing article, set to 60 here, is added once at 4.00 to bring the bill back to
// 20.00.
TEST_P(ConteggioTest, SingleBillCountsSeventyPercentAndBalancesTheOrder)
{
    exec("UPDATE Cliente SET ARTICOLOVINOSPEC = 60 WHERE ID = 1");
    const int p = apri({{50, 3, 4.0}, {70, 1, 8.0}});
    conteggio->ContoUnico(p);
    QSqlQuery q = db().exec("SELECT RIGA, ARTICOLO, QTACONTEGGIATA, PREZZOUNITARIOTOTRIC FROM "
                            "TempVenditad WHERE PROGRESSIVO = :P ORDER BY RIGA",
        {{"P", p}});
    QList<std::tuple<int, double, double>> righe;
    while (q.next())
        righe.append({q.value("ARTICOLO").toInt(), q.value("QTACONTEGGIATA").toDouble(),
            q.value("PREZZOUNITARIOTOTRIC").toDouble()});
    const QList<std::tuple<int, double, double>> attese
        = {{50, 1, 8.0}, {70, 1, 8.0}, {60, 1, 4.0}};
    EXPECT_EQ(righe, attese);
    EXPECT_EQ(scalar("SELECT TIPOCONTO AS V FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", p}})
                  .toString(),
        "UN");

    // The close applies the counting: the closed lines carry the single bill's prices.
    TChiusuraVendita chiusura(dm(), *numeri, nullptr, nullptr);
    // The order gets its document type, a receipt, before it is registered, as in the other tests
    // that close a bill.
    exec("UPDATE TempVenditat SET TIPODOCUMENTO = 'RI' WHERE PROGRESSIVO = :P", {{"P", p}});
    const TChiusuraVendita::Risultato r = chiusura.RegistraVendita(p, false);
    EXPECT_TRUE(r.registrata);
    EXPECT_DOUBLE_EQ(
        somma("SELECT SUM(QTAORDINATA * PREZZOUNITARIO) AS V FROM Venditad WHERE PROGRESSIVO = :P",
            p),
        20.0);
    // The stored sale holds the counted pieces, 1 + 1 + 1 with the balancing line, and not the 3 +
    // 1 that were ordered.
    EXPECT_DOUBLE_EQ(
        somma("SELECT SUM(QTAORDINATA) AS V FROM Venditad WHERE PROGRESSIVO = :P", p), 3.0);
}

TEST_P(ConteggioTest, SingleBillReachingTheAmountGetsNoBalancingLine)
{
    // One piece of each line already makes the full 20.00, so the line count must stay at 2.
    const int p = apri({{50, 1, 12.0}, {70, 1, 8.0}});
    conteggio->ContoUnico(p);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(),
        2);
    // Left short without the venue's balancing article (the demo venue has one): refused,
    // the order unchanged.
    exec("UPDATE Cliente SET ARTICOLOVINOSPEC = 0 WHERE ID = 1");
    // The same order that needed a 4.00 balance in the test before, now with no article to put it
    // on. The refusal must leave no half-counted lines behind, so the rows are compared before and
    // after.
    const int p2 = apri({{50, 3, 4.0}, {70, 1, 8.0}});
    const QStringList prima = righeOperazione(p2);
    EXPECT_THROW(conteggio->ContoUnico(p2), std::exception);
    EXPECT_EQ(righeOperazione(p2), prima);
}

// The agreed total is divided by the covers and rounded up, and the excess becomes a discount. For
// 100 and 3 covers a head pays 34, the gross amount is 102, the discount 2 and the net 100 again;
// with 4 covers 25 a head fits exactly.
TEST_P(ConteggioTest, PersonalisedBillForCoversAtAnAgreedTotal)
{
    // The standard menu PR01 costs 15.00 (6 + 7 + 1 + 1).
    struct Caso {
        int coperti;
        double importo, procapite, sconto, magg;
    } casi[] = {{4, 100, 25, 0, 0}, {3, 100, 34, 2, 0}};
    for (const Caso &c : casi) {
        const int p = apri({{50, 2, 7.0}, {70, 1, 2.5}});
        exec("UPDATE TempVenditat SET MAGGIORAZIONEPERC = 0 WHERE PROGRESSIVO = :P", {{"P", p}});
        // A message on the old first line: the bill replaces the order's lines, and a message left
        // behind would attach itself to the menu item that takes the same line number.
        exec("INSERT INTO W_Messaggi (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_MESSAGGIO) VALUES (:P, "
             "0, 1, 3)",
            {{"P", p}});
        conteggio->ContoPersonalizzato(p, c.coperti, c.importo);
        const double totale = c.coperti * c.procapite;
        EXPECT_DOUBLE_EQ(
            somma("SELECT IMPORTO AS V FROM TempVenditat WHERE PROGRESSIVO = :P", p), totale);
        EXPECT_DOUBLE_EQ(
            somma("SELECT IMPORTOSCONTATO AS V FROM TempVenditat WHERE PROGRESSIVO = :P", p),
            c.sconto);
        EXPECT_DOUBLE_EQ(
            somma("SELECT IMPORTONETTO AS V FROM TempVenditat WHERE PROGRESSIVO = :P", p),
            c.importo);
        // The menu's four items for the covers, adding up to the header's amount.
        EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM TempVenditad WHERE PROGRESSIVO = :P AND "
                         "QTAORDINATA = :N",
                      {{"P", p}, {"N", c.coperti}})
                      .toInt(),
            4);
        // The menu's own prices would give 4 x 15.00 = 60.00, so the item prices have to be
        // reworked until quantity times price makes 100.00, or 102.00 for 3 covers.
        EXPECT_NEAR(somma("SELECT SUM(QTAORDINATA * PREZZOUNITARIO) AS V FROM TempVenditad WHERE "
                          "PROGRESSIVO = :P",
                        p),
            totale, 1e-9);
        EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM W_Messaggi WHERE PROGRESSIVO = :P", {{"P", p}})
                      .toInt(),
            0);
    }
}

TEST_P(ConteggioTest, CancelRestoresTheOrderAsItWas)
{
    const int p = apriConVarianteEMessaggio();
    const QStringList prima = righeOperazione(p);
    // Each bill type in turn, every step committed, then cancelled.
    for (int tipo = 0; tipo < 3; ++tipo) {
        // Taken again in each round, since Ripristina uses the snapshot up. The same order passes
        // through the three bill types, so a restore that left something behind would also spoil
        // the next round.
        conteggio->Istantanea(p);
        if (tipo == 0) {
            conteggio->ContoPersonalizzato(p, 4, 100);
        } else if (tipo == 1) {
            conteggio->PreparaDiviso(p, 2);
            conteggio->NuovaParteDiviso(p, 1, 2);
            conteggio->CopiaParteDiviso(p, 1, 2);
            // The second part is created but gets no lines, so the cancel also meets a part that
            // is only half made.
            conteggio->NuovaParteDiviso(p, 2, 2);
        } else {
            conteggio->AvviaScalare(p);
            conteggio->NuovaParteScalare(p, 1);
            exec("UPDATE TempVenditad SET QTACONTEGGIATA = 1 WHERE PROGRESSIVO = :P", {{"P", p}});
            conteggio->CopiaParteScalare(p, 1);
        }
        // Makes sure the bill really changed the rows; without this the comparison after the
        // restore could pass with nothing to restore.
        EXPECT_NE(righeOperazione(p), prima) << tipo;
        conteggio->Ripristina();
        EXPECT_FALSE(conteggio->haIstantanea());
        EXPECT_EQ(righeOperazione(p), prima) << tipo;
        // Nothing left for the next start to put back.
        EXPECT_TRUE(TDmConteggio::RipristinaInterrotti(dm()).isEmpty()) << tipo;
    }
}

// A snapshot a program left behind: the next start puts the order back once; a bill that
// ended leaves none, and an order closed since is not brought back.
TEST_P(ConteggioTest, TheNextStartPutsBackOnlyOrdersStillOpen)
{
    const int p = apri({{50, 2, 7.0}, {70, 1, 2.5}});
    const QStringList prima = righeOperazione(p);
    conteggio->Istantanea(p);
    conteggio->ContoPersonalizzato(p, 4, 100);
    // Neither Ripristina nor Scarta has been called, so the snapshot has to survive in the
    // database and not in the object.
    conteggio.reset(); // the program ends without a word
    EXPECT_EQ(TDmConteggio::RipristinaInterrotti(dm()), QList<int> {p});
    EXPECT_EQ(righeOperazione(p), prima);
    EXPECT_TRUE(TDmConteggio::RipristinaInterrotti(dm()).isEmpty());

    // The second order of events: the snapshot is still there, but the order's rows have gone from
    // the four working tables, as after a close elsewhere. Putting them back would reopen a sale
    // already finished.
    TDmConteggio chiuso(dm());
    chiuso.Istantanea(p);
    chiuso.ContoPersonalizzato(p, 4, 100);
    for (const char *t : {"TempVenditat", "TempVenditad", "W_Varianti", "W_Messaggi"})
        exec(QStringLiteral("DELETE FROM %1 WHERE PROGRESSIVO = :P").arg(QLatin1String(t)),
            {{"P", p}});
    EXPECT_TRUE(TDmConteggio::RipristinaInterrotti(dm()).isEmpty());
    EXPECT_TRUE(righeOperazione(p).isEmpty());

    const int q = apri({{50, 1, 7.0}});
    TDmConteggio finito(dm());
    finito.Istantanea(q);
    finito.ContoPersonalizzato(q, 2, 30);
    // Scarta drops the snapshot and keeps the bill as it stands, so the rows noted next must be
    // the same after the restart check.
    finito.Scarta(); // the bill was closed
    const QStringList dopo = righeOperazione(q);
    EXPECT_TRUE(TDmConteggio::RipristinaInterrotti(dm()).isEmpty());
    EXPECT_EQ(righeOperazione(q), dopo);
}

// A personalised bill in a second program killed (SIGKILL) after each of its steps, and at
// moments of its own: at the next start every row of the order is as it was before the
// bill started.
TEST_P(ConteggioTest, KilledInAPersonalisedBillTheOrderComesBackAsItWas)
{
    const int p = apriConVarianteEMessaggio();
    const QStringList prima = righeOperazione(p);
    // The role name must match the one declared at the end, and the arguments follow its order:
    // configuration file, order number, step to stop at.
    auto avvia = [&](TestSupport::HelperProcess &h, int fermo) {
        return h.startRole(QStringLiteral("conto_personalizzato"),
            {engineConfigFile(), QString::number(p), QString::number(fermo)});
    };
    auto riavvio = [&](const std::string &quando) {
        auto dm2 = module(true);
        // The returned list is not checked here, because a kill at a random moment may come before
        // a snapshot exists. What must hold in either case is that the rows are the original ones
        // and that a second call finds nothing to do.
        TDmConteggio::RipristinaInterrotti(*dm2);
        EXPECT_EQ(righeOperazione(p), prima) << quando;
        EXPECT_TRUE(TDmConteggio::RipristinaInterrotti(*dm2).isEmpty()) << quando;
    };
    for (int fermo = 1; fermo <= 4; ++fermo) {
        TestSupport::HelperProcess h;
        ASSERT_TRUE(avvia(h, fermo));
        // Waiting for the line proves that the step is complete before the kill; the helper then
        // blocks on its input and cannot run on.
        ASSERT_EQ(h.waitForLine("FERMO"), "FERMO " + QByteArray::number(fermo));
        // Step 1 only takes the snapshot, so the order is still unchanged there. From step 2 the
        // changes must be visible from this process, which shows they were committed and that the
        // restore has real work to do.
        if (fermo > 1) {
            EXPECT_NE(righeOperazione(p), prima) << "step " << fermo << " committed at once";
        }
        h.kill();
        h.waitForExit();
        riavvio("after step " + std::to_string(fermo));
    }
    // With 0 no step stops the helper, so these delays let the kill fall before, inside or after
    // its work, places the fixed steps cannot reach.
    for (int ms : {0, 5, 15, 40, 100}) {
        TestSupport::HelperProcess h;
        ASSERT_TRUE(avvia(h, 0));
        QThread::msleep(ms);
        h.kill();
        h.waitForExit();
        riavvio("after " + std::to_string(ms) + " ms");
    }
}

// Closes the divided bill's parts from..n (each part's lines added up to its amount)
// and registers the sale.
TEST_P(ConteggioTest, DividedBillEveryCentOnce)
{
    using Righe = QList<std::tuple<int, double, double>>;
    // The first two orders are 3 x 7.00 + 2 x 2.50 + 74.00 = 100.00, divided evenly by 4 but not
    // by 3.
    struct Caso {
        Righe righe;
        int n;
        double totale;
    } casi[] = {{{{50, 3, 7.0}, {70, 2, 2.5}, {60, 1, 74.0}}, 3, 100},
        {{{50, 3, 7.0}, {70, 2, 2.5}, {60, 1, 74.0}}, 4, 100},
        // Small bills, where whole shares would leave the last part nothing or less.
        {{{50, 1, 7.0}, {60, 1, 6.0}}, 6, 13}, {{{75, 1, 1.0}}, 3, 1}, {{{20, 2, 10.0}}, 6, 20}};
    for (const Caso &c : casi) {
        const int n = c.n;
        const int p = apriDiviso(c.righe, n);
        for (int k = 1; k <= n; ++k) {
            const double importo = parteDiviso(p, k, n);
            EXPECT_DOUBLE_EQ(importo, TDmConteggio::QuotaParte(c.totale, n, k)) << n << " " << k;
            EXPECT_GT(importo, 0) << c.totale << " " << n << " " << k;
            EXPECT_NEAR(somma("SELECT SUM(QTAORDINATA * PREZZOUNITARIO) AS V FROM TempVenditad "
                              "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F",
                            p, k),
                importo, 1e-9)
                << n << " " << k;
            exec("UPDATE TempVenditat SET TIPODOCUMENTO = 'RI' WHERE PROGRESSIVO = :P AND "
                 "FRAZIONAMENTO = :F",
                {{"P", p}, {"F", k}});
        }
        // Making the parts draws down the remaining amount kept on part 0; after the last one
        // nothing may be left there.
        EXPECT_NEAR(somma("SELECT IMPORTORIMANENTE AS V FROM TempVenditat WHERE PROGRESSIVO = :P "
                          "AND FRAZIONAMENTO = 0",
                        p),
            0.0, 1e-9);
        TChiusuraVendita chiusura(dm(), *numeri, nullptr, nullptr);
        EXPECT_EQ(chiusura.RegistraVendita(p, false).parti, n);
        // Exactly n headers are stored: the parts are the sale, and part 0 does not become a bill
        // of its own.
        EXPECT_EQ(
            scalar("SELECT COUNT(*) AS V FROM Venditat WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(),
            n);
        EXPECT_NEAR(somma("SELECT SUM(IMPORTO) AS V FROM Venditat WHERE PROGRESSIVO = :P", p),
            c.totale, 1e-9);
        EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM Venditat WHERE PROGRESSIVO = :P AND IMPORTO "
                         "<= 0",
                      {{"P", p}})
                      .toInt(),
            0);
        EXPECT_NEAR(somma("SELECT SUM(QTAORDINATA * PREZZOUNITARIO) AS V FROM Venditad WHERE "
                          "PROGRESSIVO = :P",
                        p),
            c.totale, 1e-9);
    }
    // Less than a cent for each bill: refused, the order left as it was.
    const int p = apri({{75, 1, 0.02}});
    const QStringList prima = righeOperazione(p);
    // Caught by hand because the text shown to the cashier is checked as well. ADD_FAILURE is
    // needed, since a call that did not throw would otherwise pass unnoticed.
    try {
        conteggio->PreparaDiviso(p, 3);
        ADD_FAILURE() << "0,02 in 3 is refused";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(),
            "ATTENZIONE !!!\n\rL'importo del conto è troppo basso per dividerlo in 3 conti");
    }
    EXPECT_EQ(righeOperazione(p), prima);
}

// Every part of a divided bill closed and registered: each printed and stored line a real
// share (quantity 1, a price above 0 to the cent), the lines making up the part, and the
// sales summary counting each article once at its quantity, price and amount.
TEST_P(ConteggioTest, DividedBillLinesAreRealSharesCountedOnce)
{
    using Righe = QList<std::tuple<int, double, double>>;
    struct Caso {
        Righe righe;
        int n;
    } casi[] = {{{{50, 1, 3.5}, {60, 1, 18.0}}, 6}, // Amaro and Tagliata
        {{{50, 1, 13.0}}, 6}, {{{50, 1, 7.0}, {60, 1, 6.0}}, 6}, {{{70, 1, 2.5}}, 4},
        {{{60, 1, 10.0}, {70, 1, 2.5}}, 3}, // Carbonara and water
        {{{75, 1, 1.2}}, 7}, // one coffee
        {{{75, 4, 1.2}, {60, 2, 9.0}}, 3}, {{{50, 3, 7.0}, {70, 2, 2.5}, {60, 1, 74.0}}, 12},
        {{{20, 1, 0.5}, {60, 1, 30.0}, {75, 3, 1.1}}, 5},
        // A gift line: in the first part only, at no price.
        {{{50, 1, 12.0}, {70, 2, 0.0}}, 3}};
    using Chiave = QPair<int, double>;
    // Adds up the sales summary by article and unit price. It also contains the sales closed by
    // the earlier cases, so one reading says little; the test compares a reading before the close
    // with one after it.
    auto venduto = [this] {
        TDmRpRiepilogoVenduto rp(db(), db());
        rp.OpenSoldQuery({});
        rp.LoadSoldItems();
        QMap<Chiave, QPair<double, double>> out;
        for (const SoldItem &i : rp.items()) {
            auto &v = out[{i.ARTICOLO, i.PREZZOUNITARIO}];
            v.first += i.QTAORDINATA;
            v.second += i.PREZZOTOTALE();
        }
        return out;
    };
    for (const Caso &c : casi) {
        const int n = c.n;
        const int p = apriDiviso(c.righe, n);
        QString nome;
        double totale = 0;
        QMap<Chiave, QPair<double, double>> atteso;
        for (const auto &[a, q, u] : c.righe) {
            nome += QStringLiteral("%1x%2 ").arg(q).arg(u);
            totale += q * u;
            // Expected from the order's own lines, not from the shares. An item of 3.50 divided in
            // 6 is stored as several lines of quantity 1 at smaller prices, yet the summary must
            // show one piece at 3.50.
            auto &v = atteso[{a, u}];
            v.first += q;
            v.second += q * u;
        }
        nome += QStringLiteral("in %1").arg(n);
        const std::string caso = nome.toStdString();
        for (int k = 1; k <= n; ++k) {
            const double importo = parteDiviso(p, k, n);
            QSqlQuery q = db().exec(
                QStringLiteral("SELECT ARTICOLO, QTAORDINATA, PREZZOUNITARIO FROM TempVenditad "
                               "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F ORDER BY RIGA"),
                {{"P", p}, {"F", k}});
            double righe = 0;
            int quante = 0;
            while (q.next()) {
                ++quante;
                const double prezzo = q.value(QStringLiteral("PREZZOUNITARIO")).toDouble();
                // The gift is recognised as the last line of the case at price 0, so a case with a
                // gift must put it last and not use its article in another line.
                const bool omaggio = std::get<2>(c.righe.last()) == 0
                    && q.value(QStringLiteral("ARTICOLO")).toInt() == std::get<0>(c.righe.last());
                EXPECT_EQ(q.value(QStringLiteral("QTAORDINATA")).toDouble(), 1.0) << caso;
                if (omaggio) {
                    EXPECT_EQ(k, 1) << caso << ": the gift only in the first part";
                } else {
                    EXPECT_GT(prezzo, 0.0) << caso << " part " << k;
                }
                // Checks for whole cents: the price times 100 must be an integer, apart from the
                // small error of a binary double.
                EXPECT_NEAR(prezzo * 100, std::round(prezzo * 100), 1e-6) << caso;
                righe += prezzo;
            }
            EXPECT_GT(quante, 0) << caso << " part " << k;
            EXPECT_NEAR(righe, importo, 1e-9) << caso << " part " << k;
            exec("UPDATE TempVenditat SET TIPODOCUMENTO = 'RI' WHERE PROGRESSIVO = :P AND "
                 "FRAZIONAMENTO = :F",
                {{"P", p}, {"F", k}});
        }
        // Must be read before the close, or the difference taken below would be empty.
        const auto prima = venduto();
        TChiusuraVendita chiusura(dm(), *numeri, nullptr, nullptr);
        EXPECT_EQ(chiusura.RegistraVendita(p, false).parti, n) << caso;
        EXPECT_NEAR(somma("SELECT SUM(QTAORDINATA * PREZZOUNITARIO) AS V FROM Venditad WHERE "
                          "PROGRESSIVO = :P",
                        p),
            totale, 1e-9)
            << caso;
        EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM Venditad WHERE PROGRESSIVO = :P AND "
                         "PREZZOUNITARIO < 0",
                      {{"P", p}})
                      .toInt(),
            0)
            << caso;
        // What this sale adds to the summary: each article once.
        const auto dopo = venduto();
        QMap<Chiave, QPair<double, double>> aggiunto;
        for (auto it = dopo.cbegin(); it != dopo.cend(); ++it) {
            // An article and price not sold before has no entry, and value() then gives zeros, so
            // the whole quantity counts as added.
            const auto v = prima.value(it.key());
            const double qta = it.value().first - v.first;
            const double imp = it.value().second - v.second;
            // Entries this sale did not touch are left out, so the keys can be compared directly.
            // Quantity and amount are tested separately because a gift adds 2 pieces and an amount
            // of 0.
            if (std::abs(qta) > 1e-9 || std::abs(imp) > 1e-9)
                aggiunto[it.key()] = {qta, imp};
        }
        // Fatal, because the loop below reads with operator[], which would quietly insert a
        // missing key. The price is part of the key and is compared exactly, so the summary must
        // give back the order's price and not a recomputed one.
        ASSERT_EQ(aggiunto.keys(), atteso.keys()) << caso;
        for (auto it = atteso.cbegin(); it != atteso.cend(); ++it) {
            EXPECT_NEAR(aggiunto[it.key()].first, it.value().first, 1e-9)
                << caso << " article " << it.key().first;
            EXPECT_NEAR(aggiunto[it.key()].second, it.value().second, 1e-9)
                << caso << " article " << it.key().first;
        }
    }
}

TEST_P(ConteggioTest, DividedBillParkedEndedAndResumed)
{
    const int p = apri({{50, 1, 60.0}, {70, 1, 40.0}});
    exec("UPDATE TempVenditat SET MAGGIORAZIONEPERC = 0 WHERE PROGRESSIVO = :P", {{"P", p}});
    conteggio->Istantanea(p);
    conteggio->PreparaDiviso(p, 3);
    conteggio->NuovaParteDiviso(p, 1, 3);
    conteggio->CopiaParteDiviso(p, 1, 3);
    // Parking keeps part 1 and gives up the way back: with the snapshot gone, a restart does not
    // undo the division.
    conteggio->Scarta(); // parked
    conteggio.reset();

    // The program ended: new modules over the same data resume at the next part.
    auto dm2 = module(true);
    TDmConteggio ripreso(*dm2);
    // The last part made and the number of parts, stored on part 0, are what a new program needs
    // to go on: 1 of 3 is done, so it continues with part 2.
    EXPECT_EQ(ripreso.UltimaParte(p), 1);
    EXPECT_EQ(scalar("SELECT NUMEROCONTI AS V FROM TempVenditat WHERE PROGRESSIVO = :P AND "
                     "FRAZIONAMENTO = 0",
                  {{"P", p}})
                  .toInt(),
        3);
    for (int k = 2; k <= 3; ++k) {
        ripreso.NuovaParteDiviso(p, k, 3);
        ripreso.CopiaParteDiviso(p, k, 3);
    }
    // Without a condition on the part, this marks the order and its three parts in one go.
    exec("UPDATE TempVenditat SET TIPODOCUMENTO = 'RI' WHERE PROGRESSIVO = :P", {{"P", p}});
    TChiusuraVendita chiusura(*dm2, *numeri, nullptr, nullptr);
    EXPECT_TRUE(chiusura.RegistraVendita(p, false).registrata);
    EXPECT_NEAR(somma("SELECT SUM(QTAORDINATA * PREZZOUNITARIO) AS V FROM Venditad WHERE "
                      "PROGRESSIVO = :P",
                    p),
        100.0, 1e-9);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM Venditat WHERE PROGRESSIVO = :P AND "
                     "FRAZIONAMENTO = 3",
                  {{"P", p}})
                  .toInt(),
        1);
}

// The order is worth 3 x 4.00 + 2 x 5.00 = 22.00. Part 1 takes one piece for 4.00 and leaves
// 18.00; part 2 takes the other two pieces at 4.00 and both at 5.00, which is that 18.00.
TEST_P(ConteggioTest, StepByStepPartsUntilNothingRemains)
{
    const int p = apri({{50, 3, 4.0}, {70, 2, 5.0}});
    exec("UPDATE TempVenditat SET MAGGIORAZIONEPERC = 0 WHERE PROGRESSIVO = :P", {{"P", p}});
    exec("INSERT INTO W_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE, PREZZO) VALUES "
         "(:P, 0, 1, 1, 0)",
        {{"P", p}});
    conteggio->AvviaScalare(p);
    conteggio->NuovaParteScalare(p, 1);
    // Part 1: one of the first line.
    exec("UPDATE TempVenditad SET QTACONTEGGIATA = 1 WHERE PROGRESSIVO = :P AND RIGA = 1",
        {{"P", p}});
    // The count is entered on the order's lines; this call carries it into the part's amount and
    // the order's remaining amount, before any line is copied.
    conteggio->RicalcolaScalare(p, 1);
    EXPECT_DOUBLE_EQ(somma("SELECT IMPORTO AS V FROM TempVenditat WHERE PROGRESSIVO = :P AND "
                           "FRAZIONAMENTO = :F",
                         p, 1),
        4.0);
    EXPECT_DOUBLE_EQ(somma("SELECT IMPORTORIMANENTE AS V FROM TempVenditat WHERE PROGRESSIVO = :P "
                           "AND FRAZIONAMENTO = 0",
                         p),
        18.0);
    EXPECT_TRUE(conteggio->RestaDaContare(p));
    // Copying turns the count into consumed quantity on part 0, so the next part starts from what
    // is left.
    conteggio->CopiaParteScalare(p, 1);
    EXPECT_DOUBLE_EQ(somma("SELECT QTACONSUMATA AS V FROM TempVenditad WHERE PROGRESSIVO = :P AND "
                           "FRAZIONAMENTO = 0 AND RIGA = 1",
                         p),
        1.0);
    // The variant went with the line into the part.
    EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM W_Varianti WHERE PROGRESSIVO = :P AND "
                     "FRAZIONAMENTO = 1",
                  {{"P", p}})
                  .toInt(),
        1);

    // "Il prossimo è l'ultimo": part 2 counts everything left.
    conteggio->NuovaParteScalare(p, 2);
    conteggio->ContaRimanente(p);
    conteggio->RicalcolaScalare(p, 2);
    // Asked before the copy, so pieces counted for the open part already weigh as taken; waiting
    // for the copy would offer one part too many.
    EXPECT_FALSE(conteggio->RestaDaContare(p));
    EXPECT_DOUBLE_EQ(somma("SELECT IMPORTO AS V FROM TempVenditat WHERE PROGRESSIVO = :P AND "
                           "FRAZIONAMENTO = :F",
                         p, 2),
        18.0);
    conteggio->CopiaParteScalare(p, 2);
    EXPECT_EQ(conteggio->UltimaParte(p), 2);
    exec("UPDATE TempVenditat SET TIPODOCUMENTO = 'RI' WHERE PROGRESSIVO = :P", {{"P", p}});
    TChiusuraVendita chiusura(dm(), *numeri, nullptr, nullptr);
    EXPECT_EQ(chiusura.RegistraVendita(p, false).parti, 2);
    EXPECT_DOUBLE_EQ(
        somma("SELECT SUM(QTAORDINATA * PREZZOUNITARIO) AS V FROM Venditad WHERE PROGRESSIVO = :P",
            p),
        22.0);

    // An empty part left open is removed.
    const int p2 = apri({{50, 1, 4.0}});
    conteggio->AvviaScalare(p2);
    conteggio->NuovaParteScalare(p2, 1);
    // The part has a header but no lines, as nothing was counted or copied. Once it is removed,
    // the last part is 0, which means the order has no parts.
    EXPECT_FALSE(conteggio->ParteConRighe(p2, 1));
    conteggio->EliminaParte(p2, 1);
    EXPECT_EQ(conteggio->UltimaParte(p2), 0);
}

TEST_P(ConteggioTest, ReversalCheckOnTheOrderPart)
{
    // A message marked this way is ignored when a reversal is compared with its sale: in the
    // second case the reversal carries messages 1 and 2, the sale only 1, and they still match.
    exec("UPDATE T_messaggi SET FL_CANCELLA = 'S' WHERE ID = 2");
    // The order part's lines, numbered from 1, each with its variants and messages.
    struct Riga {
        int articolo;
        const char *descr;
        double qta;
        double prezzo;
        std::vector<int> varianti;
        std::vector<int> messaggi;
    };
    struct Caso {
        const char *nome;
        std::vector<Riga> righe;
        const char *avviso;
        int riga;
    } casi[] = {
        {"no reversal", {{50, "Pizza", 2, 7, {}, {}}, {70, "Acqua", 1, 2.5, {}, {}}}, "", 0},
        {"reversal in order, an extra message no longer in use",
            {{50, "Pizza", 2, 7, {}, {1}}, {50, "Pizza", -2, 7, {}, {1, 2}}}, "", 0},
        {"article never sold", {{50, "Pizza", 1, 7, {}, {}}, {70, "Acqua", -1, 2.5, {}, {}}},
            "Attenzione!!! l'articolo \"Acqua\" è stato stornato \rma non è presente nella comanda",
            2},
        {"more reversed than sold", {{50, "Pizza", 1, 7, {}, {}}, {50, "Pizza", -2, 7, {}, {}}},
            "Attenzione!!! l'articolo \"Pizza\"\rè stato stornato per qta: 2\rma è stato venduto "
            "per qta: 1",
            2},
        {"variants and price differ", {{50, "Pizza", 2, 7, {1}, {}}, {50, "Pizza", -1, 6, {}, {}}},
            "Attenzione!!! l'articolo \"Pizza\" è stato stornato\rma differisce da quello venduto "
            "per le varianti, il prezzo",
            2},
        {"all three differ, only the first mismatch",
            {{50, "Pizza", 2, 7, {}, {3}}, {50, "Pizza", -1, 8, {1}, {}},
                {70, "Acqua", -1, 2.5, {}, {}}},
            "Attenzione!!! l'articolo \"Pizza\" è stato stornato\rma differisce da quello venduto "
            "per le varianti, i messaggi, il prezzo",
            2},
    };
    for (const Caso &c : casi) {
        const int p = nuovoNumero();
        // Opened without lines, because the cases need their own descriptions and negative
        // quantities, which are inserted below.
        ordine(p, 3, {});
        int r = 0;
        for (const Riga &l : c.righe) {
            // The line number is raised while the parameters are built, so the variants and
            // messages that follow use the same r and belong to this line.
            exec("INSERT INTO TempVenditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, "
                 "DESCRIZIONE, QTAORDINATA, PREZZOUNITARIO) VALUES (:P, 0, :R, :A, :D, :Q, :U)",
                {{"P", p}, {"R", ++r}, {"A", l.articolo}, {"D", l.descr}, {"Q", l.qta},
                    {"U", l.prezzo}});
            for (const int v : l.varianti)
                exec("INSERT INTO W_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE) "
                     "VALUES (:P, 0, :R, :V)",
                    {{"P", p}, {"R", r}, {"V", v}});
            for (const int m : l.messaggi)
                exec("INSERT INTO W_Messaggi (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_MESSAGGIO) "
                     "VALUES (:P, 0, :R, :M)",
                    {{"P", p}, {"R", r}, {"M", m}});
        }
        const ControlloStorni::Esito e
            = ControlloStorni::ControllaStorni(dm().ContoPers(), {}, p, 0);
        EXPECT_EQ(e.avviso, QString::fromUtf8(c.avviso)) << c.nome;
        EXPECT_EQ(e.riga, c.riga) << c.nome;
    }
}

// The TEST_P cases need this to get their parameters and run; the plain TEST cases further up do
// not depend on it.
POS_INSTANTIATE_ON_ENGINES(ConteggioTest);

// The program of the test above, a back office in a personalised bill.
//   INI PROGRESSIVO FERMO   takes the snapshot, makes the bill for 4 covers at 100,
//                           corrects a line of the menu, makes it again for 2 covers at
//                           60; after step FERMO (1..4) it prints "FERMO <step>" and waits
//                           for a line on stdin; FERMO 0 runs through to "FINE", the bill
//                           left open.
POS_HELPER_ROLE(conto_personalizzato)
{
    return TestSupport::runGuarded([&] {
        // The configuration has to be in the session before the Database built on that session is
        // opened, so that the helper works on the same data as the test that started it.
        TestSupport::session().setConfigFileName(arguments.value(0));
        const int p = arguments.value(1).toInt();
        const int fermo = arguments.value(2).toInt();
        Database db {TestSupport::session()};
        db.open(QStringLiteral("CUVOMATEURO"));
        TDmVendita dm(&db, TDmVendita::Settings {});
        TDmConteggio conteggio(dm);
        auto passo = [fermo](int n) {
            // Steps are numbered from 1, so a FERMO of 0 matches none of them and the helper never
            // waits.
            if (n != fermo)
                return;
            TestSupport::say("FERMO " + QByteArray::number(n));
            std::string riga;
            std::getline(std::cin, riga);
        };
        conteggio.Istantanea(p);
        passo(1);
        conteggio.ContoPersonalizzato(p, 4, 100);
        passo(2);
        dm.ContoPers().exec(QStringLiteral("UPDATE TempVenditad SET QTAORDINATA = 5 WHERE "
                                           "PROGRESSIVO = :P AND RIGA = 1"),
            {{QStringLiteral("P"), p}});
        passo(3);
        // Made over a bill already changed and hand-corrected, with no new snapshot in between: a
        // restore must go back to the order before step 1, not to the bill for 4 covers.
        conteggio.ContoPersonalizzato(p, 2, 60);
        passo(4);
        TestSupport::say("FINE");
        return 0;
    });
}

} // namespace
