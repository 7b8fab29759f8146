/*
 * Checks the listing at two levels: the rows the query gives for various selections, and the text
 * of the finished pages. The fixture's sales are small enough to add up by hand, and d starts as
 * the whole day with no other selection; a test changes d, or passes altered selections, before it
 * runs the query. The expected totals depend on every sale below, so a changed amount in fill()
 * must be followed through to the expected page lines.
 */
#include "Database.h"
#include "ListingTestKit.h"
#include "ReportTestKit.h"
#include "RowWrite.h"
#include "SalesFixture.h"
#include "TRpListatoConti.h"

#include <gtest/gtest.h>

namespace {

// Shared by the sales and the period, so that both stay on the same day.
const QDate Day(2026, 3, 10);

QDateTime at(int h, int m, int s = 0)
{
    return QDateTime(Day, QTime(h, m, s));
}

// Two cash desks, four sales of the day and one just after its end, covers, bookings
// and a set menu.
class ListatoContiTest : public SalesFixtureTest {
protected:
    void fill() override
    {
        // Makes article 900 the cover charge, so that lines with this article carry the number of
        // covers.
        f->insert("Cliente", {{"ID", 1}, {"CODICECOPERTO", 900}});
        f->insert("TAB_CASS", {{"ID", 1}, {"DESCRIZIONE", "Cassa bar"}});
        f->insert("TAB_CASS", {{"ID", 2}, {"DESCRIZIONE", "Cassa sala"}});
        // The amounts agree with each other: 50 less 5 of discount plus 2 of surcharge is 47 net,
        // and 50 in cash less 3 of change is 47 as well. The surcharge less the discount gives the
        // -3 expected in column B.
        f->sale(10, at(12, 0),
            {{"TIPODOCUMENTO", "RI"}, {"NTAVOLO", 4}, {"IMPORTO", 50.0}, {"IMPORTOSCONTATO", 5.0},
                {"MAGGIORAZIONEIMP", 2.0}, {"IMPORTONETTO", 47.0}, {"IMPCONTANTI", 50.0},
                {"RESTO", 3.0}});
        f->line(10, 1, 900, 2, 2.5);
        f->line(10, 2, 1, 1, 45);
        // A second cover line, with a different quantity: the listing must show 2 from the first
        // line, neither 5 nor the sum 7.
        f->line(10, 3, 900, 5, 2.5);
        f->insert("M_Prenotazioni_T",
            {{"ID", 1}, {"NR_OPERAZIONE", 10}, {"NR_TICKET", "P7"}, {"DD_NOME", "Bianchi"},
                {"CT_SERVIZIO", "55"}});
        // A second booking of the same sale: the listing shows the first.
        f->insert("M_Prenotazioni_T",
            {{"ID", 3}, {"NR_OPERAZIONE", 10}, {"NR_TICKET", "P9"}, {"DD_NOME", "Rossi"},
                {"CT_SERVIZIO", "cena"}});
        // The menu's number 55 is the service of the first booking of sale 10. Its price of 20 for
        // 2 covers makes 40, which leaves 10 of the 50 as the extra amount.
        f->insert("MenuD", {{"IDMENU", "M1"}, {"APF", 55}, {"PREZZO", 20.0}});
        // No cover lines and no cash here, so this sale shows blank covers and a cash amount of
        // 0,00.
        f->sale(11, at(13, 0),
            {{"IMPORTO", 30.0}, {"IMPORTONETTO", 30.0}, {"IMPBADGE", 30.0}, {"CLIENTEBADGE", 7},
                {"NUMEROBADGE", 123}});
        // A booking whose service is not a whole number.
        f->insert("M_Prenotazioni_T",
            {{"ID", 2}, {"NR_OPERAZIONE", 11}, {"NR_TICKET", "P8"}, {"DD_NOME", "Verdi"},
                {"CT_SERVIZIO", "cena"}});
        // Thirty seconds beyond the end of the period set below. Its 99,00 would upset the totals
        // of desk 2 if it slipped in.
        f->sale(12, at(23, 59, 30), {{"CASSA", 2}, {"IMPORTO", 99.0}});
        f->sale(13, at(20, 0),
            {{"CASSA", 2}, {"TIPODOCUMENTO", "FA"}, {"IMPORTO", 20.0}, {"IMPORTONETTO", 20.0},
                {"IMPCARTACREDITO", 20.0}});
        f->sale(14, at(21, 0),
            {{"CASSA", 2}, {"TIPODOCUMENTO", "CP"}, {"IMPORTO", 15.0}, {"IMPORTONETTO", 15.0},
                {"IMPCONTANTI", 15.0}});
        d.DataInizio = at(0, 0);
        d.DataFine = at(23, 59);
    }

    // Gives the sale numbers in listed order, so one comparison checks both the selection and the
    // sorting.
    static QList<int> sales(TDmListatoConti &m, const TDatiStampaListatoConti &dati)
    {
        m.OpenBillsQuery(dati);
        return ReportTestKit::keysOf(m.rows(), &ListatoContiRow::PROGRESSIVO);
    }
    QList<int> sales(TDmListatoConti &m) const { return sales(m, d); }

