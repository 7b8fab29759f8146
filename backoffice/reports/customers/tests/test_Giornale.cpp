/*
 * Checks the customer journal at two levels: the movements and balances that TDmGiornale loads,
 * and the text of the document that TRpGiornale lays out from them. The amounts come from the
 * shared venue, so a change to its documents or payments changes the figures expected here.
 */
#include "Database.h"
#include "GiornaleFixture.h"
#include "ReportTestKit.h"
#include "TRpGiornale.h"

#include <gtest/gtest.h>

namespace {

const QDate From(2026, 3, 1);
const QDate To(2026, 3, 31);

using GiornaleTest = JournalVenueTest;

TEST_P(GiornaleTest, RunningBalanceFromTheFiguresBroughtForward)
{
    TDmGiornale m(f->db());
    m.Apri(From, To);
    // Brought forward: the affiliated customer's document too; the discount lowers the debit.
    EXPECT_DOUBLE_EQ(m.dareIniziale(), 45);
    // The debit above is 30 + 20 - 5 = 45; only the 10 in cash is credit, and the balance is
    // credit less debit.
    EXPECT_DOUBLE_EQ(m.avereIniziale(), 10);
    EXPECT_DOUBLE_EQ(m.saldoIniziale(), -35);
    QStringList rows;
    for (const GiornaleMovimento &r : m.rows())
        rows << QStringLiteral("%1 %2 %3").arg(r.TIPO.trimmed()).arg(r.NR_OPERAZIONE).arg(r.SALDO);
    // From -35: less 40 is -75, plus 50 is -25, the 20 in tickets changes nothing, less 25 is -50.
    // The sale of 1000 at midnight on 1 April would show here if the end bound let it in.
    EXPECT_EQ(rows, QStringList({"RI 12 -75", "P 0 -25", "P 0 -25", "FA 9 -50"}))
        << "no affiliated movement of the period; tickets do not move the balance; the last day "
           "to its end";
}

TEST_P(GiornaleTest, JournalLinesAndTotals)
{
    TDmGiornale m(f->db());
    TRpGiornale::Options o;
    o.companyName = "Trattoria da Mario";
    o.printedAt = QDateTime(QDate(2026, 4, 2), QTime(9, 0));
    // No Apri call comes first: the report loads the period itself.
    const ReportDocument doc = TRpGiornale::Execute(m, From, To, o);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString all = doc.pageLines(0).join('\n');
    ReportTestKit::expectContains(all,
        {"Periodo dal : 01/03/2026 al 31/03/2026", "Tipo Nr.op. Dare Avere Saldo Data Cliente",
            "Saldo precedente al 01/03/2026 45,00 10,00 -35,00",
            "RI 12 40,00 0,00 -75,00 02/03/2026 10:00:00 7 Rossi Srl",
            "P 0,00 50,00 -25,00 05/03/2026 00:00:00 7 Rossi Srl",
            "Totali/saldo 110,00 60,00 -50,00"});
    // Customer 8 counts in the 45,00 brought forward, but its name must not be printed.
    EXPECT_FALSE(all.contains("Convenzionata")) << all.toStdString();

    const QString text = ReportTestKit::pdfTextOf(doc);
    ReportTestKit::expectContains(text, {"Giornale clienti", "Totali/saldo"});
}

TEST_P(GiornaleTest, LongJournalKeepsOneBalanceAcrossPages)
{
    // Ninety sales of 1,00 raise the debit from 110 to 200, and 60 - 200 gives the -140,00
    // expected on the last page.
    for (int i = 0; i < 90; ++i)
        f->sale(100 + i, QDateTime(QDate(2026, 3, 20), QTime(8, 0).addSecs(i * 60)),
            {{"CLIENTEBADGE", 7}, {"IMPBADGE", 1.0}, {"TIPODOCUMENTO", "SC"}});
    TDmGiornale m(f->db());
    const ReportDocument doc = TRpGiornale::Execute(m, From, To, {});
    ASSERT_GE(doc.pageCount(), 2);
    const QString last = doc.pageLines(doc.pageCount() - 1).join('\n');
    EXPECT_TRUE(last.contains("Totali/saldo 200,00 60,00 -140,00")) << last.toStdString();
    EXPECT_FALSE(last.contains("Saldo precedente")) << "only on the first page";
}

POS_INSTANTIATE_ON_ENGINES(GiornaleTest);

} // namespace
