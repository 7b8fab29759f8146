/*
 * Checks the sales summary from the query to the printed page on each database engine. One small
 * set of sales is written before every test; some tests compare the rows and totals the data
 * module loads, others build the report and read its text back. The expected figures all follow
 * from the rows in fill(), so a change there alters the sums in many tests.
 */
#include "Database.h"
#include "ReportTestKit.h"
#include "SalesFixture.h"
#include "TDmRpRiepilogoVenduto.h"
#include "TRpRiepilogoVenduto.h"

#include <gtest/gtest.h>

namespace {

// A fixed day keeps the dates expected in the printed text constant.
const QDate Day(2026, 3, 10);

QDateTime at(int dayOffset, int h, int m, int s = 0)
{
    return QDateTime(Day.addDays(dayOffset), QTime(h, m, s));
}

// Three classes, five articles, two sales on the day and one on each side of it.
class SalesSummaryTest : public SalesFixtureTest {
protected:
    // Within the day the lines come to 61.5: wines 46, pizzas 7.5 and desserts 8.
    void fill() override
    {
        f->merchClass("010100", "Vini", 10.0);
        f->merchClass("020100", "Pizze");
        f->merchClass("030100", "Dolci", 5.0);
        f->article(1, "Rosso", "010100", 12);
        f->article(2, "Margherita", "020100", 6);
        f->article(3, "Tiramisu", "030100", 4);
        f->article(4, "Acqua", "010100", 1.5);
        f->article(5, "Pane", "020100", 0);
        f->table(11, 1);
        f->table(21, 2);
        f->sale(100, at(0, 12, 0), {{"NTAVOLO", 11}});
        f->line(
            100, 1, 1, 2, 12, {{"DT_ORDINAZIONE", at(0, 12, 0)}, {"DT_EVASIONE", at(0, 12, 10)}});
        // The two variants below add 1.5 to the price of 6, so this line is worth 7.5. It is also
        // the only line of waiter 2.
        f->line(100, 2, 2, 1, 6, {{"CT_CAMERIERE", 2}});
        f->variant(100, 2, 1, 1.0);
        f->variant(100, 2, 2, 0.5);
        // Sold at 0 with a standard price of 1.5, which makes it a gift; the bread on the next
        // line has a standard price of 0 and is an ordinary row.
        f->line(100, 3, 4, 1, 0);
        f->line(100, 4, 5, 1, 0);
        f->sale(101, at(0, 20, 0), {{"NTAVOLO", 21}});
        f->line(
            101, 1, 1, 1, 12, {{"DT_ORDINAZIONE", at(0, 20, 0)}, {"DT_EVASIONE", at(0, 20, 30)}});
        // The same wine at another price, to give a second row. It has no order and completion
        // times, so it is not among the completed lines.
        f->line(101, 2, 1, 1, 10);
        f->line(101, 3, 3, 2, 4);
        // Just outside the period on both sides.
        f->sale(102, at(1, 0, 0, 30));
        f->line(102, 1, 1, 5, 12);
        f->sale(103, at(-1, 23, 59));
        f->line(103, 1, 1, 7, 12);
    }

