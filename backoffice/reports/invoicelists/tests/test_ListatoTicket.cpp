/*
 * Checks the meal-ticket listing: which ticket slots are selected, how they are grouped and
 * totalled, and the venue name for the heading. A sale can carry several numbered slots, each with
 * an issuer, a count and a face value, and each slot becomes a row of its own. The fixture mixes
 * such sales with a customer's deposit, and the tests narrow the shared selection d or move its
 * period. The same database is passed as both sales and main.
 */
#include "Database.h"
#include "DbError.h"
#include "ReportTestKit.h"
#include "SalesFixture.h"
#include "TRpListatoTicket.h"

#include <gtest/gtest.h>

namespace {

const QDate Day(2026, 3, 10);

// Two issuers; a sale paid with both, one with an issuer that is gone, one in the last
// minute of the day, one days later, and a customer's deposit in tickets.
class ListatoTicketTest : public ItalianSalesFixtureTest {
protected:
    void fill() override
    {
        f->insert("Tab_tick", {{"ID", 3}, {"RAGIONESOCIALE", "Ticket Uno"}});
        f->insert("Tab_tick", {{"ID", 4}, {"RAGIONESOCIALE", "Alfa Buoni"}});
        f->insert("Tab_cli", {{"ID", 7}, {"RAGIONESOCIALE", "Rossi Srl"}});
        // One sale, two rows: 2 at 5.29 make 10.58 for issuer 3, and 1 at 7.00 goes to issuer 4.
        f->sale(10, QDateTime(Day, QTime(12, 0)),
            {{"DITTATICKET1", 3}, {"NUMEROTICKET1", 2}, {"TICKETIMPUNITARIO1", 5.29},
                {"DITTATICKET2", 4}, {"NUMEROTICKET2", 1}, {"TICKETIMPUNITARIO2", 7.0}});
        // Issuer 99 is not in Tab_tick, so no listing shows this sale.
        f->sale(11, QDateTime(Day, QTime(13, 0)),
            {{"DITTATICKET1", 99}, {"NUMEROTICKET1", 1}, {"TICKETIMPUNITARIO1", 5.29}});
        // Thirty seconds before midnight: it would be lost if the period ended at 23:59:00 instead
        // of 23:59:59.
        f->sale(13, QDateTime(Day, QTime(23, 59, 30)),
            {{"DITTATICKET1", 3}, {"NUMEROTICKET1", 3}, {"TICKETIMPUNITARIO1", 7.0}});
        f->sale(12, QDateTime(Day.addDays(5), QTime(12, 0)),
            {{"DITTATICKET1", 3}, {"NUMEROTICKET1", 1}, {"TICKETIMPUNITARIO1", 7.0}});
        // A deposit has no sale number; it is listed with operation 0 and printed as VERSA with
        // the customer's name.
        f->insert("Versamenti",
            {{"IDCLIENTE", 7}, {"DATAORAINSERIMENTO", QDateTime(Day, QTime(10, 0))},
                {"DITTATICKET1", 3}, {"NUMEROTICKET1", 4}, {"TICKETIMPUNITARIO1", 5.29}});
        d.DataInizio = QDateTime(Day, QTime(0, 0));
        d.DataFine = QDateTime(Day, QTime(23, 59, 59));
    }

    // Gives each row as issuer:operation:total in listing order, so "3:10:10.58" is sale 10's slot
    // of issuer 3.
    QStringList listed(const TDatiStampaListatoTicket &dati)
    {
        TDmRpListatoTicket m(f->db(), f->db());
        m.Carica(dati);
        return ReportTestKit::keysOf(m.rows(), [](const ListatoTicketRow &r) {
            return QStringLiteral("%1:%2:%3").arg(r.CODICE).arg(r.NR_OPERAZIONE).arg(r.TOTALE);
        });
    }