    TDatiStampaListatoConti d;
};

TEST_P(ListatoContiTest, SalesOfThePeriodByDeskWithCoversAndBookings)
{
    TDmListatoConti m(f->db(), nullptr, false);
    EXPECT_EQ(sales(m), QList<int>({10, 11, 13, 14}))
        << "23:59:30 lies after a period ending 23.59";
    const ListatoContiRow &r = m.rows()[0];
    ASSERT_TRUE(r.LKP_COPERTO.has_value());
    EXPECT_DOUBLE_EQ(*r.LKP_COPERTO, 2) << "the first cover line";
    EXPECT_DOUBLE_EQ(r.CLK_MAGGSCONTO, -3);
    EXPECT_DOUBLE_EQ(r.IMPCONTANTISENZARESTO, 47);
    EXPECT_EQ(r.DD_NOME, "Bianchi") << "the sale's first booking";
    EXPECT_EQ(r.NR_TICKET, "P7");
    ASSERT_TRUE(r.CLK_EXTRA.has_value());
    EXPECT_DOUBLE_EQ(*r.CLK_EXTRA, 50 - 2 * 20.0);
    // The booking with a service that is no number keeps its name and no extra.
    EXPECT_FALSE(m.rows()[1].LKP_COPERTO.has_value());
    EXPECT_EQ(m.rows()[1].DD_NOME, "Verdi");
    EXPECT_FALSE(m.rows()[1].CLK_EXTRA.has_value());
    EXPECT_TRUE(m.rows()[2].NR_TICKET.isEmpty());

    // Selections and the order by amount.
    using Case = ReportTestKit::SelectionCase<TDatiStampaListatoConti, QList<int>>;
    // By amount, desk 1 lists 30 before 50 and desk 2 lists 15 before 20. The desks themselves
    // keep their order, so 14 with its 15 still comes after 10 with its 50.
    const QList<Case> cases = {
        {"by amount within the desk", [](auto &s) { s.Ordinamento = 1; }, {11, 10, 14, 13}},
        {"one desk", [](auto &s) { s.Cassa = 2; }, {13, 14}},
        {"invoices", [](auto &s) { s.TipoDocumento = 2; }, {13}},
        {"test bills of the main database", [](auto &s) { s.TipoDocumento = 3; }, {14}},
    };
    ReportTestKit::expectSelections(
        d, cases, [&](const TDatiStampaListatoConti &s) { return sales(m, s); });
}

TEST_P(ListatoContiTest, SavedTestBillsComeFromTheirDatabaseByEntryDate)
{
    // This row carries only an entry date, and the listing is expected to show that date as the
    // date of the sale.
    RowWrite::insertRow(f->prova(), "Venditat",
        {{"PROGRESSIVO", 500}, {"FRAZIONAMENTO", 1}, {"CASSA", 1}, {"TIPODOCUMENTO", "CP"},
            {"DATAINSERIMENTO", at(10, 0)}, {"IMPORTO", 8.0}, {"IMPORTONETTO", 8.0}});
    // Its covers are read from the main database under its number.
    f->line(500, 1, 900, 3, 2.5);
    d.TipoDocumento = 3;
    TDmListatoConti m(f->db(), &f->prova(), true);
    // Sale 14 is also a test bill, but it lies in the main database; its absence shows that the
    // two sources are not mixed.
    EXPECT_EQ(sales(m), QList<int>({500}));
    EXPECT_TRUE(m.testBillMode());
    EXPECT_EQ(m.rows()[0].DATA, at(10, 0));
    EXPECT_DOUBLE_EQ(m.rows()[0].LKP_COPERTO.value_or(0), 3);
    // Without the saving the main database's test bills are listed.
    TDmListatoConti off(f->db(), &f->prova(), false);
    EXPECT_EQ(sales(off), QList<int>({14}));
}

TEST_P(ListatoContiTest, ListingTotalsPerDeskAndOverall)
{
    TDmListatoConti m(f->db(), nullptr, false);
    TRpListatoConti::Options o;
    o.companyName = "Trattoria da Mario";
    o.printedAt = at(23, 0);
    // Execute runs the query itself, so the rows are not loaded beforehand.
    const ReportDocument doc = TRpListatoConti::Execute(m, d, o);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.isLandscape());
    const QString all = doc.pageLines(0).join('\n');
    EXPECT_TRUE(all.contains("Cassa 1 Cassa bar")) << all.toStdString();
    // Blank cells leave no trace in the line: after the net 47,00 come the cash 47,00 and the
    // extra 10,00, because badge, voucher, ticket and card are all zero.
    EXPECT_TRUE(
        all.contains("10 4 2 50,00 -3,00 47,00 47,00 10,00 RI 10/03/2026 12:00:00 P7 Bianchi"))
        << all.toStdString();
    // The period adds up the two desks: 80 + 35 = 115 gross, 77 + 35 = 112 net and 47 + 15 = 62 in
    // cash.
    ReportTestKit::expectContains(all,
        {"11 30,00 30,00 30,00 0,00 SC 10/03/2026 13:00:00 7 123 P8 Verdi",
            // Desk 1, desk 2 (no covers: blank), then the whole period.
            "Totali 2 80,00 -3,00 77,00 30,00 47,00", "Totali 35,00 35,00 20,00 15,00",
            "Totali 2 115,00 -3,00 112,00 30,00 20,00 62,00"});
    // The amounts end under their headings.
    expectEndsUnder(doc, 0, "Contanti", "62,00");

    const QString text = ReportTestKit::pdfTextOf(doc);
    EXPECT_TRUE(text.contains("Listato conti"));
    EXPECT_TRUE(text.contains("Cassa sala"));
    EXPECT_TRUE(text.contains("112,00")) << text.toStdString();
}

TEST_P(ListatoContiTest, NothingPrintedForAnEmptyPeriod)
{
    // Five days after the fixture's sales. The end is derived from the moved start, so the period
    // stays valid and is merely empty.
    d.DataInizio = at(0, 0).addDays(5);
    d.DataFine = d.DataInizio.addDays(1);
    TDmListatoConti m(f->db(), nullptr, false);
    EXPECT_EQ(TRpListatoConti::Execute(m, d, {}).pageCount(), 0);
}

POS_INSTANTIATE_ON_ENGINES(ListatoContiTest);

} // namespace
