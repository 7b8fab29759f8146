/*
 * Checks the data behind a printed sale: opening it with its customer, turning its lines into rows
 * for the document, and splitting VAT. The usual path is to insert rows into the test database,
 * call OpenSaleForPrint, then fill the in-memory article table from tblVenditad, which the opening
 * has set to that sale, and read the rows back. The free functions for VAT slots, venue switches
 * and article descriptions are tested on their own, without opening a sale.
 */
#include "Dataset.h"
#include "MemTable.h"
#include "Query.h"
#include "SaleDocsTestDb.h"
#include "TDmStampaVendita.h"
#include "Table.h"

#include <QDate>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Row {
    int article;
    double qty;
    double price;
    QString description;
    QString variants;
};

// The walk moves the table's own cursor and leaves it past the last row, so a test that then wants
// the current line has to place the cursor again.
QList<Row> articleLines(TDmStampaVendita &dm)
{
    QList<Row> out;
    MemTable &t = dm.ArticleLinesTable();
    for (t.first(); !t.eof(); t.next()) {
        const TFieldArticoli r = dm.CurrentArticleLine();
        out << Row {r.ARTICOLO, r.QTAORDINATA, r.PREZZOUNITARIO, r.DESCRIZIONE, r.FL_VARIANTI};
    }
    return out;
}

class StampaVenditaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.insert(
            QStringLiteral("Cliente"), {{"ID", 1}, {"DD_ULTIMA_RIGA_DOC", "Grazie e arrivederci"}});
        t.insert(QStringLiteral("T_varianti"),
            {{"ID", 1}, {"DESCRIZIONE", "Doppia"}, {"NR_FATT_MOLT", 2.0}});
        t.insert(QStringLiteral("T_varianti"),
            {{"ID", 2}, {"DESCRIZIONE", "Senza sale"}, {"NR_FATT_MOLT", 0.0}});
        t.insert(QStringLiteral("T_varianti"), {{"ID", 3}, {"DESCRIZIONE", "Ben cotta"}});
    }
    void fill(int sale, const QString &type = QStringLiteral("RI"), bool priceless = false,
        VariantSource source = VariantSource::ClosedSale)
    {
        dm.OpenSaleForPrint(sale);
        dm.FillArticleLines(dm.tblVenditad(), type, priceless, source);
    }

    // The order matters: members are destroyed in reverse, so the database outlives the module
    // that works on it.
    SaleDocsTestDb t;
    TDmStampaVendita dm {t.db()};
};

} // namespace

TEST_F(StampaVenditaTest, EqualLinesWithoutVariantsAreMergedAndOthersKeptApart)
{
    t.insertSale(100, {});
    t.insertLine(100, 1, 10, 1, 5.0, QStringLiteral("Pizza"));
    t.insertLine(100, 2, 10, 2, 5.0, QStringLiteral("Pizza"));
    // Same article and price, another description: a row of its own.
    t.insertLine(100, 3, 10, 1, 5.0, QStringLiteral("Pizza bianca"));
    // Another price: a row of its own.
    t.insertLine(100, 4, 10, 1, 4.5, QStringLiteral("Pizza"));
    // Lines with variants are never merged, not even with an equal line.
    t.insertLine(100, 5, 10, 1, 5.0, QStringLiteral("Pizza"));
    t.insertVariant(100, 5, 3, QStringLiteral("Ben cotta"), 0);
    t.insertLine(100, 6, 10, 1, 5.0, QStringLiteral("Pizza"));
    t.insertVariant(100, 6, 3, QStringLiteral("Ben cotta"), 0);
    // A line merged after a line with variants still joins the first equal row.
    t.insertLine(100, 7, 10, 1, 5.0, QStringLiteral("Pizza"));
    fill(100);

    const QList<Row> rows = articleLines(dm);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].qty, 4);
    EXPECT_EQ(rows[0].variants, "N");
    EXPECT_EQ(rows[1].description, "Pizza bianca");
    EXPECT_EQ(rows[2].price, 4.5);
    EXPECT_EQ(rows[3].variants, "S");
    EXPECT_EQ(rows[3].qty, 1);
    EXPECT_EQ(rows[4].variants, "S");
}

