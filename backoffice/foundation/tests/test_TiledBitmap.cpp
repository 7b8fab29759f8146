/*
 * Checks the tiling of a bitmap over a rectangle, first through TileBitmap on an image and then
 * through the TTiledBitmap control, and also the shared hint and status fonts. Expected pixels are
 * computed from the source tile by remainders, so a shifted, missing or overflowing tile fails.
 */
#include "DTUtil.h"
#include "TTiledBitmap.h"

#include <QFont>
#include <QPainter>
#include <gtest/gtest.h>

using desk::TTiledBitmap;

namespace {

// Every pixel a different colour, so a misplaced tile shows.
QPixmap patterned(int w, int h)
{
    // For the 16 by 12 tile used here the channels reach 150 and 110, so no value wraps and no
    // colour repeats.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 10, y * 10, 99));
    return QPixmap::fromImage(img);
}

} // namespace

TEST(TileBitmap, CoversTheRectangleFromItsTopLeft)
{
    const QPixmap tile = patterned(16, 12);
    const QImage src = tile.toImage();
    // Exact multiples, remainders, smaller than one tile, an offset rectangle.
    for (const QRect r :
        {QRect(0, 0, 64, 48), QRect(0, 0, 70, 50), QRect(0, 0, 5, 3), QRect(7, 9, 33, 25)}) {
        QImage out(80, 60, QImage::Format_RGB32);
        out.fill(Qt::white);
        {
            // The painter must be finished before the image is read, hence the inner block.
            QPainter p(&out);
            TileBitmap(p, tile, r);
        }
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                // The tiles start at the rectangle's corner, not the image's: with the corner at
                // 7,9 the pixel 23,21 gives 16 % 16 and 12 % 12, the tile's 0,0. Outside the
                // rectangle the white must survive.
                const QRgb expected = r.contains(x, y)
                    ? src.pixel((x - r.left()) % 16, (y - r.top()) % 12)
                    : qRgb(255, 255, 255);
                ASSERT_EQ(out.pixel(x, y), expected) << x << "," << y << " in " << r.width();
            }
    }
}

TEST(TileBitmap, EmptyBitmapPaintsNothing)
{
    QImage out(20, 20, QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        TileBitmap(p, QPixmap(), out.rect());
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(out.pixel(x, y), qRgb(255, 255, 255));
}

TEST(TTiledBitmap, PaintsTheTiledCopy)
{
    TTiledBitmap t;
    EXPECT_EQ(t.size(), QSize(50, 50));
    EXPECT_FALSE(t.testAttribute(Qt::WA_OpaquePaintEvent));
    QPixmap tile = patterned(16, 12);
    t.setBitmap(tile);
    tile.fill(Qt::black); // the control keeps its own copy
    // The control is declared opaque only once it has a bitmap to cover its whole area.
    EXPECT_TRUE(t.testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage img = t.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage src = patterned(16, 12).toImage();
    for (const QPoint p : {QPoint(0, 0), QPoint(49, 49), QPoint(17, 13), QPoint(33, 47)})
        EXPECT_EQ(img.pixel(p), src.pixel(p.x() % 16, p.y() % 12)) << p.x() << "," << p.y();
}

TEST(DTUtil, HintFonts)
{
    EXPECT_EQ(DefaultHintFont().family(), "MS Sans Serif");
    EXPECT_EQ(DefaultHintFont().pointSize(), 8);
    EXPECT_EQ(&DefaultHintFont(), &DefaultHintFont()); // one font for the whole run
    // QFont gives -1 for the unit its size was not set in, so the sum is positive whichever unit
    // is used: 9 points give 9 - 1 = 8.
    EXPECT_GT(SystemStatusFont().pointSizeF() + SystemStatusFont().pixelSize(), 0);
}
