/*
 * Checks the 3D-look labels, panel and header by their geometry and by the pixels they paint.
 * TextPasses is tested first as plain data, since it gives the order and shifts of the coloured
 * copies that make up a 3D caption. The widget tests then give text, highlight and shadow colours
 * found nowhere else in the picture, grab the widget, and compare the bounding boxes or single
 * pixels of those colours with computed positions. This works only with unsmoothed text, hence the
 * shared plainFont().
 */
#include "PixelScan.h"
#include "TLabel3D.h"
#include "TMrvHeader.h"
#include "TPanel3D.h"
#include "TRotateLabel3D.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// Unsmoothed text so that each pass keeps its exact colour.
QFont plainFont(int px = 24)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QImage grabImage(QWidget &w)
{
    // RGB32 pixels read back with alpha 0xff, as qRgb() makes them, so colours can be compared
    // directly.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// One call of TextPasses and the shifts it must give. A negative shift moves a copy up and left, a
// positive one down and right.
struct PassCase {
    TFont3D font3D;
    int offset;
    bool pyramid;
    QVector<int> light, shadow;
};

} // namespace

TEST(TextPasses, ShiftsOfEachKind)
{
    // Without a pyramid there is one copy at the full offset; with it, one for each step from the
    // offset down to 1, the farthest first so that nearer copies are painted over it. lsMoreRaised
    // with offset 2 gives light at -2, -1 and shadow at 2, 1.
    const PassCase cases[] = {
        {TFont3D::None, 2, false, {}, {}},
        {TFont3D::lsRaised, 1, false, {-1}, {}},
        {TFont3D::lsRaised, 3, true, {-3, -2, -1}, {}},
        {TFont3D::lsMoreRaised, 2, false, {-2}, {2}},
        {TFont3D::lsMoreRaised, 2, true, {-2, -1}, {2, 1}},
        {TFont3D::lsLowered, 1, false, {1}, {}},
        {TFont3D::lsMoreLowered, 1, false, {1}, {-1}},
        {TFont3D::lsMoreLowered, 3, true, {3, 2, 1}, {-3, -2, -1}},
    };
    for (const PassCase &c : cases) {
        const QVector<TextPass> passes = TextPasses(c.font3D, c.offset, c.offset, c.pyramid);
        QVector<int> light, shadow;
        // The final pass is the text itself and is left out here. For TFont3D::None it is the only
        // pass, so both lists stay empty.
        for (const TextPass &p : passes.first(passes.size() - 1))
            (p.kind == TextPass::Light ? light : shadow).append(p.shift);
        EXPECT_EQ(light, c.light) << int(c.font3D) << " " << c.offset;
        EXPECT_EQ(shadow, c.shadow) << int(c.font3D) << " " << c.offset;
        // Light layers come first, the text itself last and in place.
        EXPECT_EQ(passes.last().kind, TextPass::Text);
        EXPECT_EQ(passes.last().shift, 0);
    }
    // The rotated label's two offsets count separately.
    const QVector<TextPass> rot = TextPasses(TFont3D::lsMoreRaised, 1, 3, true);
    // One light copy for offset 1, three shadow copies for offset 3 and the text: 1 + 3 + 1 = 5.
    // The shadows run 3, 2, 1 from index 1, so index 3 holds shift 1.
    ASSERT_EQ(rot.size(), 5);
    EXPECT_EQ(rot[0].shift, -1);
    EXPECT_EQ(rot[1].shift, 3);
    EXPECT_EQ(rot[3].shift, 1);
}