TEST_F(StampaVenditaTest, PricelessLinesGoUnlessPricelessElementsArePrinted)
{
    t.insertSale(101, {});
    t.insertLine(101, 1, 20, 1, 0.0, QStringLiteral("Pane"));
    t.insertLine(101, 2, 21, 1, 0.0, QStringLiteral("Pizza omaggio"));
    t.insertVariant(101, 2, 1, QStringLiteral("Doppia"), 1.5);
    t.insertLine(101, 3, 22, 1, 0.0, QStringLiteral("Acqua"));
    t.insertVariant(101, 3, 2, QStringLiteral("Senza sale"), 0);
    t.insertLine(101, 4, 23, 0, 3.0, QStringLiteral("Reso"));
    t.insertLine(101, 5, 24, -1, 3.0, QStringLiteral("Storno"));

    fill(101);
    QList<Row> rows = articleLines(dm);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].article, 21); // a priced variant keeps the line
    // Zero quantities go only when asked; negative ones stay.
    dm.DropZeroQuantityLines();
    rows = articleLines(dm);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].qty, -1);

    // Filling again starts from an empty table: five rows, not two plus five, and the line with
    // quantity 0 is back.
    fill(101, QStringLiteral("RI"), true);
    EXPECT_EQ(articleLines(dm).size(), 5);
}

TEST_F(StampaVenditaTest, ABillOfAnOpenOrderReadsTheOpenOrderVariants)
{
    t.insertSale(102, {});
    t.insertLine(102, 1, 10, 1, 5.0, QStringLiteral("Pizza"));
    t.insertLine(102, 2, 10, 1, 5.0, QStringLiteral("Pizza"));
    t.insertVariant(102, 2, 1, QStringLiteral("Doppia"), 1.0, QStringLiteral("W_Varianti"));

    fill(102, QStringLiteral("CP"), false, VariantSource::ByDocumentType);
    EXPECT_EQ(dm.variantsTableName(), "W_Varianti");
    EXPECT_EQ(articleLines(dm).size(), 2);
    EXPECT_EQ(
        dm.VariantPriceSum(102, 1, VariantSource::ByDocumentType, QStringLiteral("CP"), 2), 1.0);

    // The closed sale's variants: none, so the two lines merge.
    fill(102, QStringLiteral("CP"), false, VariantSource::ClosedSale);
    EXPECT_EQ(dm.variantsTableName(), "M_Varianti");
    ASSERT_EQ(articleLines(dm).size(), 1);
    EXPECT_EQ(
        dm.VariantPriceSum(102, 1, VariantSource::ByDocumentType, QStringLiteral("RI"), 2), 0.0);
}

TEST_F(StampaVenditaTest, UnmergedLinesKeepEveryRowAsItStands)
{
    t.insertSale(103, {});
    t.insertLine(103, 1, 10, 1, 5.0, QStringLiteral("Pizza"));
    t.insertLine(103, 2, 10, 0, 5.0, QStringLiteral("Pizza"));
    t.insertVariant(103, 2, 1, QStringLiteral("Doppia"), 1.0);
    dm.OpenSaleForPrint(103);
    dm.FillArticleLinesUnmerged(dm.tblVenditad());
    const QList<Row> rows = articleLines(dm);
    ASSERT_EQ(rows.size(), 2);
    // articleLines() has run past the end, so the cursor is put on the last row before it is read.
    dm.ArticleLinesTable().last();
    const TFieldArticoli r = dm.CurrentArticleLine();
    EXPECT_EQ(r.RIGA, 0);
    EXPECT_EQ(r.IVA, 0);
    EXPECT_EQ(r.FL_VARIANTI, "N");
    EXPECT_FALSE(dm.CurrentLineHasVariants());
}

