/*
 * Checks the cash-out listing, from the codes selected by the data module to the printed lines,
 * totals and page breaks. The fixture inserts four movements around one day, and its default
 * period starts at 00:01, so the midnight movement counts only in tests that move the start back.
 * Tests adjust the shared selection and either list the codes or run the whole report.
 */
#include "Database.h"
#include "DbError.h"
#include "ListingTestKit.h"
#include "ReportTestKit.h"
#include "SalesFixture.h"
#include "TRpUscite.h"

#include <gtest/gtest.h>

namespace {

const QDate Day(2026, 3, 10);

QDateTime at(int h, int m)
{
    return QDateTime(Day, QTime(h, m));
}

// A cash-out at midnight, a difference without operator, a cash-out of a till that is
// not in the table and one of the next day.
class UsciteTest : public ItalianSalesFixtureTest {
protected:
    void fill() override
    {
        f->insert("TAB_CASS", {{"ID", 1}, {"DESCRIZIONE", "Cassa bar"}});
        f->insert("T_operatore", {{"ID", 2}, {"DESCRIZIONE", "Mario"}});
        row(1, "U", at(0, 0), 1, 2, 25.5);
        row(2, "D", at(12, 0), 1, 0, -3);
        row(3, "U", at(18, 30), 2, 2, 1000);
        // Midnight of the next day is past the 23:59 end of the default period, so this row tests
        // the upper limit.
        row(4, "U", at(0, 0).addDays(1), 1, 2, 7);
        d.DataInizio = at(0, 1);
        d.DataFine = at(23, 59);
    }

    void row(
        int id, const char *causale, const QDateTime &when, int cassa, int operatore, double euro)
    {
        f->insert("M_USCITE",
            {{"ID_CODICE", id}, {"CD_CAUSALE", causale}, {"DT_MOV", when}, {"CT_CASSA", cassa},
                {"CT_OPERATORE", operatore}, {"IM_EURO", euro}, {"FL_LIRE_EURO", "E"}});
    }

    QList<int> codes(const TDatiStampaUscite &dati)
    {
        return keysListed(f->db(), &TDmRpUscite::ApriUscite, &UsciteRow::ID_CODICE, dati);
    }

    TDatiStampaUscite d;
};

TEST_P(UsciteTest, SelectionsOfPeriodTillCauseAndOperator)
{
    using Case = ReportTestKit::SelectionCase<TDatiStampaUscite, QList<int>>;
    // Each case changes the default selection, not the result of the case before: "cash-outs only"
    // expects {3}, whereas a start left at midnight would also bring in row 1. The last case
    // expects 5 ahead of 1, which shows that the order follows the date and not the code.
    const QList<Case> cases = {
        {"from 00:01 the midnight cash-out is left out", [](auto &) {}, {2, 3}},
        {"from midnight", [](auto &s) { s.DataInizio = at(0, 0); }, {1, 2, 3}},
        {"differences only", [](auto &s) { s.Causale = "D"; }, {2}},
        {"cash-outs only", [](auto &s) { s.Causale = "U"; }, {3}},
        {"one till",
            [](auto &s) {
                s.DataInizio = at(0, 0);
                // Row 3 belongs to till 2 and drops out.
                s.Cassa = 1;
            },
            {1, 2}},
        {"one operator",
            [](auto &s) {
                s.DataInizio = at(0, 0);
                // Row 2 has operator 0 and drops out.
                s.Operatore = 2;
            },
            {1, 3}},
        {"start after end", [](auto &s) { s.DataInizio = at(23, 59).addDays(1); }, {}},
        {"a day three years back",
            [](auto &s) {
                s.DataInizio = at(0, 0).addYears(-3);
                s.DataFine = at(23, 59).addYears(-3);
            },
            {5}},
        {"every year since", [](auto &s) { s.DataInizio = at(0, 0).addYears(-3); }, {5, 1, 2, 3}},
    };
    // The only movement of three years earlier; the cases that stay within the fixture's day must
    // not pick it up.
    row(5, "U", at(18, 0).addYears(-3), 1, 2, 12);
    ReportTestKit::expectSelections(d, cases, [&](const TDatiStampaUscite &s) { return codes(s); });
}

TEST_P(UsciteTest, AnEmptyPeriodHasNoPageAFailingTableIsAnError)
{
    d.DataInizio = at(0, 1).addDays(5);
    d.DataFine = at(23, 59).addDays(5);
    TDmRpUscite m(f->db());
    // A period without movements gives a document of zero pages and raises no error.
    EXPECT_EQ(TRpUscite::Execute(m, d, {}).pageCount(), 0);
    f->db().exec("DROP TABLE M_USCITE");
    // Caught by hand because the message matters too: it must name the operation that failed.
    try {
        TRpUscite::Execute(m, d, {});
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("TDmRpUscite.ApriUscite: lettura delle uscite"))
            << e.what();
    }
}

