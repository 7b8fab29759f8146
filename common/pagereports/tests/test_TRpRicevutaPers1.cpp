#include "ReportText.h"
#include "RicevutaFixture.h"
#include "TRpRicevutaPers1.h"

namespace {

class RicevutaPers1Test : public RicevutaFixture {
protected:
    ReportDocument build(int sale) { return BuildRicevutaPers1(dm, input(sale), ini); }
};

const ReportItem *find(const ReportDocument &doc, const char *text)
{
    return doc.findText(0, QString::fromUtf8(text));
}

} // namespace

TEST_F(RicevutaPers1Test, ItemsStandAtTheDistancesOfTheSettings)
{
    t.addDemoReceipt();
    setting("LeftMargin", "4");
    setting("DistQta", "5");
    setting("DistDescri", "15");
    setting("DistValPrezzo", "70");
    setting("DistValImporto", "90");
    setting("DistTotale", "60");
    setting("DistIntestaPrimo", "100");
    const ReportDocument doc = build(1003);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.paperSize, QSizeF(210, 297));

    const struct {
        const char *text;
        double left;
    } cases[] = {
        {"2", 4 + 5}, // quantity
        {"Tagliatelle ragù", 4 + 15}, // description
        {"9,00", 4 + 70}, // unit price box
        {"18,00", 4 + 90}, // amount box
        {"14/03/2024", 4 + 100}, // date
        {"42", 4 + 100}, // number
        {"Pag.", 4 + 100}, // page label
        {"Tav.", 4 + 15}, // table label
        {"Laura Bianchi", 4 + 15}, // customer
        {"SCONTO 10%", 4 + 15}, // discount label
        {"3,54", 4 + 90}, // discount amount
        {"21,86", 4 + 60}, // paid, without label
        {"10,00", 4 + 60}, // unpaid, without label
        {"31,86", 4 + 60}, // total
    };
    for (const auto &c : cases) {
        const ReportItem *item = find(doc, c.text);
        ASSERT_TRUE(item) << c.text;
        EXPECT_DOUBLE_EQ(item->rect.left(), c.left) << c.text;
    }
    // The table number 5 mm after the end of its label; the page number after "Pag.".
    const ReportItem *tav = find(doc, "Tav.");
    const ReportItem *table = find(doc, "7");
    ASSERT_TRUE(table);
    EXPECT_DOUBLE_EQ(table->rect.left(),
        tav->rect.left() + ReportText::width(QStringLiteral("Tav."), tav->font) + 5);
    EXPECT_DOUBLE_EQ(table->rect.top(), tav->rect.top());
    EXPECT_TRUE(find(doc, "1"));
    // No title, no labels for the paid and unpaid amounts.
    for (const char *absent : {"Ricevuta", "CORRISPETTIVO PAGATO", "CORRISPET.NON PAGATO"})
        EXPECT_FALSE(find(doc, absent)) << absent;
    // Amounts right-aligned in their boxes.
    EXPECT_TRUE(find(doc, "18,00")->alignment & Qt::AlignRight);
}

TEST_F(RicevutaPers1Test, TheCrossMarksTheDocumentKind)
{
    t.addDemoReceipt();
    t.addDemoInvoice();
    t.insertSale(1005, {{"TIPODOCUMENTO", "CP"}, {"IMPORTONETTO", 5.0}});
    t.insertLine(1005, 1, 75, 1, 5.0, QStringLiteral("Caffè"));
    setting("TopMargin", "6");
    setting("DistIntestaSecondo", "35");

    const struct {
        int sale;
        double top; // -1: no cross
    } cases[] = {{1003, 211}, {1001, 233}, {1005, -1}};
    for (const auto &c : cases) {
        const ReportDocument doc = build(c.sale);
        const ReportItem *cross = find(doc, "X");
        if (c.top < 0) {
            EXPECT_FALSE(cross) << c.sale;
            continue;
        }
        ASSERT_TRUE(cross) << c.sale;
        EXPECT_NEAR(cross->rect.top(), 6 + c.top, 1e-9) << c.sale;
        EXPECT_DOUBLE_EQ(cross->rect.left(), 35);
    }

    // With the title turned off there is nothing to mark.
    setting("StampaDescriRicevutaInDoc", "0");
    EXPECT_FALSE(find(build(1003), "X"));
}

TEST_F(RicevutaPers1Test, WithoutUnitPricesTheDescriptionReachesTheAmount)
{
    t.addDemoInvoice();
    setting("StampaPrezziUnitari", "0");
    const ReportDocument doc = build(1001);
    EXPECT_FALSE(find(doc, "9,00"));
    EXPECT_TRUE(find(doc, "18,00"));
    // The invoice's VAT line: 35,00 at 10 %.
    EXPECT_TRUE(find(doc, "10%"));
    EXPECT_TRUE(find(doc, "31,82"));
    EXPECT_TRUE(find(doc, "3,18"));
}
