/*
 * Checks the test-bill totals, the two summaries and the emptying against sums worked out by hand.
 * The conditions' texts are tested without a database, the Sondeo cases on the fixture's records,
 * and DemoVenue on a copy of the demo databases. Printed figures are read back from PDF files as
 * text, while previews are caught by a recorder. The database cases run once for each engine they
 * are instantiated on.
 */
#include "Database.h"
#include "DbError.h"
#include "DemoVenueCopy.h"
#include "ReportDevicesRecorder.h"
#include "Session.h"
#include "SondeoFixture.h"
#include "TDmRpRiepilogoVenduto.h"
#include "TDmSondeo.h"
#include "TRpRiepIncassiSondeo.h"
#include "TRpRiepilogoVenduto.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace sondeo;

namespace {

using Sondeo = SondeoFixture;

// Compares the text exactly, spaces and letter case included. Two values are bound for the period
// and one more for each cash desk or operator chosen, so the pair 1 and -4 binds three.
TEST(SondeoConditions, TextsAndBoundValues)
{
    const QDateTime a(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime b(QDate(2026, 3, 2), QTime(23, 59, 59));
    const struct {
        int cassa, operatore;
        const char *prove, *normali;
        int params;
    } cases[] = {
        {0, 0, " DATAINSERIMENTO >= :INIZIO and DATAINSERIMENTO <= :FINE",
            " DATAEMISSIONEDOC >= :INIZIO and DATAEMISSIONEDOC <= :FINE", 2},
        {2, 0, " DATAINSERIMENTO >= :INIZIO and DATAINSERIMENTO <= :FINE and CASSA = :CASSA",
            " DATAEMISSIONEDOC >= :INIZIO and DATAEMISSIONEDOC <= :FINE and CASSA = :CASSA", 3},
        {0, 3,
            " DATAINSERIMENTO >= :INIZIO and DATAINSERIMENTO <= :FINE AND OPERATORE = :OPERATORE",
            " DATAEMISSIONEDOC >= :INIZIO and DATAEMISSIONEDOC <= :FINE AND OPERATORE = :OPERATORE",
            3},
        // A negative operator selects every operator.
        {1, -4, " DATAINSERIMENTO >= :INIZIO and DATAINSERIMENTO <= :FINE and CASSA = :CASSA",
            " DATAEMISSIONEDOC >= :INIZIO and DATAEMISSIONEDOC <= :FINE and CASSA = :CASSA", 3},
    };
    for (const auto &c : cases) {
        const CondizioneVendite t = TDmRiepilogo::TestBillCondition(a, b, c.cassa, c.operatore);
        const CondizioneVendite n = TDmRiepilogo::NormalBillCondition(a, b, c.cassa, c.operatore);
        EXPECT_EQ(t.where, QString::fromLatin1(c.prove));
        EXPECT_EQ(n.where, QString::fromLatin1(c.normali));
        EXPECT_EQ(t.params.size(), c.params);
        EXPECT_EQ(t.params.value("FINE").toDateTime(), b);
        // With cash desk 0 there is no CASSA value to look for.
        if (c.cassa) {
            EXPECT_EQ(n.params.value("CASSA").toInt(), c.cassa);
        }
    }
}

TEST_P(Sondeo, TotalsOfTestBillsAndNormalBills)
{
    TDmRiepilogo r(*mat, *prova);
    // Bills of 24 and 10, at 13:00 and 14:00.
    const TotaliConti t
        = r.OpenTestBillTotals(TDmRiepilogo::TestBillCondition(inizio(), fine(), 0, 0));
    EXPECT_DOUBLE_EQ(t.importo, 34); // the bill a minute after the end is left out
    EXPECT_EQ(t.numero, 2);
    // Normal bills by their document date: the day after their entry.
    const TotaliConti n
        = r.OpenNormalBillTotals(TDmRiepilogo::NormalBillCondition(inizio(), fine(), 0, -1));
    // A receipt of 30 and one of 15, both entered on 30 March. Operator -1 leaves the operator
    // out, as 0 does.
    EXPECT_DOUBLE_EQ(n.importo, 45);
    EXPECT_EQ(n.numero, 2);
    const TotaliConti c
        = r.OpenTestBillTotals(TDmRiepilogo::TestBillCondition(inizio(), fine(), 2, 0));
    EXPECT_DOUBLE_EQ(c.importo, 10);
    EXPECT_EQ(c.numero, 1);
    // One day on there are no entries, though the same two test bills carry that day as their
    // document date: selecting by it would give 34 and not 0.
    const TotaliConti o = r.OpenTestBillTotals(
        TDmRiepilogo::TestBillCondition(inizio().addDays(1), fine().addDays(1), 0, 0));
    EXPECT_DOUBLE_EQ(o.importo, 0);
    EXPECT_EQ(o.numero, 0);
}

// Cash desk, room and operator keep the structure's defaults, which the tests below count on to
// select everything.
TDatiStampaRiepIncassi dati(const QDateTime &a, const QDateTime &b)
{
    TDatiStampaRiepIncassi d;
    d.inizio = a;
    d.fine = b;
    return d;
}

// Calculates the same day first without and then with the normal sales, then narrows it by one
// choice at a time.
TEST_P(Sondeo, TakingsOfTestBillsWithAndWithoutNormalSales)
{
    const RiepilogoSondeo s = CalcolaRiepilogoSondeo(*mat, *prova, dati(inizio(), fine()), false);
    EXPECT_EQ(s.r.SONDEONR, 2);
    EXPECT_DOUBLE_EQ(s.r.SONDEOIMP, 34);
    EXPECT_DOUBLE_EQ(s.VENDITELORDE(), 34);
    EXPECT_EQ(s.NR_VENDITE(), 2);
    EXPECT_DOUBLE_EQ(s.r.BADGE, 4);
    // 34 less the 4 paid by badge. The net takings below do not take the badge off, so they stay
    // at 34.
    EXPECT_DOUBLE_EQ(s.VENDITENETTE(), 30);
    EXPECT_DOUBLE_EQ(s.INCASSONETTO(), 34); // test bills count in H, with no net line
    // The quantity of the cover line on the first bill; the second has none.
    EXPECT_DOUBLE_EQ(s.r.TOTALECOPERTI, 2);
    // Both invoices of the day, whatever their cash desk, with their cents.
    EXPECT_EQ(s.r.NR_FATTUREVERSCONT, 2);
    EXPECT_NEAR(s.r.FATTUREVERSCONT, 30.75, 1e-9);
    // 30,75 of invoices and 30 of net sales.
    EXPECT_NEAR(s.TOTVENDITENETTE(), 60.75, 1e-9);

    const RiepilogoSondeo t = CalcolaRiepilogoSondeo(*mat, *prova, dati(inizio(), fine()), true);
    EXPECT_EQ(t.r.SONDEONR, 2);
    // The normal sale of type SC is counted among the fiscal receipts, the RI one among the
    // receipts.
    EXPECT_EQ(t.r.SCONTRININR, 1);
    EXPECT_EQ(t.r.RICEVUTENR, 1);
    EXPECT_DOUBLE_EQ(t.VENDITELORDE(), 34 + 45);
    EXPECT_EQ(t.NR_VENDITE(), 4);
    EXPECT_DOUBLE_EQ(t.INCASSONETTO(), 34 + 45);
    EXPECT_EQ(t.r.NR_FATTUREVERSCONT, 2); // counted once
    EXPECT_NEAR(t.r.FATTUREVERSCONT, 30.75, 1e-9);

    // One cash desk, one room, one operator: the invoices stay those of every cash desk.
    TDatiStampaRiepIncassi d = dati(inizio(), fine());
    d.cassa = 2;
    EXPECT_DOUBLE_EQ(CalcolaRiepilogoSondeo(*mat, *prova, d, false).r.SONDEOIMP, 10);
    EXPECT_EQ(CalcolaRiepilogoSondeo(*mat, *prova, d, false).r.NR_FATTUREVERSCONT, 2);
    // Each choice is put back to 0 before the next, so that every figure depends on one filter.
    d.cassa = 0;
    d.sala = 1;
    // The room is reached through the bill's table: table 1 is in room 1 and has a test bill of 24
    // and a normal one of 30.
    EXPECT_DOUBLE_EQ(CalcolaRiepilogoSondeo(*mat, *prova, d, true).VENDITELORDE(), 24 + 30);
    d.sala = 0;
    d.operatore = 2;
    EXPECT_DOUBLE_EQ(CalcolaRiepilogoSondeo(*mat, *prova, d, false).r.SONDEOIMP, 10);
    d.operatore = -1;
    EXPECT_DOUBLE_EQ(CalcolaRiepilogoSondeo(*mat, *prova, d, false).r.SONDEOIMP, 34);
}

// Sends the same summary to the preview, to see what the devices receive, and to a PDF, to see
// what is printed.
TEST_P(Sondeo, TakingsReportTextAndPdf)
{
    TDatiStampaRiepIncassi d = dati(inizio(), fine());
    d.cassa = 1;
    ReportDevicesRecorder rec;
    PrintTakingsSummary(*mat, *prova, d, false, ReportDestination::preview(), rec);
    ASSERT_EQ(rec.sent.size(), 1);
    EXPECT_TRUE(rec.sent[0].preview);
    EXPECT_EQ(rec.sent[0].document.pageCount(), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("incassi.pdf");
    PrintTakingsSummary(*mat, *prova, d, false, ReportDestination::pdf(pdf), rec);
    const QString text = TestSupport::pdfToText(pdf);
    for (const char *s : {"Riepilogo incassi", "Periodo dal :", "31/03/2026 08:00:00",
             "Cassa:", "Cassa sala", "Totale €", "Conti prova", "Fatture versamenti contanti (B)",
             "Incasso Netto (H = G+D+A-F)", "Coperti totali", "Pagina: 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Cash desk 1 leaves only the bill of 24, while the invoices on the next check still number
    // two. The pattern allows any run of blanks, since the gap between columns depends on the text
    // extraction.
    EXPECT_TRUE(text.contains(QRegularExpression("Conti prova\\s+1\\s+24,00")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("contanti \\(B\\)\\s+2\\s+30,75")))
        << text.toStdString();
}

// Prints the articles sold, then builds the document again with a waiter and a room, and last
// tries an empty period.
TEST_P(Sondeo, SalesSummaryOfTestBills)
{
    TDmRpRiepilogoVenduto data(*prova, *mat, SoldFlavour::TestBills);
    TDatiStampaRiepilogoVenduto d;
    d.DataInizio = inizio();
    d.DataFine = fine();
    // Without this the accrued percentage and amount checked below would not be asked for.
    d.PercMaturato = true;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("venduto.pdf");
    ReportDevicesRecorder rec;
    ASSERT_TRUE(PrintSalesSummary(data, d, {}, ReportDestination::pdf(pdf), rec));
    const QString text = TestSupport::pdfToText(pdf);
    for (const char *s : {"Stampa riepilogativa venduto", "Spaghetti alla carbonara", "Primi",
             "Coperto", "Perc. su Totale:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Three portions at 10 and a variant of 1,50 on two: 33,00; 3,00 accrued at 10 %.
    EXPECT_TRUE(text.contains(QRegularExpression("Spaghetti alla carbonara\\s+3\\s+33,00")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("33,00\\s+10\\s+3,00"))) << text.toStdString();
    // The shares are of the whole, variants included (37,00): 33 / 37 and 4 / 37, so
    // together they make 100.
    EXPECT_TRUE(text.contains(QRegularExpression("89,19 %"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("10,81 %"))) << text.toStdString();

    // A chosen waiter and room are printed after their captions.
    d.Cameriere = 1;
    d.NomeCameriere = QStringLiteral("Mario Rossi");
    d.Sala = 1;
    d.NomeSala = QStringLiteral("Sala interna");
    // Execute gives the document itself, so the heading can be read from its lines without a PDF.
    const ReportDocument chosen = TRpRiepilogoVenduto::Execute(data, d, {});
    ASSERT_GT(chosen.pageCount(), 0);
    const QString heading = chosen.pageLines(0).join(QLatin1Char('\n'));
    EXPECT_TRUE(heading.contains(QStringLiteral("SALA Sala interna CAMERIERE Mario Rossi")))
        << heading.toStdString();
    // Cleared so that the empty result below comes from the period alone.
    d.Cameriere = 0;
    d.Sala = 0;

    // A period without test bills prints nothing.
    d.DataInizio = inizio().addDays(5);
    d.DataFine = fine().addDays(5);
    EXPECT_FALSE(PrintSalesSummary(data, d, {}, ReportDestination::preview(), rec));
    // The recorder does not list the PDF printed earlier, so an empty list means that no preview
    // was sent.
    EXPECT_TRUE(rec.sent.isEmpty());
}

// The fixture starts with three test bills, four lines and one variant; the two sales in the other
// database must survive.
TEST_P(Sondeo, EmptyingRemovesEveryTestBillAndNothingElse)
{
    TDmSondeo dm(*mat, *prova);
    EXPECT_EQ(dm.OperatorName(2), "Giulia Bianchi");
    EXPECT_EQ(dm.RoomName(2), "Veranda");
    // An unknown code gives an empty name and no error.
    EXPECT_EQ(dm.RoomName(9), "");
    dm.EmptyTestBills();
    EXPECT_EQ(rows(*prova, "Venditat"), 0);
    EXPECT_EQ(rows(*prova, "Venditad"), 0);
    EXPECT_EQ(rows(*prova, "M_Varianti"), 0);
    EXPECT_EQ(rows(*mat, "Venditat"), 2); // the normal sales stay
}

// The bills and lines deleted before the failure must come back, which needs one transaction
// around all the deletions.
TEST_P(Sondeo, EmptyingThatFailsLeavesEveryTestBill)
{
    TDmSondeo dm(*mat, *prova);
    // The variants' table gone: its deletion, the last, fails.
    prova->exec("DROP TABLE M_Varianti");
    EXPECT_THROW(dm.EmptyTestBills(), DbError);
    // The transaction must be closed as well, or the counts below would be read from inside it.
    EXPECT_FALSE(prova->inTransaction());
    EXPECT_EQ(rows(*prova, "Venditat"), 3);
    EXPECT_EQ(rows(*prova, "Venditad"), 4);
}

// A parameterized test does not run without an instantiation; this one supplies the engine that
// GetParam returns.
POS_INSTANTIATE_ON_ENGINES(Sondeo);

// The demo venue keeps the test bills of the day it was made.
class DemoVenue : public ::testing::TestWithParam<DriverKind> { };

// Takes the day from the data and not from the clock, then checks the totals and both printed
// summaries.
TEST_P(DemoVenue, ShowsAndPrintsTheDaysTestBills)
{
    POS_SKIP_WITHOUT_ENGINE(GetParam());
    QTemporaryDir dir;
    TestSupport::DemoVenueCopy venue(dir.filePath("venue"), GetParam());
    // The session is shared by the tests, so it is pointed at the copy here and set back at the
    // end. The inner block closes both databases before that.
    TestSupport::session().setConfigFileName(venue.engineConfigFile());
    {
        Database mat(TestSupport::session()), prova(TestSupport::session());
        mat.open(QStringLiteral("CUVOMATEURO"));
        prova.open(QStringLiteral("CUVOPROVAEURO"));
        // The day the venue was made, which the run may have left since.
        QSqlQuery first
            = prova.exec(QStringLiteral("SELECT MIN(DATAINSERIMENTO) AS N FROM Venditat"));
        ASSERT_TRUE(first.next());
        const QDate made = first.value(QStringLiteral("N")).toDateTime().date();
        // MIN over an empty table still returns a row, holding null, so the date has to be checked
        // too.
        ASSERT_TRUE(made.isValid());
        const QDateTime a(made, QTime(0, 0));
        const QDateTime b(made, QTime(23, 59, 59));
        TDmRiepilogo r(mat, prova);
        const TotaliConti t = r.OpenTestBillTotals(TDmRiepilogo::TestBillCondition(a, b, 0, 0));
        EXPECT_EQ(t.numero, 3);
        // Adds up to 103,40, the amount looked for in the PDF below.
        EXPECT_NEAR(t.importo, 34.5 + 63 + 5.9, 1e-9);

        const QString incassi = dir.filePath("incassi.pdf");
        ReportDevicesRecorder rec;
        // The normal sales are included this time, yet the test bills' own line must still show
        // three bills and their sum alone.
        PrintTakingsSummary(mat, prova, dati(a, b), true, ReportDestination::pdf(incassi), rec);
        const QString text = TestSupport::pdfToText(incassi);
        EXPECT_TRUE(text.contains(QRegularExpression("Conti prova\\s+3\\s+103,40")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression("Coperti totali\\s+6"))) << text.toStdString();

        TDmRpRiepilogoVenduto data(prova, mat, SoldFlavour::TestBills);
        TDatiStampaRiepilogoVenduto d;
        d.DataInizio = a;
        d.DataFine = b;
        // Only the room is narrowed; the period stays the whole day.
        d.Sala = 2;
        d.NomeSala = QStringLiteral("Veranda");
        const QString venduto = dir.filePath("venduto.pdf");
        ASSERT_TRUE(PrintSalesSummary(data, d, {}, ReportDestination::pdf(venduto), rec));
        const QString v = TestSupport::pdfToText(venduto);
        // The veranda's bill: the margherita with its variant, not the inside table's dishes.
        EXPECT_TRUE(v.contains(QRegularExpression("Pizza margherita\\s+2\\s+18,00")))
            << v.toStdString();
        EXPECT_FALSE(v.contains("Tagliata di manzo")) << v.toStdString();
    }
    TestSupport::session().setConfigFileName(QString());
}

POS_INSTANTIATE_ON_ENGINES(DemoVenue);

} // namespace