TEST_P(UsciteTest, PrintLinesAndTotal)
{
    // Starting at midnight brings in row 1, so the total is 25.50 - 3 + 1000 = 1022.50.
    d.DataInizio = at(0, 0);
    TRpUscite::Options o;
    o.companyName = "Trattoria da Mario";
    o.printedAt = at(23, 0);
    TDmRpUscite m(f->db());
    const ReportDocument doc = TRpUscite::Execute(m, d, o);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString all = doc.pageLines(0).join('\n');
    // A movement whose till or operator has no match still prints, with that name left out: row 2
    // shows no operator and row 3 no till.
    ReportTestKit::expectContains(all,
        {"Data e ora stampa: 10/03/2026 23:00:00", "Codice Data Cassa Operatore Causale Importo €",
            "1 10/03/2026 00:00:00 Cassa bar Mario Uscita di Cassa 25,50",
            "2 10/03/2026 12:00:00 Cassa bar Differenza di Cassa -3,00",
            "3 10/03/2026 18:30:00 Mario Uscita di Cassa 1.000,00", "Totale 1.022,50",
            "Pagina: 1"});
    // The total must end at the same right edge as the amount column.
    expectEndsUnder(doc, 0, "Importo €", "1.022,50");

    const QString text = ReportTestKit::pdfTextOf(doc);
    ReportTestKit::expectContains(text, {"Spese", "Differenza di Cassa", "1.022,50"});
}

TEST_P(UsciteTest, HeaderOnTheFirstPageFooterOnTheLast)
{
    // The default period leaves out row 1, so the total is -3 + 1000 + 80 = 1077.
    for (int i = 0; i < 80; ++i)
        row(100 + i, "U", at(13, 0), 1, 2, 1);
    TDmRpUscite m(f->db());
    const ReportDocument doc = TRpUscite::Execute(m, d, {});
    ASSERT_GE(doc.pageCount(), 2);
    const int last = doc.pageCount() - 1;
    EXPECT_TRUE(doc.findText(0, "Spese"));
    EXPECT_FALSE(doc.findText(last, "Spese"));
    EXPECT_TRUE(doc.findText(0, "Codice")) << "the column titles on every page";
    EXPECT_TRUE(doc.findText(last, "Codice"));
    const QString lastPage = doc.pageLines(last).join('\n');
    EXPECT_TRUE(lastPage.contains("Pagina: " + QString::number(doc.pageCount())))
        << lastPage.toStdString();
    EXPECT_FALSE(doc.pageLines(0).join('\n').contains("Pagina:"));
    EXPECT_TRUE(lastPage.contains("Totale 1.077,00")) << lastPage.toStdString();
}

TEST_P(UsciteTest, NoPageWhenNothingQualifies)
{
    // The only difference belongs to till 1 and the only movement of till 2 is a cash-out, so no
    // row meets both conditions.
    d.Causale = "D";
    d.Cassa = 2;
    TDmRpUscite m(f->db());
    EXPECT_EQ(TRpUscite::Execute(m, d, {}).pageCount(), 0);
}

POS_INSTANTIATE_ON_ENGINES(UsciteTest);

} // namespace
