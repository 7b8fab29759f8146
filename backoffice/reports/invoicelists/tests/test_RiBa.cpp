/*
 * Checks the bank receipts drawn from invoices: who gets one, for what amount, and how they are
 * split over the presentation banks. CaricaDati loads the rows of a number range and a year, and
 * Esegui prints them with a page for each bank. The fixture pairs each reason for leaving an
 * invoice out with one invoice, so the expected lists show the filters at work. A failed query
 * must reach the caller as a DbError, apart from the empty result of a range without receipts.
 */
#include "Database.h"
#include "DbError.h"
#include "ReportTestKit.h"
#include "SalesFixture.h"
#include "TRpRiBa.h"

#include <gtest/gtest.h>

namespace {

// Customers and an issuer paying by bank receipt or not, two presentation banks and
// one missing, and invoices of 2026.
class RiBaTest : public ItalianSalesFixtureTest {
protected:
    // The payment code of the party decides whether there is a receipt: "R" is the one marked with
    // "S" in FL_RIBA. Customer 7 and issuer 7 share an ID on purpose, so a receipt drawn on the
    // wrong table would show another bank.
    void fill() override
    {
        f->insert("Cliente", {{"ID", 1}, {"RAGIONESOCIALE", "Trattoria da Mario"}});
        // The payment codes as a venue has them: one letter each.
        for (const auto &[id, name, riba] : {std::tuple {"C", "Contanti", "N"},
                 std::tuple {"B", "Bancomat", "N"}, std::tuple {"K", "Carta di credito", "N"},
                 std::tuple {"R", "Ricevuta bancaria", "S"}})
            f->insert("Tab_mpag", {{"ID", id}, {"DESCRIZIONE", name}, {"FL_RIBA", riba}});
        f->insert("Tab_Banca",
            {{"ID", 1}, {"DESCRIZIONE", "Banca Uno"}, {"ABI", "01234"}, {"CAB", "05678"},
                {"CD_CONTO", "CC1"}});
        f->insert("Tab_Banca", {{"ID", 2}, {"DESCRIZIONE", "Banca Due"}, {"ABI", "09999"}});
        // Two banks with different roles: CT_BANCAAPPOGGIO, here 1, is the one the receipt is
        // presented to and grouped by, while CT_BANCA, here 2, is printed as the customer's own.
        f->insert("Tab_cli",
            {{"ID", 7}, {"RAGIONESOCIALE", "Rossi Srl"}, {"VIA", "Via Roma 1"}, {"CAP", "20100"},
                {"COMUNE", "Milano"}, {"PROVINCIA", "MI"}, {"PIVA", "01234567890"},
                {"MODOPAGAMENTO", "R"}, {"CT_BANCAAPPOGGIO", 1}, {"CT_BANCA", 2}});
        // A cash customer: no bank receipt.
        f->insert("Tab_cli", {{"ID", 8}, {"RAGIONESOCIALE", "Bianchi"}, {"MODOPAGAMENTO", "C"}});
        // Pays by receipt but has no bank set, which puts its invoice under bank 0.
        f->insert(
            "Tab_cli", {{"ID", 9}, {"RAGIONESOCIALE", "Senza banca"}, {"MODOPAGAMENTO", "R"}});
        f->insert("Tab_tick",
            {{"ID", 7}, {"RAGIONESOCIALE", "Ticket Uno"}, {"MODOPAGAMENTO", "R"},
                {"CT_BANCAAPPOGGIO", 2}});
        invoice(10, 7, 100, 10, "B");
        invoice(11, 7, 50, 0, "B");
        invoice(12, 8, 70, 0, "B");
        // Kind T makes party 7 the ticket issuer, so this invoice goes to bank 2 and not to
        // customer 7's bank 1.
        invoice(13, 7, 30, 0, "T");
        invoice(14, 9, 20, 0, "B");
        // Kind C is a deposit and gets no receipt, although customer 7 pays by receipt.
        invoice(15, 7, 40, 0, "C");
        // Past the end of the range 10 to 15 that the tests ask for.
        invoice(20, 7, 99, 0, "B");
    }