    TDatiStampaRiepilogoVenduto day() const
    {
        TDatiStampaRiepilogoVenduto d;
        d.DataInizio = at(0, 0, 0);
        d.DataFine = at(0, 23, 59, 59);
        return d;
    }
};

// Writes each row as class/article@price, quantity and amount, in the order loaded. The module
// keeps its rows and totals, so a test can go on to check them.
QString rowsOf(TDmRpRiepilogoVenduto &m, const TDatiStampaRiepilogoVenduto &d)
{
    m.OpenSoldQuery(d);
    m.LoadSoldItems();
    QStringList out;
    for (const SoldItem &i : m.items())
        out << QStringLiteral("%1/%2@%3 q%4 %5%6")
                   .arg(i.CLASSMERCEOLOGICA)
                   .arg(i.ARTICOLO)
                   .arg(i.PREZZOUNITARIO)
                   .arg(i.QTAORDINATA)
                   .arg(i.PREZZOTOTALE())
                   .arg(i.OMAGGIO ? QStringLiteral(" omaggio") : QString());
    return out.join(QStringLiteral("; "));
}

TEST_P(SalesSummaryTest, RowsPerArticleAndPriceWithVariantsAndGifts)
{
    TDmRpRiepilogoVenduto m(f->db(), f->db());
    // The wine at 12 joins the 2 of one sale and the 1 of the other into 36, while the one at 10
    // stays apart. The pizza shows its unit price of 6 but an amount of 7.5, variants included.
    EXPECT_EQ(rowsOf(m, day()),
        "010100/1@10 q1 10; 010100/1@12 q3 36; 010100/4@0 q1 0 omaggio; "
        "020100/2@6 q1 7.5; 020100/5@0 q1 0; 030100/3@4 q2 8");
    EXPECT_DOUBLE_EQ(m.grandTotal(), 61.5);
    // Loading by class after the rows must leave the grand total as it was, not add to it.
    m.LoadSoldByClass();
    ASSERT_EQ(m.classes().size(), 3);
    EXPECT_EQ(m.classes()[0].DD_CLASSMERCEOLOGICA, "Vini");
    EXPECT_DOUBLE_EQ(m.classes()[0].IMPORTO, 46);
    EXPECT_DOUBLE_EQ(m.classes()[1].IMPORTO, 7.5);
    EXPECT_DOUBLE_EQ(m.grandTotal(), 61.5);
}

// Two months are read in parts side by side, cut at midnights, one of them the day's:
// the sale at that very instant counts once, in the day and in the two months.
TEST_P(SalesSummaryTest, ALongPeriodReadInPartsCountsEachLineOnce)
{
    f->sale(104, at(0, 0, 0));
    f->line(104, 1, 3, 1, 4);
    TDmRpRiepilogoVenduto m(f->db(), f->db());
    m.OpenSoldQuery(day());
    m.LoadSoldItems();
    const double giorno = m.grandTotal();
    // The sale at midnight adds one dessert at 4, which makes 65.5 for the day.
    EXPECT_DOUBLE_EQ(giorno, 61.5 + 4);
    TDatiStampaRiepilogoVenduto mesi;
    mesi.DataInizio = at(-30, 0, 0);
    mesi.DataFine = at(30, 23, 59, 59);
    m.OpenSoldQuery(mesi);
    m.LoadSoldItems();
    // The sales on each side of the day, 5 and 7 of article 1 at 12.
    EXPECT_DOUBLE_EQ(m.grandTotal(), giorno + 5 * 12 + 7 * 12);
}

TEST_P(SalesSummaryTest, SelectionsNarrowTheLines)
{
    // Each case changes the day's selection in one way and gives the total that must remain.
    struct Case {
        const char *name;
        std::function<void(TDatiStampaRiepilogoVenduto &)> set;
        double total;
    };
    // The room case keeps only the sale at table 21: 12 + 10 + 8 = 30. Completed lines are the
    // wine at 24 and at 12. Without a period the neighbouring days join in, for 61.5 + 60 + 84 =
    // 205.5.
    const QList<Case> cases = {
        {"waiter", [](auto &d) { d.Cameriere = 2; }, 7.5},
        {"article", [](auto &d) { d.Articolo = 1; }, 46},
        {"group 010000 covers its classes",
            [](auto &d) {
                d.ClasseDa = "010000";
                d.ClasseA = ClassUpperBound(d.ClasseDa);
            },
            46},
        {"room of the sale's table", [](auto &d) { d.Sala = 2; }, 30},
        {"room without tables", [](auto &d) { d.Sala = 9; }, 0},
        {"completed lines only", [](auto &d) { d.MediaTempoEvasione = true; }, 36},
        {"no period: every sale", [](auto &d) { d = {}; }, 61.5 + 60 + 84},
    };
    for (const Case &c : cases) {
        TDatiStampaRiepilogoVenduto d = day();
        c.set(d);
        // A new module for each case, so nothing loaded by one can affect the next.
        TDmRpRiepilogoVenduto m(f->db(), f->db());
        m.OpenSoldQuery(d);
        EXPECT_DOUBLE_EQ(m.LoadSoldItems(), c.total) << c.name;
    }
}

TEST_P(SalesSummaryTest, ServiceTimeWeightedByQuantity)
{
    // A completed line of quantity 0 has no average (and divides nothing by zero).
    f->sale(104, at(0, 13, 0));
    f->line(104, 1, 3, 0, 4, {{"DT_ORDINAZIONE", at(0, 13, 0)}, {"DT_EVASIONE", at(0, 13, 5)}});
    TDatiStampaRiepilogoVenduto d = day();
    d.MediaTempoEvasione = true;
    TDmRpRiepilogoVenduto m(f->db(), f->db());
    m.OpenSoldQuery(d);
    m.LoadSoldItems();
    // Only completed lines are read: the wine at 12, from two sales, and the line of quantity 0.
    ASSERT_EQ(m.items().size(), 2);
    ASSERT_TRUE(m.items()[0].MEDIA.has_value());
    // 10 minutes for two, 30 minutes for one.
    EXPECT_NEAR(*m.items()[0].MEDIA, (600.0 * 2 + 1800.0) / 3, 0.01);
    EXPECT_EQ(m.items()[1].ARTICOLO, 3);
    EXPECT_FALSE(m.items()[1].MEDIA.has_value());
}

TEST_P(SalesSummaryTest, TestBillFlavourByEntryDateWithoutTheEndInstant)
{
    // Only the issue date is moved away; the entry date stays at 23:59:59, exactly the end of the
    // period.
    f->sale(105, at(0, 23, 59, 59), {{"DATAEMISSIONEDOC", at(-5, 0, 0)}});
    f->line(105, 1, 2, 1, 6);
    TDmRpRiepilogoVenduto m(f->db(), f->db(), SoldFlavour::TestBills);
    // One row per class and article: the Rosso sold at 12 and at 10 is one row (3 x 12
    // + 1 x 10); sale 105, entered at the end instant, is left out.
    QStringList rows;
    m.OpenSoldQuery(day());
    // The grand total holds the variants as the rows do: 46 + 0 + 7.5 + 0 + 8.
    EXPECT_DOUBLE_EQ(m.LoadSoldItems(), 61.5);
    for (const SoldItem &i : m.items())
        rows << QStringLiteral("%1/%2 q%3 %4 (%5)")
                    .arg(i.CLASSMERCEOLOGICA)
                    .arg(i.ARTICOLO)
                    .arg(i.QTAORDINATA)
                    .arg(i.PREZZOTOTALE())
                    .arg(i.IMPORTORIGHE);
    // The figure in brackets is IMPORTORIGHE: the pizza has 6 there and 7.5 with its variants,
    // while rows without variants show the same amount twice.
    EXPECT_EQ(rows.join("; "),
        "010100/1 q4 46 (46); 010100/4 q1 0 (0); 020100/2 q1 7.5 (6); 020100/5 q1 0 (0); "
        "030100/3 q2 8 (8)");
}

TEST_P(SalesSummaryTest, ReportGroupsTotalsAndShares)
{
    // Room 1 leaves sale 100 and the service time leaves its completed lines, so a single row of
    // 24 remains and its class is 100% of the total.
    TDatiStampaRiepilogoVenduto d = day();
    d.PercMaturato = true;
    d.MediaTempoEvasione = true;
    d.Sala = 1;
    d.NomeSala = "Sala grande";
    TRpRiepilogoVenduto::Options o;
    o.companyName = "Trattoria da Mario";
    o.printedAt = QDateTime(Day, QTime(23, 0));
    TDmRpRiepilogoVenduto m(f->db(), f->db());
    ReportDocument doc = TRpRiepilogoVenduto::Execute(m, d, o);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList lines = doc.pageLines(0);
    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains("Trattoria da Mario")) << all.toStdString();
    EXPECT_TRUE(
        all.contains("Periodo dal : 10/03/2026 00:00:00 al 10/03/2026 23:59:59 Sala grande"))
        << all.toStdString();
    ReportTestKit::expectContains(all,
        {"Classificazione merceologica: 010100 Vini",
            // Sale 100 only (room 1), completed lines: the wine, 2 at 12,00, accrues 10%.
            "1 Rosso 2 24,00 10 2,40 00:10:00", "Totali 2 24,00 2,40 Perc. su Totale:"});
    EXPECT_NE(doc.findText(0, "100,00 %"), nullptr);
    // The value columns line up under their headings.
    const ReportItem *heading = doc.findText(0, "Prezzo");
    const ReportItem *value = doc.findText(0, "24,00");
    ASSERT_TRUE(heading && value);
    // Both are right-aligned in the price column, so their right edges must agree although their
    // widths differ.
    EXPECT_NEAR(heading->rect.right(), value->rect.right(), 0.5);
    EXPECT_GT(value->rect.top(), heading->rect.top());