TEST_F(StampaVenditaTest, TheSaleItsCustomerAndTheVatSplit)
{
    t.insert(QStringLiteral("Tab_mpag"), {{"ID", "R"}, {"DESCRIZIONE", "Ricevuta bancaria"}});
    t.insert(QStringLiteral("Tab_Banca"), {{"ID", 7}, {"DESCRIZIONE", "Banca del Reno"}});
    t.insert(QStringLiteral("Tab_cli"),
        {{"ID", 5}, {"RAGIONESOCIALE", "Studio Neri"}, {"CAP", 40125}, {"COMUNE", "Bologna"},
            {"PROVINCIA", "BO"}, {"PIVA", "01234567890"}, {"CD_CODICE_FISCALE", "NRESTU80A01A944X"},
            {"IVA", 4.0}, {"MODOPAGAMENTO", "R"}, {"CT_BANCAAPPOGGIO", 7},
            {"FL_STAMPA_NOTE", "S"}});
    t.insertSale(
        200, {{"CLIENTEBADGE", 5}, {"CLIENTEBUONO", 9}, {"IVA", 10.0}, {"IMPORTONETTO", 110.0}});
    t.insertLine(200, 1, 10, 1, 110.0, QStringLiteral("Cena"));
    t.insertVariant(200, 1, 1, QStringLiteral("Doppia"), 0);

    dm.OpenSaleForPrint(200);
    EXPECT_EQ(dm.qryVenditat().value(QStringLiteral("CLK_CLIENTE")).toInt(), 5);
    EXPECT_EQ(dm.tblVenditad().recordCount(), 1);
    EXPECT_EQ(dm.tblVarianti().recordCount(), 1);
    EXPECT_EQ(dm.tblClienti().value(QStringLiteral("INDIRIZZO")).toString(), "40125 Bologna (BO)");
    EXPECT_EQ(dm.tblClienti().value(QStringLiteral("CLK_PIVA_CF")).toString(),
        "P.IVA / C.F. 01234567890 / NRESTU80A01A944X");
    EXPECT_EQ(dm.tblMpag().value(QStringLiteral("DESCRIZIONE")).toString(), "Ricevuta bancaria");
    EXPECT_EQ(dm.tblBanca().value(QStringLiteral("DESCRIZIONE")).toString(), "Banca del Reno");
    EXPECT_TRUE(dm.CustomerPrintsNotes());

    // The customer's own rate replaces the sale's.
    const VatSplit s = dm.SplitVat();
    // 110 includes VAT: at the customer's 4% the taxable part is 110 / 1.04 = 105.77 and the VAT
    // 4.23, which add up to 110 again. The sale's own 10% would give 100 and 10.
    EXPECT_EQ(s.rate, 4.0);
    EXPECT_DOUBLE_EQ(s.vat, 4.23);
    EXPECT_DOUBLE_EQ(s.taxable, 105.77);

    // A sale nobody holds opens empty, and so do its lines.
    dm.OpenSaleForPrint(999);
    // The customer of sale 200 must not linger: with no sale the customer table is empty as well,
    // and the notes switch reads as off.
    EXPECT_TRUE(dm.qryVenditat().isEmpty());
    EXPECT_TRUE(dm.tblVenditad().isEmpty());
    EXPECT_TRUE(dm.tblClienti().isEmpty());
    EXPECT_FALSE(dm.CustomerPrintsNotes());
}

