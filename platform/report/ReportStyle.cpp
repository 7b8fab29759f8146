/*
 * Turns the shared settings into band contents: a heading gets its texts and background here,
 * while frame widths are put on by a separate call.
 */
#include "ReportStyle.h"

void ReportStyle::applyFrame(ReportBand &band) const
{
    band.setFrameWidth(frameWidth);
    for (ReportItem &item : band.items()) {
        if (item.kind == ReportItem::Kind::Box)
            item.penWidth = frameWidth;
    }
}

ReportBand ReportStyle::heading(const QString &title, const QString &rightText, double width) const
{
    ReportBand band(16);
    band.setBackground(headingBackground);
    band.addText(QRectF(2, 1, width * 0.65, 8), title, ReportFont::sans(13, true));
    band.addText(QRectF(2, 9, width * 0.65, 6), companyName, ReportFont::sans(10));
    // At a width of 80 this spans 52 to 78, 2 mm short of the edge.
    band.addText(QRectF(width * 0.65, 9, width * 0.35 - 2, 6), rightText, ReportFont::sans(8),
        Qt::AlignRight | Qt::AlignVCenter);
    return band;
}