TEST(TLabel3D, DefaultsAndPassesOnScreen)
{
    TLabel3D d;
    EXPECT_EQ(d.FontOffset(), 1);
    EXPECT_FALSE(d.FontPyramid());
    EXPECT_EQ(d.Font3D(), TFont3D::lsLowered);
    EXPECT_TRUE(d.Transparent());
    EXPECT_EQ(d.FontLightColor(), SysColor::btnHighlight());
    EXPECT_EQ(d.FontShadowColor(), SysColor::btnShadow());

    QWidget host;
    host.resize(200, 60);
    // The label is transparent by default, so the host must paint a known white behind it.
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(Qt::white));
    TLabel3D label("Il", &host);
    label.setGeometry(10, 10, 150, 40);
    label.setFont(plainFont());
    label.setFontColor(Qt::blue);
    label.setFontLightColor(Qt::red);
    label.setFontShadowColor(Qt::green);

    // lsRaised, offset 1: the highlight one pixel up and left, the caption on top.
    label.setFont3D(TFont3D::lsRaised);
    QImage img = grabImage(host);
    QRect text = BoundingBoxOf(img, qRgb(0, 0, 255));
    QRect light = BoundingBoxOf(img, qRgb(255, 0, 0));
    ASSERT_FALSE(text.isNull());
    // Only the top left corner can be compared exactly: the caption is painted later and covers
    // most of the highlight.
    EXPECT_EQ(light.topLeft(), text.topLeft() - QPoint(1, 1));
    EXPECT_LE(light.bottom(), text.bottom());
    EXPECT_EQ(CountOf(img, qRgb(0, 255, 0)), 0);
    EXPECT_NEAR(text.left(), 12, 2); // left aligned, from the top of the client area
    EXPECT_LT(text.top(), 20);

    // lsMoreLowered with a pyramid of 3: highlights at +3..+1, shadows at -3..-1.
    label.setFont3D(TFont3D::lsMoreLowered);
    label.setFontPyramid(true);
    label.setFontOffset(3);
    label.setAlignment(Qt::AlignHCenter); // keeps the up-left layers off the edge
    img = grabImage(host);
    text = BoundingBoxOf(img, qRgb(0, 0, 255));
    light = BoundingBoxOf(img, qRgb(255, 0, 0));
    const QRect shadow = BoundingBoxOf(img, qRgb(0, 255, 0));
    // The farthest copy sticks out of the caption on its own side, so the distance between the box
    // corners is the full offset, however much is covered in between.
    EXPECT_EQ(light.bottomRight(), text.bottomRight() + QPoint(3, 3));
    EXPECT_EQ(shadow.topLeft(), text.topLeft() - QPoint(3, 3));

    // Opaque: the client area is filled with Color first.
    label.setTransparent(false);
    label.setColor(Qt::yellow);
    img = grabImage(host);
    // The label covers (10, 10) to (159, 49) of the host. (11, 48) is its bottom left corner,
    // clear of the text, and (5, 5) lies outside it and must stay white.
    EXPECT_EQ(img.pixel(11, 48), qRgb(255, 255, 0));
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255));
}

TEST(TLabel3D, WrapsWordsWhateverTheWidth)
{
    TLabel3D label("uno due tre quattro cinque");
    label.resize(60, 200);
    label.setFont(plainFont(14));
    label.setFont3D(TFont3D::None);
    label.setFontColor(Qt::blue);
    const QRect text = BoundingBoxOf(grabImage(label), qRgb(0, 0, 255));
    // The label is 60 wide, so 59 is its last column. Staying within it could also mean a clipped
    // single line, which the height check below rules out.
    EXPECT_LE(text.right(), 59);
    EXPECT_GT(text.height(), 3 * QFontMetrics(plainFont(14)).height());
}

TEST(TPanel3D, BevelsBorderAndCaptionBand)
{
    TPanel3D panel;
    EXPECT_EQ(panel.BevelOuter(), TPanelBevel::bvRaised);
    EXPECT_EQ(panel.BevelInner(), TPanelBevel::bvNone);
    EXPECT_EQ(panel.Font3D(), TFont3D::lsLowered);

    panel.resize(200, 61);
    panel.setFont(plainFont(16));
    panel.setBevelWidth(2);
    panel.setBorderWidth(3);
    panel.setBevelInner(TPanelBevel::bvLowered);
    panel.setColor(Qt::yellow);
    panel.setFontOffset(2);
    panel.setFont3D(TFont3D::None);
    panel.setFontColor(Qt::blue);
    panel.setCaption("W");
    const QImage img = grabImage(panel);

    const QRgb hi = SysColor::btnHighlight().rgb(), sh = SysColor::btnShadow().rgb();
    // From the left edge the columns are: outer bevel 0 and 1, border 2 to 4, inner bevel 5 and 6,
    // then the inside from 7. The right side mirrors this from 199 down to 193. A raised bevel is
    // light at the left and top and dark at the right and bottom; a lowered one is the reverse.
    EXPECT_EQ(img.pixel(0, 0), hi); // outer raised bevel
    EXPECT_EQ(img.pixel(1, 30), hi);
    EXPECT_EQ(img.pixel(199, 30), sh);
    EXPECT_EQ(img.pixel(100, 59), sh);
    EXPECT_EQ(img.pixel(3, 30), qRgb(255, 255, 0)); // border in Color
    EXPECT_EQ(img.pixel(5, 30), sh); // inner lowered bevel
    EXPECT_EQ(img.pixel(194, 30), hi);
    EXPECT_EQ(img.pixel(8, 30), qRgb(255, 255, 0)); // the rest in Color

    // Outer bevel 2, border 3 and inner bevel 2 take 7 pixels on each side: 200 - 14 = 186 and 61
    // - 14 = 47.
    EXPECT_EQ(panel.innerRect(), QRect(7, 7, 186, 47));
    const int h = QFontMetrics(plainFont(16)).height();
    const QRect band = panel.captionRect();
    // 7 and 54 are the top and the end of the inner rectangle, so one text line is centred between
    // them. The band then grows by the FontOffset of 2 above and below, the room that shifted
    // copies would take. For a line height of 19 it starts at 42 / 2 - 2 = 19 and is 23 high.
    EXPECT_EQ(band.top(), (7 + 54 - h) / 2 - 2);
    EXPECT_EQ(band.height(), h + 4);
    // The caption is centred in the band, horizontally in the panel.
    const QRect text = BoundingBoxOf(img, qRgb(0, 0, 255));
    ASSERT_FALSE(text.isNull());
    EXPECT_TRUE(band.contains(text));
    EXPECT_NEAR(text.center().x(), 100, 2);
}