TEST_F(StampaVenditaTest, TaxCodeLabelOfEveryCombination)
{
    struct Case {
        const char *piva;
        const char *cf;
        const char *label;
    };
    // The label follows from which codes are present and whether they are equal. A VAT number
    // without a tax code counts as both, like two equal ones, and two empty codes still give the
    // double label with nothing after it.
    const Case cases[] = {
        {"01234567890", "NRESTU80A01A944X", "P.IVA / C.F. 01234567890 / NRESTU80A01A944X"},
        {"01234567890", "01234567890", "P.IVA e C.F. 01234567890"},
        {"01234567890", "", "P.IVA e C.F. 01234567890"},
        {"", "NRESTU80A01A944X", "Cod.Fisc. NRESTU80A01A944X"},
        {"", "", "P.IVA / C.F. "},
    };
    int id = 10;
    for (const Case &c : cases) {
        t.insert(
            QStringLiteral("Tab_cli"), {{"ID", id}, {"PIVA", c.piva}, {"CD_CODICE_FISCALE", c.cf}});
        t.insertSale(id, {{"CLIENTEINTESTA", id}});
        dm.OpenSaleForPrint(id);
        EXPECT_EQ(dm.tblClienti().value(QStringLiteral("CLK_PIVA_CF")).toString(),
            QString::fromLatin1(c.label))
            << c.piva << "/" << c.cf;
        EXPECT_EQ(dm.tblClienti().value(QStringLiteral("INDIRIZZO")).toString(), "");
        ++id;
    }
}

TEST_F(StampaVenditaTest, VenueRowInvoiceYearAndVariantFactors)
{
    EXPECT_EQ(dm.LastDocumentLine(), "Grazie e arrivederci");
    t.db().exec(QStringLiteral("update Cliente set DD_ULTIMA_RIGA_DOC = 'A presto'"));
    // The module was not reopened, so the text is read from the row as it stands at the call.
    EXPECT_EQ(dm.LastDocumentLine(), "A presto");

    EXPECT_TRUE(dm.IsMultiplyingVariant(1));
    EXPECT_FALSE(dm.IsMultiplyingVariant(2)); // factor 0
    EXPECT_FALSE(dm.IsMultiplyingVariant(3)); // no factor
    EXPECT_FALSE(dm.IsMultiplyingVariant(4)); // no such variant

    const QDate date(2024, 5, 3);
    // With no numbering row the year comes from the date; once there are rows, their year replaces
    // it. 2023 is the greater year and also has the higher ID.
    EXPECT_EQ(dm.InvoiceYear(date), "2024");
    t.insert(QStringLiteral("T_numfatture"), {{"ID", 1}, {"ANNO", 2019}});
    t.insert(QStringLiteral("T_numfatture"), {{"ID", 2}, {"ANNO", 2023}});
    EXPECT_EQ(dm.InvoiceYear(date), "2023");

    // No event loop runs here, so the timer cannot fire by itself; the test calls its handler,
    // which sets the flag and stops the timer. DataModule1Create then clears the flag.
    dm.TmTimeOut().start(1);
    EXPECT_FALSE(dm.TimedOut());
    dm.TmTimeOutTimer();
    EXPECT_TRUE(dm.TimedOut());
    EXPECT_FALSE(dm.TmTimeOut().isActive());
    dm.DataModule1Create();
    EXPECT_FALSE(dm.TimedOut());
}

TEST(VatSlots, ARateTakesItsSlotOrTheFirstFreeAndAFourthRateGetsOneToo)
{
    VatSlots vat;
    EXPECT_EQ(VatSlotOf(vat, 10), 0);
    EXPECT_EQ(VatSlotOf(vat, 22), 1);
    EXPECT_EQ(VatSlotOf(vat, 10), 0);
    // 0 is a real rate and takes a slot; -1 is refused and uses none up, so 4 still gets slot 3,
    // one more than the three before.
    EXPECT_EQ(VatSlotOf(vat, 0), 2);
    EXPECT_EQ(VatSlotOf(vat, -1), -1);
    EXPECT_EQ(VatSlotOf(vat, 4), 3);
    EXPECT_EQ(VatSlotOf(vat, 4), 3);
    EXPECT_EQ(vat.rates, (QList<double> {10, 22, 0, 4}));
    EXPECT_EQ(vat.amounts.size(), 4);
}

