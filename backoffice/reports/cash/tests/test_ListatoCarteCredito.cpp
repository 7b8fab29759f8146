/*
 * Checks the credit card listing at two levels: the sale numbers the data module selects, and the
 * text and layout of the pages built from them. Each test starts from the few sales inserted by
 * fill() and the one-day period it puts in the shared selection, then changes the selection or
 * adds sales before running the report.
 */
#include "Database.h"
#include "DbError.h"
#include "ListingTestKit.h"
#include "ReportTestKit.h"
#include "SalesFixture.h"
#include "TRpListatoCarteCredito.h"

#include <gtest/gtest.h>

namespace {

const QDate Day(2026, 3, 10);

// Two card kinds; sales by card within the day (one in its last minute), one without a
// card and one of the next day.
class ListatoCarteCreditoTest : public ItalianSalesFixtureTest {
protected:
    void fill() override
    {
        f->insert("Cliente", {{"ID", 1}, {"RAGIONESOCIALE", "Mario Srl"}});
        f->insert("T_CarteCredito", {{"ID", 1}, {"DESCRIZIONE", "Visa"}});
        f->insert("T_CarteCredito", {{"ID", 2}, {"DESCRIZIONE", "Amex"}});
        sale(20, QTime(12, 0), 1, 50, 30, "RI");
        sale(21, QTime(13, 0), 2, 40, 40);
        sale(22, QTime(14, 0), 0, 15, 0);
        // This sale lies inside the period only because DataFine reaches 23:59:59; an end at
        // 23:59:00 would lose it.
        sale(23, QTime(23, 59, 30), 1, 10, 10);
        f->sale(24, QDateTime(Day.addDays(1), QTime(1, 0)),
            {{"CT_CARTACREDITO", 1}, {"IMPCARTACREDITO", 5.0}});
        d.DataInizio = QDateTime(Day, QTime(0, 0));
        d.DataFine = QDateTime(Day, QTime(23, 59, 59));
    }

    void sale(int n, const QTime &at, int card, double net, double onCard, const char *doc = "SC")
    {
        // Card 0 stands for a sale without a card. The net amount and the part paid by card are
        // separate, as a sale of 50 may have only 30 on the card.
        f->sale(n, QDateTime(Day, at),
            {{"CT_CARTACREDITO", card}, {"IMPORTONETTO", net}, {"IMPCARTACREDITO", onCard},
                {"NTAVOLO", 4}, {"TIPODOCUMENTO", doc}});
    }

    QList<int> sales(const TDatiStampaCarteCredito &dati)
    {
        return keysListed(
            f->db(), &TDmListatoCarteCredito::Apri, &CartaCreditoRow::PROGRESSIVO, dati);
    }

    TDatiStampaCarteCredito d;
};

TEST_P(ListatoCarteCreditoTest, SalesByCardKindAndTheirTotals)
{
    // Sale 23 is later than sale 21 but comes before it, because the card kind sorts ahead of the
    // time.
    EXPECT_EQ(sales(d), QList<int>({20, 23, 21})) << "by kind, then time; no card: never";
    TDatiStampaCarteCredito one = d;
    one.CartaCredito = 2;
    EXPECT_EQ(sales(one), QList<int>({21}));

    TRpListatoCarteCredito::Options o;
    o.printedAt = QDateTime(Day, QTime(23, 0));
    TDmListatoCarteCredito m(f->db());
    const ReportDocument doc = TRpListatoCarteCredito::Execute(m, d, o);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString all = doc.pageLines(0).join('\n');
    // Visa adds up to 50 + 10 = 60 net and 30 + 10 = 40 by card; with the 40 and 40 of Amex the
    // general totals are 100 and 80.
    ReportTestKit::expectContains(all,
        {"Mario Srl", "Lista Carte di Credito", "Periodo dal : 10/03/2026   al:   10/03/2026",
            "Visa 1", "10/03/2026 12:00:00 20 4 50,00 30,00 RI", "Totali 60,00 40,00", "Amex 2",
            "Totali 40,00 40,00", "Totali generali 100,00 80,00", "Pagina: 1"});

    const QString text = ReportTestKit::pdfTextOf(doc);
    ReportTestKit::expectContains(text, {"Lista Carte di Credito", "Amex", "100,00"});
}

TEST_P(ListatoCarteCreditoTest, TwoPageColumns)
{
    // Enough rows to fill at least three single-column pages, so that two columns must save paper.
    for (int i = 0; i < 150; ++i)
        sale(100 + i, QTime(15, 0), 1, 1, 1);
    d.Colonne = 2;
    TDmListatoCarteCredito m(f->db());
    const ReportDocument two = TRpListatoCarteCredito::Execute(m, d, {});
    d.Colonne = 1;
    const ReportDocument one = TRpListatoCarteCredito::Execute(m, d, {});
    ASSERT_GE(one.pageCount(), 3);
    EXPECT_EQ(two.paperSize, QSizeF(210, 297));
    EXPECT_LT(two.pageCount(), one.pageCount());
    // The second column of the first sheet: rows right of the middle, below the header.
    bool right = false;
    // The sheet is 210 wide, so a left edge beyond 105 puts a row in the second column.
    for (const ReportItem &item : two.pages[0].items)
        if (item.text.startsWith("10/03/2026 15:00") && item.rect.left() > 105) {
            right = true;
            EXPECT_GT(item.rect.top(), 30);
        }
    EXPECT_TRUE(right);
    const int last = two.pageCount() - 1;
    EXPECT_TRUE(
        two.pageLines(last).join('\n').contains(QStringLiteral("Pagina: %1").arg(two.pageCount())));
    EXPECT_FALSE(two.pageLines(0).join('\n').contains("Pagina:"));
    // The 150 added sales of 1 raise the general totals from 100 and 80 to 250 and 230.
    EXPECT_TRUE(two.pageLines(last).join('\n').contains("Totali generali 250,00 230,00"))
        << two.pageLines(last).join('\n').toStdString();
}

TEST_P(ListatoCarteCreditoTest, NoPageWithoutCardSales)
{
    // No sale uses kind 9, so the query succeeds with no rows.
    d.CartaCredito = 9;
    TDmListatoCarteCredito m(f->db());
    EXPECT_EQ(TRpListatoCarteCredito::Execute(m, d, {}).pageCount(), 0);
    // No table to read is a failure, never an empty listing.
    f->db().exec("DROP TABLE Venditat");
    EXPECT_THROW(TRpListatoCarteCredito::Execute(m, d, {}), DbError);
}

// A TEST_P body runs only for the parameters instantiated here.
POS_INSTANTIATE_ON_ENGINES(ListatoCarteCreditoTest);

} // namespace
