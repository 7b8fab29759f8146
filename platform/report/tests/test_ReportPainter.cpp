/*
 * Checks that paintReportPage draws a one-line text on exactly the pixels where QPainter's own
 * rectangle layout would put it. Each case is drawn on two equal white images, once by each way,
 * and the images must be identical. Scale, font size and render hints therefore have to agree on
 * both sides.
 */
#include "ReportPainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

constexpr double DotsPerMm = 10;

QImage blank()
{
    // 80 x 14 mm at 10 dots per mm, which leaves room around the 40 x 6 mm cell for a text that
    // runs out of it.
    QImage image(800, 140, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// The item as the painter of a laid-out text draws it: the whole rectangle handed to
// QPainter with the item's alignment.
QImage laidOut(const ReportItem &item)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QFont font = item.font.toQFont();
    // QPainter makes pixels of points as points * dpi / 72, so the image's own dpi cancels out: 9
    // pt gives 9 * 254 / 72 = 31.75 pixels, or 3.175 mm at this scale.
    font.setPointSizeF(item.font.pointSize * 25.4 * DotsPerMm / image.logicalDpiY());
    painter.setFont(font);
    painter.setPen(item.color);
    const QRectF r = item.rect;
    painter.drawText(
        QRectF(r.x() * DotsPerMm, r.y() * DotsPerMm, r.width() * DotsPerMm, r.height() * DotsPerMm),
        int(item.alignment) | Qt::TextDontClip, item.text);
    return image;
}

} // namespace

TEST(ReportPainter, AOneLineTextLandsWhereTheLaidOutTextDoes)
{
    struct Case {
        const char *text;
        Qt::Alignment alignment;
        ReportFont font;
    };
    const Case cases[] = {
        {"1.234,50", Qt::AlignRight | Qt::AlignVCenter, ReportFont::sans(7)},
        {" Totali", Qt::AlignLeft | Qt::AlignVCenter, ReportFont::sans(7, true)},
        {"Caffè e più ", Qt::AlignRight | Qt::AlignVCenter, ReportFont::serif(10)},
        {"Importo €  -12,30", Qt::AlignRight | Qt::AlignVCenter, ReportFont::sans(8, true)},
        {"N° cop. 1/2 «ÀÉÎÕÜ» fi ffl", Qt::AlignHCenter | Qt::AlignVCenter, ReportFont::sans(7)},
        {"Pagina: 3", Qt::AlignHCenter | Qt::AlignBottom, ReportFont::sans(8)},
        {"VERSA", Qt::AlignCenter, ReportFont::mono(9, true)},
        {"Data e ora stampa: 24/12/2026 10:15", Qt::AlignLeft | Qt::AlignTop,
            ReportFont::sans(12, true)},
        // Wider than its cell: it runs out of the rectangle as the laid-out text does.
        {"Classificazione merceologica molto lunga", Qt::AlignRight | Qt::AlignVCenter,
            ReportFont::sans(9)},
    };
    for (const Case &c : cases) {
        ReportItem item;
        item.rect = QRectF(5, 3, 40, 6);
        item.text = QString::fromUtf8(c.text);
        item.alignment = c.alignment;
        item.font = c.font;
        ReportPage page;
        page.items << item;
        QImage painted = blank();
        {
            // The inner block ends this painter before the image is compared.
            QPainter painter(&painted);
            paintReportPage(painter, page, DotsPerMm);
        }
        EXPECT_EQ(painted, laidOut(item)) << c.text;
    }
}
