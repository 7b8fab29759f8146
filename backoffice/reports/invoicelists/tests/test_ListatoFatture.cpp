/*
 * Checks the invoice listing from the selection down to the printed page and the PDF text. The
 * fixture writes a small set of invoices in which each row differs from the others in one respect
 * that a filter must notice, and sets the period to March 2026. The tests then change the shared
 * selection d and compare invoice numbers, computed amounts or printed lines. The expected values
 * depend on those rows, so a row added to fill can change several tests.
 */
#include "Database.h"
#include "DbError.h"
#include "InvoiceRunControl.h"
#include "ListingTestKit.h"
#include "ReportTestKit.h"
#include "SalesFixture.h"
#include "TRpListatoFatture.h"

#include <gtest/gtest.h>

namespace {

// Two meal-ticket issuers and a customer; ticket invoices of March (one provisional, one
// whose issuer is gone, one of April), a badge invoice and a cash-deposit invoice.
class ListatoFattureTest : public SalesFixtureTest {
protected:
    // Sets the two dates and leaves the other selections at their defaults, so the tests also pin
    // what those defaults are.
    void fill() override
    {
        f->insert("T_iva", {{"ID", 1}, {"DESCRIZIONE", "Iva 22"}, {"IVA", 22.0}});
        f->insert("T_iva", {{"ID", 2}, {"DESCRIZIONE", "Esente"}, {"IVA", 0.0}});
        f->insert("Tab_tick", {{"ID", 3}, {"RAGIONESOCIALE", "Ticket Uno Spa"}});
        f->insert("Tab_tick", {{"ID", 4}, {"RAGIONESOCIALE", "Alfa Buoni"}});
        f->insert("Tab_cli", {{"ID", 7}, {"RAGIONESOCIALE", "Rossi Srl"}});
        invoice("M_FatturaT", 5, 3, QDate(2026, 3, 10), 122.0, 1, 10, "D", "T");
        // VAT code 2 has rate 0 and the state is provisional, so this row serves both the figures
        // without VAT and the state filter.
        invoice("M_FatturaT", 6, 4, QDate(2026, 3, 11), 50.0, 2, 0, "P", "T");
        // Issuer 99 has no row in Tab_tick, which keeps this invoice out of the listings although
        // its day and state match.
        invoice("M_FatturaT", 7, 99, QDate(2026, 3, 12), 10.0, 1, 0, "D", "T");
        invoice("M_FatturaT", 8, 3, QDate(2026, 4, 1), 10.0, 1, 0, "D", "T");
        invoice("M_FatturaT", 9, 7, QDate(2026, 3, 15), 61.0, 1, 0, "D", "B");
        // A deposit lives in a table of its own, so its number 3 can show up just when kind C is
        // selected.
        invoice("M_FatturaTVersa", 3, 7, QDate(2026, 3, 20), 100.0, 1, 0, "D", "C");
        d.DataInizio = QDate(2026, 3, 1);
        d.DataFine = QDate(2026, 3, 31);
    }

    // The gross goes in whole as LORDOIVA1 with its VAT code, not a rate; the discount is a
    // percentage. The year is fixed at 2026.
    void invoice(const char *table, int number, int party, const QDate &day, double gross, int vat,
        double discount, const char *state, const char *kind)
    {
        f->insert(QLatin1String(table),
            {{"ANNO", 2026}, {"NUMEROFATTURA", number}, {"CLIENTE", party}, {"DATAOPERAZIONE", day},
                {"LORDOIVA1", gross}, {"IVA1", vat}, {"SCONTO", discount},
                {"FTTIPOELABORAZIONE", state}, {"FT_TIPOSTAMPA", kind}});
    }

    // Loads the listing and returns the invoice numbers in row order, so a comparison checks the
    // sorting as well as the selection.
    QList<int> numbers(const TDatiStampaListatoFatture &dati)
    {
        return keysListed(
            f->db(), &TDmRpListatoFatture::ApriListato, &ListatoFattureRow::NUMEROFATTURA, dati);
    }