    // Without the accrued columns the service time moves into the place of "%".
    d.PercMaturato = false;
    // The same module is used again: Execute opens the query and loads the rows anew on each call.
    doc = TRpRiepilogoVenduto::Execute(m, d, o);
    EXPECT_EQ(doc.findText(0, "%"), nullptr);
    const ReportItem *media = doc.findText(0, "00:10:00");
    ASSERT_TRUE(media);
    // The column normally starts at 145 and the moved one at 111, so a left edge below 123 shows
    // that it has moved.
    EXPECT_LT(media->rect.left(), 123);
}

TEST_P(SalesSummaryTest, WholeDayReportReadBackFromThePdf)
{
    TDatiStampaRiepilogoVenduto d = day();
    d.PercMaturato = true;
    TDmRpRiepilogoVenduto m(f->db(), f->db());
    // Default options have no company name, so this also covers a page header without one.
    const ReportDocument doc = TRpRiepilogoVenduto::Execute(m, d, {});
    ASSERT_EQ(doc.pageCount(), 1);
    const QString text = ReportTestKit::pdfTextOf(doc);
    EXPECT_TRUE(text.contains("Stampa riepilogativa venduto"));
    // Wines: 46 of 61,50; the accrued sums 1,00 + 3,60 and the gift blank.
    ReportTestKit::expectContains(text,
        {"74,80 %", "4,60", "61,50",
            // Report total of the accrued: 4,60 + 0,40.
            "5,00"});
    EXPECT_TRUE(text.contains("Pagina: 1"));
}

TEST_P(SalesSummaryTest, NothingPrintedWithoutSales)
{
    TDatiStampaRiepilogoVenduto d = day();
    // No article has this code, so the query finds no rows and the document must have no page.
    d.Articolo = 99;
    TDmRpRiepilogoVenduto m(f->db(), f->db());
    EXPECT_EQ(TRpRiepilogoVenduto::Execute(m, d, {}).pageCount(), 0);
}

// Runs every TEST_P above once for each engine.
POS_INSTANTIATE_ON_ENGINES(SalesSummaryTest);

TEST(ClassUpperBound, GroupsCoverTheirClasses)
{
    // Trailing pairs of zeros become nines, so 030000 reaches 039999 and 030100 reaches 030199. A
    // code without such a pair, an empty one or a shorter one such as 0301 is its own upper bound.
    const QList<std::pair<QString, QString>> cases = {{"030000", "039999"}, {"030100", "030199"},
        {"030101", "030101"}, {"", ""}, {"0301", "0301"}};
    for (const auto &[code, upper] : cases)
        EXPECT_EQ(ClassUpperBound(code), upper) << code.toStdString();
}

} // namespace