// A discount or surcharge on the whole bill is shared among the rates by their amounts;
// amounts that add up to nothing have no proportion and stay as they are (never a
// division by zero).
TEST(VatSlots, TheRatesShareWhatTheNetDiffersByAndNothingIsDividedByZero)
{
    struct Case {
        const char *name;
        QList<double> amounts;
        double net;
        QList<double> expected;
    };
    // The amounts are scaled by net over their sum: 60 + 40 = 100 against 90 gives 0.9, so 54 and
    // 36. In the refund case 10 - 10 = 0, and the amounts come back unchanged although the net is
    // 5.
    const Case cases[] = {
        {"discount", {60, 40, 0}, 90, {54, 36, 0}},
        {"surcharge", {50, 50, 0}, 110, {55, 55, 0}},
        {"same net", {60, 40, 0}, 100, {60, 40, 0}},
        {"refund against a sale", {10, -10, 0}, 5, {10, -10, 0}},
        {"nothing sold", {0, 0, 0}, 5, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        const QList<double> got = VatAmountsForNet(c.amounts, c.net);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(std::isfinite(got.at(i))) << c.name;
            EXPECT_NEAR(got.at(i), c.expected.at(i), 1e-9) << c.name << " slot " << i;
        }
    }
}

TEST_F(StampaVenditaTest, VenueSwitchesAndArticleDescriptions)
{
    Table &venue = dm.TtCliente();
    EXPECT_FALSE(PrintsPricelessElements(venue));
    EXPECT_TRUE(PrintsVariants(venue) == false); // the field exists and is empty
    EXPECT_FALSE(HasServiceCharge(venue));
    EXPECT_EQ(HotelCustomer(venue), 0);
    t.db().exec(
        QStringLiteral("update Cliente set FL_STAMPA_ELEM_NO_PREZ = 'S', FL_STAMPA_VARIANTI = 'S',"
                       " PC_MAGG_SERVIZIO = 10, CT_CLIENTE_HOTEL = 77"));
    // The update went straight to the database; the open table shows it after a refresh.
    venue.refresh();
    EXPECT_TRUE(PrintsPricelessElements(venue));
    EXPECT_TRUE(PrintsVariants(venue));
    EXPECT_TRUE(HasServiceCharge(venue));
    EXPECT_EQ(HotelCustomer(venue), 77);

    t.insert(QStringLiteral("Tab_arti"),
        {{"ID", 10}, {"DESCRIZIONEBREVE", "Margherita"}, {"FL_MODIFICABILE", "N"},
            {"FL_TRONCA_DESC", "N"}});
    t.insert(QStringLiteral("Tab_arti"),
        {{"ID", 11}, {"DESCRIZIONEBREVE", "Fuori menu"}, {"FL_MODIFICABILE", "S"},
            {"FL_TRONCA_DESC", "S"}});
    Table articles(&t.db(), QStringLiteral("Tab_arti"));
    articles.open();
    bool wrap = true;
    // Article 10 has FL_MODIFICABILE 'N', so its own description is printed and the line's text is
    // ignored. Article 11 has 'S' and takes the line's text, and its FL_TRONCA_DESC 'S' turns wrap
    // off.
    EXPECT_EQ(ArticlePrintDescription(10, articles, QStringLiteral("riga"), &wrap), "Margherita");
    EXPECT_TRUE(wrap);
    EXPECT_EQ(ArticlePrintDescription(11, articles, QStringLiteral("Zuppa del giorno"), &wrap),
        "Zuppa del giorno");
    EXPECT_FALSE(wrap);
    // An unknown article and article 0 give an empty text, not the line's.
    EXPECT_EQ(ArticlePrintDescription(12, articles, QStringLiteral("riga"), &wrap), "");
    EXPECT_EQ(ArticlePrintDescription(0, articles, QStringLiteral("riga"), &wrap), "");
}