    TDatiStampaListatoTicket d;
};

TEST_P(ListatoTicketTest, SlotsByIssuerFaceValueAndPeriod)
{
    using Case = ReportTestKit::SelectionCase<TDatiStampaListatoTicket, QStringList>;
    // The rows go by issuer code, not name, as 3 comes before Alfa Buoni's 4. Within an issuer the
    // deposit follows the sales, although it was entered at 10:00 and sale 10 at 12:00. The face
    // value filters slots rather than sales: at 5.29 sale 13, paid in tickets of 7.00, drops out.
    const QList<Case> cases = {
        {"every issuer; the gone one nowhere; the day to its last second", [](auto &) {},
            {"3:10:10.58", "3:13:21", "3:0:21.16", "4:10:7"}},
        {"one issuer", [](auto &s) { s.Ditta = 4; }, {"4:10:7"}},
        {"one face value, only its slots", [](auto &s) { s.Taglio = 5.29; },
            {"3:10:10.58", "3:0:21.16"}},
        {"issuer and face value",
            [](auto &s) {
                s.Ditta = 4;
                // Issuer 4 has just a ticket of 7.00, so both filters together leave nothing;
                // either one alone would find rows.
                s.Taglio = 5.29;
            },
            {}},
    };
    ReportTestKit::expectSelections(
        d, cases, [&](const TDatiStampaListatoTicket &s) { return listed(s); });
}

// Issuer 3 closes with 9 tickets, from 2, 3 and 4, and 52,74, from 10,58, 21,00 and 21,16.
TEST_P(ListatoTicketTest, ListingByIssuerWithItsTotals)
{
    TRpListatoTicket::Options o;
    o.companyName = "Trattoria da Mario";
    o.printedAt = QDateTime(Day, QTime(23, 0));
    TDmRpListatoTicket m(f->db(), f->db());
    const ReportDocument doc = TRpListatoTicket::Esegui(m, d, o);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString all = doc.pageLines(0).join('\n');
    ReportTestKit::expectContains(all,
        {"Periodo dal : 10/03/2026   al:   10/03/2026", "3 Ticket Uno",
            "10/03/2026 10 2 5,29 10,58", "10/03/2026 VERSA 4 5,29 21,16 Rossi Srl", "9 52,74",
            "4 Alfa Buoni"});
    // Issuer 4 must start again from zero; carried on from issuer 3 its line would read 10 tickets
    // and 59,74.
    EXPECT_TRUE(all.contains("1 7,00")) << "the totals restart at each issuer\n"
                                        << all.toStdString();
    EXPECT_FALSE(all.contains("59,74")) << "no grand total";

    const QString text = ReportTestKit::pdfTextOf(doc);
    ReportTestKit::expectContains(text, {"Lista Ticket", "VERSA", "52,74"});
}

TEST_P(ListatoTicketTest, NoPageWithoutTickets)
{
    // The next day is empty: the one later sale is five days after Day.
    d.DataInizio = d.DataInizio.addDays(1);
    d.DataFine = d.DataFine.addDays(1);
    TDmRpListatoTicket m(f->db(), f->db());
    EXPECT_EQ(TRpListatoTicket::Esegui(m, d, {}).pageCount(), 0);
    // No table to read is a failure, never an empty listing.
    f->db().exec("DROP TABLE Venditat");
    EXPECT_THROW(TRpListatoTicket::Esegui(m, d, {}), DbError);
}

// An empty table gives an empty name rather than a failure.
TEST_P(ListatoTicketTest, TheHeadingNamesTheVenueOfTheFirstCompanyRow)
{
    EXPECT_EQ(TDmRpListatoTicket::RagioneSociale(f->db()), QString());
    // Row 2 goes in before row 1, so the name expected below proves that the lowest ID decides and
    // not the order of insertion.
    f->insert("Cliente", {{"ID", 2}, {"RAGIONESOCIALE", "Seconda Sede"}});
    f->insert("Cliente", {{"ID", 1}, {"RAGIONESOCIALE", "Trattoria da Mario"}});
    EXPECT_EQ(TDmRpListatoTicket::RagioneSociale(f->db()), QStringLiteral("Trattoria da Mario"));
}

// Needed for the TEST_P bodies above to run at all.
POS_INSTANTIATE_ON_ENGINES(ListatoTicketTest);

} // namespace
