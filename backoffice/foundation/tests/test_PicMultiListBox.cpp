/*
 * Checks the multi-column list box, whose items are single strings cut into columns at a
 * separator. The column properties act on the column chosen with setColumn, so the tests select
 * first and set or read afterwards. Painting is checked by calling DrawItem on an image and
 * reading single pixels, which fixes the geometry, the picture's transparent colour and the
 * selection bar.
 */
#include "PixelScan.h"
#include "TPicMultiListBox.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct ListFixture : ::testing::Test {
    TPicMultiListBox list;
    void SetUp() override
    {
        list.resize(420, 100);
        list.setColumn(0);
        list.setColumnWidth(80);
        list.setColumn(1);
        list.setColumnWidth(300);
        list.setColumn(2);
        list.setColumnWidth(0);
        // Leaves column 0 selected: a test that sets a column property without choosing a column
        // reaches this one.
        list.setColumn(0);
        list.addItem("001|Bar|x");
        list.addItem("a|b");
    }
    // Paints one item on a white 420 by 20 image; RGB32 pixels read back opaque, so they compare
    // directly with qRgb values.
    QImage drawItem(int row, bool selected, bool focused = false)
    {
        QImage img(420, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        list.DrawItem(p, img.rect(), row, selected, focused);
        return img;
    }
};

} // namespace

TEST_F(ListFixture, DefaultsAndPerColumnSettings)
{
    TPicMultiListBox d;
    EXPECT_EQ(d.Column(), 0);
    EXPECT_EQ(d.ColumnWidth(), 0);
    EXPECT_EQ(d.ColumnAlignment(), Qt::AlignLeft);
    EXPECT_EQ(d.ColumnColor(), SysColor::window());
    EXPECT_EQ(d.BarStyle(), TBarStyle::lsLowered);
    EXPECT_EQ(d.TransparentColor(), QColor(128, 128, 128));
    EXPECT_EQ(d.CharSeparator(), QChar('|'));
    EXPECT_FALSE(d.BarRectFocus());
    EXPECT_EQ(d.TextAlignment(), Qt::AlignHCenter);

    // Column only selects the entry the column properties reach.
    list.setColumn(1);
    EXPECT_EQ(list.ColumnWidth(), 300);
    list.setColumnColor(Qt::yellow);
    list.setColumn(0);
    EXPECT_EQ(list.ColumnWidth(), 80);
    EXPECT_EQ(list.ColumnColor(), SysColor::window());
    list.setColumn(1);
    EXPECT_EQ(list.ColumnColor(), QColor(Qt::yellow));
}

TEST_F(ListFixture, ColumnTextOfTheSelectedItem)
{
    EXPECT_EQ(list.ColumnText(), QString()); // nothing selected
    list.setCurrentRow(0);
    const char *expected[] = {"001", "Bar", "x", ""};
    for (int c = 0; c < 4; ++c) {
        list.setColumn(c);
        EXPECT_EQ(list.ColumnText(), expected[c]) << c;
    }
    list.setCurrentRow(1);
    list.setColumn(2);
    EXPECT_EQ(list.ColumnText(), QString()); // "a|b" has no third piece
    // The pieces are cut when asked for: with another separator the same item is one piece.
    list.setCharSeparator(';');
    list.setColumn(0);
    EXPECT_EQ(list.ColumnText(), "a|b");
}

TEST_F(ListFixture, PiecesLandInTheirColumns)
{
    list.setPicItemWidth(18);
    list.setPicLeftMargin(2);
    list.setTextMargin(3);
    const QRect item(0, 0, 420, 20);
    // The picture takes 2 + 18 = 20 pixels, so column 0's cell spans 0 to 99 and its text 20 + 3 =
    // 23 to 99 - 3 = 96. Column 1 spans 100 to 399, its text 103 to 396. The corners are
    // inclusive.
    EXPECT_EQ(list.pieceRect(item, 0), QRect(QPoint(23, 1), QPoint(96, 18)));
    EXPECT_EQ(list.pieceRect(item, 1), QRect(QPoint(103, 1), QPoint(396, 18)));
    EXPECT_TRUE(list.pieceRect(item, 2).isEmpty()); // width 0 shows nothing

    // Nothing drawn past the two columns: the x of the third piece is not shown.
    list.setFont(QFont("DejaVu Sans", 10));
    const QImage img = drawItem(0, false);
    const QRect text = BoundingBoxOf(img, list.palette().color(QPalette::Text).rgb());
    ASSERT_FALSE(text.isNull());
    EXPECT_GE(text.left(), 23);
    EXPECT_LE(text.right(), 396);
}

TEST_F(ListFixture, BackgroundsBarAndPicture)
{
    list.setPicItemWidth(18);
    list.setPicLeftMargin(2);
    list.setColumnColor(Qt::yellow); // column 0
    QImage pic(16, 16, QImage::Format_RGB32);
    pic.fill(QColor(128, 128, 128)); // TransparentColor
    pic.setPixel(8, 8, qRgb(0, 0, 255));
    list.item(0)->setData(TPicMultiListBox::PictureRole, QPixmap::fromImage(pic));

    // Unselected: column 0's cell (widened by the picture column) in its colour.
    QImage img = drawItem(0, false);
    // The cell is 20 + 80 = 100 pixels wide: 99 is its last pixel and 100 the first of column 1.
    EXPECT_EQ(img.pixel(99, 0), qRgb(255, 255, 0));
    EXPECT_EQ(img.pixel(100, 0), SysColor::window().rgb());
    // The picture at PicLeftMargin, centred vertically, its grey in column 0's colour.
    EXPECT_EQ(img.pixel(2 + 8, 2 + 8), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(2 + 1, 2 + 1), qRgb(255, 255, 0));

    // Selected: a lowered one-pixel frame and BarBackColor, the picture's grey too.
    list.setBarBackColor(Qt::darkBlue);
    list.setBarShadowColor(Qt::black);
    list.setBarLightColor(Qt::white);
    img = drawItem(0, true);
    // Lowered means the shadow colour at the top left and the light colour at the bottom right;
    // raised puts the light colour at the top left.
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(419, 19), qRgb(255, 255, 255));
    // The mask drops the alpha byte, leaving the colour alone to compare.
    EXPECT_EQ(img.pixel(200, 10) & 0xffffff, QColor(Qt::darkBlue).rgb() & 0xffffff);
    EXPECT_EQ(img.pixel(3, 3), QColor(Qt::darkBlue).rgb());
    list.setBarStyle(TBarStyle::lsRaised);
    img = drawItem(0, true);
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    list.setBarStyle(TBarStyle::None);
    img = drawItem(0, true);
    // Without a frame the bar's colour reaches the corner pixel.
    EXPECT_EQ(img.pixel(0, 0), QColor(Qt::darkBlue).rgb());

    // A picture as tall as the item is not drawn.
    list.item(0)->setData(
        TPicMultiListBox::PictureRole, QPixmap::fromImage(QImage(16, 20, QImage::Format_RGB32)));
    img = drawItem(0, false);
    // Picture and item are both 20 pixels high, so the cell shows its plain colour.
    EXPECT_EQ(img.pixel(5, 10), qRgb(255, 255, 0));
}