TEST(TRotateLabel3D, StartingPointByQuadrant)
{
    // Unequal sizes in both directions, so that a swapped width and height shows up in the result.
    const QSize text(40, 10), client(100, 200);
    struct Case {
        int esc;
        Qt::Alignment align;
        TFontVAlignment v;
        QPoint expected;
    };
    // The escapement is in tenths of a degree, counter-clockwise, and the point is where the text
    // starts, not the corner of its box. At 900 the 40 x 10 text stands 10 wide and 40 high and
    // starts at its foot: centred that is (50 - 5, 100 + 20) = (45, 120). Angles between quarter
    // turns follow the quadrant they fall in: 450 is placed like 0, giving (100 - 40, 200 - 10),
    // and 1799 like 900. 3600 counts as 0.
    const Case cases[] = {
        {0, Qt::AlignLeft, TFontVAlignment::taTop, {0, 0}},
        {450, Qt::AlignRight, TFontVAlignment::taBottom, {60, 190}},
        {3600, Qt::AlignHCenter, TFontVAlignment::taVCenter, {30, 95}},
        {900, Qt::AlignHCenter, TFontVAlignment::taVCenter, {45, 120}},
        {900, Qt::AlignLeft, TFontVAlignment::taTop, {0, 40}},
        {1799, Qt::AlignRight, TFontVAlignment::taBottom, {90, 200}},
        {1800, Qt::AlignLeft, TFontVAlignment::taTop, {40, 10}},
        {2000, Qt::AlignHCenter, TFontVAlignment::taVCenter, {70, 105}},
        {2700, Qt::AlignRight, TFontVAlignment::taBottom, {100, 160}},
        {3599, Qt::AlignHCenter, TFontVAlignment::taVCenter, {55, 80}},
        {2700, Qt::AlignLeft, TFontVAlignment::taTop, {10, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TRotateLabel3D::TextOrigin(c.esc, c.align, c.v, text, client), c.expected)
            << c.esc;
}

TEST(TRotateLabel3D, DrawnTextStaysInItsRotatedExtent)
{
    QWidget host;
    host.resize(120, 220);
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(Qt::white));
    TRotateLabel3D label(&host);
    EXPECT_EQ(label.FontVAlignment(), TFontVAlignment::taVCenter);
    EXPECT_EQ(label.FontEscapement(), 0);
    label.setGeometry(10, 10, 100, 200);
    label.setFont(plainFont(20));
    label.setCaption("Ruota");
    label.setFont3D(TFont3D::None);
    label.setFontColor(Qt::blue);
    label.setAlignment(Qt::AlignHCenter);
    // Taken while the escapement is still 0: width runs along the text and height across it. The
    // quarter turns below swap the two.
    const QSize e = label.textExtent();
    for (int esc : {0, 900, 1800, 2700}) {
        label.setFontEscapement(esc);
        // textOrigin() is relative to the label, which sits at (10, 10) in the grabbed host.
        const QPoint o = label.textOrigin() + QPoint(10, 10);
        QRect expected;
        // The box lies on a different side of the starting point at each turn: right and down at
        // 0, right and up at 900, left and up at 1800, left and down at 2700.
        switch (esc) {
        case 0:
            expected = QRect(o.x(), o.y(), e.width(), e.height());
            break;
        case 900:
            expected = QRect(o.x(), o.y() - e.width(), e.height(), e.width());
            break;
        case 1800:
            expected = QRect(o.x() - e.width(), o.y() - e.height(), e.width(), e.height());
            break;
        default:
            expected = QRect(o.x() - e.height(), o.y(), e.height(), e.width());
            break;
        }
        const QRect drawn = BoundingBoxOf(grabImage(host), qRgb(0, 0, 255));
        ASSERT_FALSE(drawn.isNull()) << esc;
        // One pixel of slack on each side allows for rounding when the glyphs are rotated.
        EXPECT_TRUE(expected.adjusted(-1, -1, 1, 1).contains(drawn)) << esc;
        // Vertical text is taller than wide, horizontal text wider than tall.
        EXPECT_EQ(drawn.height() > drawn.width(), esc == 900 || esc == 2700) << esc;
    }
    // The edge case: 900, centred both ways.
    label.setFontEscapement(900);
    // The label's centre is (50, 100). Upward text starts half a line height to the left of it and
    // half a text length below it.
    EXPECT_EQ(label.textOrigin(), QPoint(50 - e.height() / 2, 100 + e.width() / 2));
}

TEST(TMrvHeader, SectionsBevelAndSeparators)
{
    TMrvHeader h;
    EXPECT_EQ(h.Bevel(), THeaderBevel::bvRaised);
    EXPECT_EQ(h.BevelWidth(), 1);
    EXPECT_TRUE(h.Column3D());
    h.resize(300, 24);
    h.setSections({"Codice", "Descrizione", "Note"});
    h.setSectionWidth(0, 80);
    h.setSectionWidth(1, 150);
    // From left + BevelWidth + 1 to left + width - BevelWidth - 1; the last to the edge.
    EXPECT_EQ(h.sectionRect(0), QRect(QPoint(2, 1), QPoint(77, 22)));
    // The formula's right end is one past the last pixel, while this QRect takes the last pixel
    // itself. Section 1 starts at 80, so its text begins at 82 and ends before 80 + 150 - 2 = 228,
    // at 227. The last section has no width set and runs to the header's end: 300 - 2 = 298, so
    // 297.
    EXPECT_EQ(h.sectionRect(1), QRect(QPoint(82, 1), QPoint(227, 22)));
    EXPECT_EQ(h.sectionRect(2), QRect(QPoint(232, 1), QPoint(297, 22)));

    h.setFont3D(TFont3D::None);
    const QRgb hi = SysColor::btnHighlight().rgb(), sh = SysColor::btnShadow().rgb();
    QImage img = grabImage(h);
    EXPECT_EQ(img.pixel(40, 0), hi);
    EXPECT_EQ(img.pixel(40, 23), sh);
    // A separator is two pixels wide across the boundary at 80: the last column of section 0 is
    // dark and the first of section 1 light. Column 81 is plain face again, just before the text
    // area at 82.
    EXPECT_EQ(img.pixel(79, 10), sh); // separator after section 0
    EXPECT_EQ(img.pixel(80, 10), hi);
    EXPECT_EQ(img.pixel(229, 10), sh);
    EXPECT_EQ(img.pixel(230, 10), hi);
    EXPECT_EQ(img.pixel(81, 10), SysColor::btnFace().rgb());

    // A lowered bevel swaps light and dark in the separators as well as along the edge.
    h.setBevel(THeaderBevel::bvLowered);
    img = grabImage(h);
    EXPECT_EQ(img.pixel(40, 0), sh);
    EXPECT_EQ(img.pixel(79, 10), hi);
    EXPECT_EQ(img.pixel(80, 10), sh);

    // Column3D governs the separators and Bevel the outer edge, so both are turned off before the
    // same places are expected to show the bare face colour.
    h.setColumn3D(false);
    h.setBevel(THeaderBevel::bvNone);
    img = grabImage(h);
    EXPECT_EQ(img.pixel(79, 10), SysColor::btnFace().rgb());
    EXPECT_EQ(img.pixel(40, 0), SysColor::btnFace().rgb());
}