    TDatiStampaListatoFatture d;
};

TEST_P(ListatoFattureTest, SelectionsOfKindStateRecipientAndOrder)
{
    using Case = ReportTestKit::SelectionCase<TDatiStampaListatoFatture, QList<int>>;
    // Each case names its changes from the March defaults and the numbers expected, in order. The
    // first one changes nothing: definitive tickets of any issuer, which leaves 5, since 6 is
    // provisional, 7 has no issuer and 8 falls in April.
    const QList<Case> cases = {
        {"definitive tickets; the one without issuer and April's left out", [](auto &) {}, {5}},
        {"both states", [](auto &s) { s.TipoElaborazione = "T"; }, {5, 6}},
        {"provisional only", [](auto &s) { s.TipoElaborazione = "P"; }, {6}},
        {"by company name",
            [](auto &s) {
                s.TipoElaborazione = "T";
                // Order 1 sorts by name: Alfa Buoni's 6 comes before Ticket Uno Spa's 5, the
                // reverse of the number order.
                s.Ordinamento = 1;
            },
            {6, 5}},
        {"one issuer",
            [](auto &s) {
                s.TipoElaborazione = "T";
                s.Cliente = 4;
            },
            {6}},
        {"badges and vouchers of the customers", [](auto &s) { s.TipoFattura = "B"; }, {9}},
        // The edition whose second button reads "Convenzioni" lists its agreements and the
        // voucher and badge invoices its run writes.
        {"agreements with the vouchers and badges", [](auto &s) { s.TipoFattura = "O"; }, {9}},
        {"cash deposits from their own table", [](auto &s) { s.TipoFattura = "C"; }, {3}},
        {"a day's period includes that day",
            [](auto &s) { s.DataInizio = s.DataFine = QDate(2026, 3, 10); }, {5}},
    };
    ReportTestKit::expectSelections(
        d, cases, [&](const TDatiStampaListatoFatture &s) { return numbers(s); });
}

// Traces invoice 5: 10 per cent of 122.00 is 12.20, which leaves 109.80; divided by 1.22 that is
// 90.00 taxable, and the remaining 19.80 is VAT.
TEST_P(ListatoFattureTest, TotalsTakeTheVatOutOfTheDiscountedGross)
{
    d.TipoElaborazione = "T";
    TDmRpListatoFatture m(f->db());
    m.ApriListato(d);
    ASSERT_EQ(m.rows().size(), 2);
    const ListatoFattureRow &a = m.rows()[0];
    EXPECT_EQ(a.RAGIONESOCIALE, "Ticket Uno Spa");
    EXPECT_EQ(a.DATAOPERAZIONE, QDate(2026, 3, 10));
    EXPECT_DOUBLE_EQ(a.TOTALESCONTATO, 109.80);
    EXPECT_DOUBLE_EQ(a.IMPONIBILE, 90.00);
    // Compared with a tolerance because 109.80 less 90.00 in doubles need not give the double
    // nearest to 19.80.
    EXPECT_NEAR(a.IVA, 19.80, 1e-9);
    EXPECT_DOUBLE_EQ(a.ALIQUOTA, 22);
    const ListatoFattureRow &b = m.rows()[1];
    // At rate 0 the whole discounted gross is taxable.
    EXPECT_DOUBLE_EQ(b.IMPONIBILE, 50);
    EXPECT_DOUBLE_EQ(b.IVA, 0);

    // Rounding to cents at each step.
    ListatoFattureRow r;
    r.LORDOIVA1 = 10.01;
    r.SCONTO = 5;
    r.ALIQUOTA = 10;
    TDmRpListatoFatture::CalcolaTotali(r);
    EXPECT_DOUBLE_EQ(r.TOTALESCONTATO, 9.51); // 10.01 - 0.50
    EXPECT_DOUBLE_EQ(r.IMPONIBILE, 8.65); // 9.51 / 1.10 = 8.645...
    EXPECT_NEAR(r.IVA, 0.86, 1e-9);
}

// The expected line runs through number, day, gross, discount rate and amount, discounted gross,
// VAT rate, VAT, taxable amount and state. The totals add both invoices: 122,00 and 50,00 make
// 172,00, and 90,00 and 50,00 make 140,00.
TEST_P(ListatoFattureTest, ListingLinesTotalsAndPdf)
{
    d.TipoElaborazione = "T";
    TRpListatoFatture::Options o;
    o.companyName = "Trattoria da Mario";
    // A fixed print time keeps the heading the same on each run.
    o.printedAt = QDateTime(QDate(2026, 4, 2), QTime(9, 30));
    TDmRpListatoFatture m(f->db());
    const ReportDocument doc = TRpListatoFatture::Esegui(m, d, o);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_FALSE(doc.isLandscape());
    const QString all = doc.pageLines(0).join('\n');
    ReportTestKit::expectContains(all,
        {"Lista fatture ticket", "Data e ora stampa: 02/04/2026 09:30:00",
            "Periodo dal : 01/03/2026 al 31/03/2026",
            "Ticket Uno Spa 5 10/03/2026 122,00 10 12,20 109,80 22 19,80 90,00 D",
            // No discount and no VAT: blank cells, not zeros.
            "Alfa Buoni 6 11/03/2026 50,00 50,00 50,00 P",
            "Totali 172,00 12,20 159,80 19,80 140,00", "Pagina: 1"});
    // The amounts end under their headings.
    expectEndsUnder(doc, 0, "Imponibile", "140,00");

    // Reads the text back out of the PDF, so the rendering is tested and not just the document in
    // memory.
    const QString text = ReportTestKit::pdfTextOf(doc);
    ReportTestKit::expectContains(text, {"Lista fatture ticket", "Ticket Uno Spa", "159,80"});
}

TEST_P(ListatoFattureTest, NoPageWithoutInvoices)
{
    d.DataInizio = QDate(2026, 5, 1);
    d.DataFine = QDate(2026, 5, 31);
    TDmRpListatoFatture m(f->db());
    EXPECT_EQ(TRpListatoFatture::Esegui(m, d, {}).pageCount(), 0);
    // No table to read is a failure, never an empty listing.
    f->db().exec("DROP TABLE M_FatturaT");
    // Both tables go, so the expected failure does not hang on which of them the selection reads.
    f->db().exec("DROP TABLE M_FatturaTVersa");
    EXPECT_THROW(TRpListatoFatture::Esegui(m, d, {}), DbError);
}

// The request of an invoice run carries days and a kind; the selection made from it must add the
// provisional state, the name order and no recipient.
TEST_P(ListatoFattureTest, ProvisionalListingOfARunDay)
{
    // A second provisional invoice on the day of 6, for the other issuer, gives the order two
    // names to sort.
    invoice("M_FatturaT", 10, 3, QDate(2026, 3, 11), 20.0, 1, 0, "P", "T");
    ProvisionalListingRequest request;
    request.dateFrom = request.dateTo = QDate(2026, 3, 11);
    request.kind = "T";
    const TDatiStampaListatoFatture s = ListatoDellaElaborazione(request);
    EXPECT_EQ(s.Cliente, 0);
    EXPECT_EQ(numbers(s), QList<int>({6, 10})) << "provisional of that day, by company name";
}

// TEST_P only defines the tests; without this instantiation none of them would run.
POS_INSTANTIATE_ON_ENGINES(ListatoFattureTest);

} // namespace