    // The number also serves as the day of March, so it has to stay between 1 and 31; invoice 10
    // is dated 10/03/2026.
    void invoice(int number, int party, double gross, double discount, const char *kind)
    {
        f->insert("M_FatturaT",
            {{"ANNO", 2026}, {"NUMEROFATTURA", number}, {"CLIENTE", party},
                {"DATAOPERAZIONE", QDate(2026, 3, number)}, {"LORDOIVA1", gross},
                {"SCONTO", discount}, {"FT_TIPOSTAMPA", kind}, {"FTTIPOELABORAZIONE", "D"}});
    }
};

// The amount is the discounted gross: invoice 10 is 100 less 10 per cent, so 90, and with the 50
// of invoice 11 bank 1 comes to 140.
TEST_P(RiBaTest, ReceiptsOfTheRangeByPresentationBank)
{
    TDmRpRiBa m(f->db());
    ASSERT_NO_THROW(m.CaricaDati({10, 15, 2026}));
    QStringList got;
    for (const RicevutaBancaria &r : m.rows())
        got << QStringLiteral("%1:%2:%3").arg(r.ID_BANCA).arg(r.NR_FATTURA).arg(r.IMPORTO);
    // No bank first (0), then bank 1 with the customer's two, then the issuer's on bank 2;
    // not by bank receipt, deposits and numbers out of the range: none.
    EXPECT_EQ(got, QStringList({"0:14:20", "1:10:90", "1:11:50", "2:13:30"}));
    EXPECT_DOUBLE_EQ(m.totaleBanca(1), 140);
    // Row 1 is invoice 10, filed under bank 1, yet the subject's bank is number 2.
    EXPECT_EQ(m.rows()[1].BANCASOGGETTO, "Banca Due");
    EXPECT_EQ(m.rows()[1].ABISOGGETTO, "09999");

    TDmRpRiBa none(f->db());
    // The braces fill first number, last number and year in that order. A range of 0 to 0, as two
    // empty dialog fields give it, finds nothing and is no failure.
    ASSERT_NO_THROW(none.CaricaDati({0, 0, 2026}));
    EXPECT_TRUE(none.rows().isEmpty());
    EXPECT_EQ(TRpRiBa::Esegui(none, {0, 0, 2026}).pageCount(), 0);
}

// No table to read is a failure with the database's reason, never a print of no pages.
TEST_P(RiBaTest, AQueryThatFailsIsToldNotAnEmptyPrint)
{
    // The invoices are still there and just the bank table is gone, so an empty result here would
    // hide receipts that are due.
    f->db().exec("DROP TABLE Tab_Banca");
    TDmRpRiBa m(f->db());
    try {
        // Esegui loads the rows itself, so the error of CaricaDati has to come through it.
        TRpRiBa::Esegui(m, {10, 15, 2026});
        ADD_FAILURE() << "no failure";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("TDmRpRiBa.CaricaDati: lettura delle ricevute bancarie non riuscita\n")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Tab_Banca"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    // A failed load leaves no partial rows behind.
    EXPECT_TRUE(m.rows().isEmpty());
}

TEST_P(RiBaTest, APagePerBankWithItsTotal)
{
    TDmRpRiBa m(f->db());
    const ReportDocument doc = TRpRiBa::Esegui(m, {10, 15, 2026});
    // Three pages for banks 0, 1 and 2; index 1 below is therefore Banca Uno, on sheet 2.
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_TRUE(doc.isLandscape());
    const QString bank = doc.pageLines(1).join('\n');
    ReportTestKit::expectContains(bank,
        {"DISTINTA DI PRESENTAZIONE DISPOSIZIONI RI.BA.", "DELLA DITTA Trattoria da Mario",
            "FOGLIO N. 2", "Banca Uno", "CC1 Euro 140,00 SI", "Euro 90,00 Rossi Srl 10 10/03/2026",
            "20100 Milano MI", "P. IVA: 01234567890"});

    const QString text = ReportTestKit::pdfTextOf(doc);
    ReportTestKit::expectContains(text, {"Banca Uno", "140,00"});
}

// Without this line the TEST_P bodies above would not run.
POS_INSTANTIATE_ON_ENGINES(RiBaTest);

} // namespace
