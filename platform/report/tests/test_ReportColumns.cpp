/*
 * Checks how report columns turn widths, order and visibility into positions, and how captions,
 * cells and separators are laid into a band from them. Both tests start from the same five invoice
 * columns and change them before comparing. In the first test each block works on the state left
 * by the one before, so its steps cannot be reordered.
 */
#include "ReportColumns.h"
#include "ReportTestPrint.h"

#include <gtest/gtest.h>

namespace {

ReportColumns invoiceColumns()
{
    ReportColumns columns;
    columns.setLeft(5);
    columns.add({"qta", "Q.tà", 15, Qt::AlignRight});
    columns.add({"descrizione", "Descrizione", 90});
    columns.add({"prezzo", "Prezzo", 25, Qt::AlignRight});
    columns.add({"iva", "IVA %", 15, Qt::AlignRight});
    columns.add({"importo", "Importo", 25, Qt::AlignRight});
    return columns;
}

} // namespace

TEST(ReportColumns, RearrangingMovesTheColumnsThatFollow)
{
    ReportColumns columns = invoiceColumns();
    EXPECT_EQ(columns.left("qta"), 5);
    // A column starts where the widths before it end: 5 + 15 + 90 + 25 + 15 = 150. The total of
    // 170 leaves out the left offset.
    EXPECT_EQ(columns.left("importo"), 150);
    EXPECT_EQ(columns.totalWidth(), 170);

    columns.move("importo", 0);
    EXPECT_EQ(columns.order(), QStringList({"importo", "qta", "descrizione", "prezzo", "iva"}));
    EXPECT_EQ(columns.left("importo"), 5);
    EXPECT_EQ(columns.left("qta"), 30);

    // A hidden column has no position and takes no room: prezzo moves up to 5 + 25 + 15 = 45.
    columns.setVisible("descrizione", false);
    EXPECT_EQ(columns.left("descrizione"), -1);
    EXPECT_EQ(columns.left("prezzo"), 45);
    EXPECT_EQ(columns.totalWidth(), 80);

    // Unknown and repeated names are skipped; columns left out follow in their earlier order, the
    // hidden one included.
    columns.setOrder({"iva", "nessuna", "qta", "iva"});
    EXPECT_EQ(columns.order(), QStringList({"iva", "qta", "importo", "descrizione", "prezzo"}));
    columns.move("prezzo", 99);
    EXPECT_EQ(columns.order().last(), "prezzo");
    columns.move("nessuna", 0);
    EXPECT_EQ(columns.order().first(), "iva");
}

TEST(ReportColumns, RowsFollowTheOrderAndStayInsideTheirColumns)
{
    ReportColumns columns = invoiceColumns();
    columns.setOrder({"descrizione", "qta"});
    columns.setWidth("qta", 6);

    ReportBand band;
    const ReportFont font = ReportFont::sans(9);
    columns.addCaptions(band, 0, 5, font);
    columns.addCells(
        band, 5, 5, {{"qta", "12345"}, {"descrizione", "Acqua"}, {"importo", "2,00"}}, font);
    columns.addSeparators(band, 0, 10);

    QStringList texts;
    for (const ReportItem &item : band.items()) {
        if (item.kind == ReportItem::Kind::Text)
            texts.append(item.text);
    }
    // Captions in the new order, then the row without its missing values; the texts of
    // the quantity cut to its 6 mm column.
    ASSERT_EQ(texts.size(), 8);
    EXPECT_EQ(texts[0], "Descrizione");
    EXPECT_TRUE(QStringLiteral("Q.tà").startsWith(texts[1]));
    EXPECT_EQ(texts.mid(2, 3), QStringList({"Prezzo", "IVA %", "Importo"}));
    EXPECT_EQ(texts[5], "Acqua");
    EXPECT_TRUE(QStringLiteral("12345").startsWith(texts[6]));
    EXPECT_LT(texts[6].size(), 5);
    EXPECT_EQ(texts[7], "2,00");

    // Five captions and two cells come before this item, and the separators were added after it.
    // Its column starts at 141 and the text 0.8 mm further in.
    const ReportItem &amount = band.items()[7];
    EXPECT_EQ(amount.rect.left(), 5 + 90 + 6 + 25 + 15 + 0.8);
    EXPECT_TRUE(amount.alignment & Qt::AlignRight);
    // Six separators: both ends and between five columns.
    EXPECT_EQ(band.items().size(), 8 + 6);
}
