#pragma once

#include "ReportDocument.h"
#include "ReportTotals.h"

#include <QPointF>

// One band of a report: items placed in millimetres from the band's top-left corner,
// which the layout puts at the page's left margin and the band's vertical position.
// A band is as high as its height or its lowest item, whichever is more. It carries the
// amounts it adds to the running totals once it is placed.
class ReportBand {
public:
    ReportBand() = default;
    explicit ReportBand(double height);

    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    // No item and no height: the layout skips it.
    bool isEmpty() const { return m_items.isEmpty() && m_height <= 0; }

    ReportItem &addText(const QRectF &rect, const QString &text, const ReportFont &font = {},
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // The text broken into lines that fit `width`, one item per line, from `y` down.
    // Returns the height used.
    double addWrappedText(double x, double y, double width, const QString &text,
        const ReportFont &font = {}, Qt::Alignment alignment = Qt::AlignLeft);
    ReportItem &addLine(const QPointF &from, const QPointF &to, double penWidth = 0.2);
    // A frame of `penWidth` (0: none) filled with `fill` (invalid: not filled).
    ReportItem &addBox(const QRectF &rect, double penWidth = 0.2, const QColor &fill = {});
    // The picture scaled into the rectangle, keeping its proportions.
    ReportItem &addPicture(const QRectF &rect, const QImage &picture);
    // A page number: `format` with %1 for the page and %2 for the page count.
    ReportItem &addPageNumber(const QRectF &rect, const QString &format,
        const ReportFont &font = {}, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

    // Filled behind the items, over the whole width between the margins.
    void setBackground(const QColor &color) { m_background = color; }
    QColor background() const { return m_background; }
    // A frame around the whole band (0: none).
    void setFrameWidth(double width) { m_frameWidth = width; }
    double frameWidth() const { return m_frameWidth; }

    // The band is placed on a new page (never after an empty one).
    void setStartsNewPage(bool on) { m_startsNewPage = on; }
    bool startsNewPage() const { return m_startsNewPage; }
    // The band is placed at the foot of the page's free space, above the page footer.
    void setAtBottom(bool on) { m_atBottom = on; }
    bool atBottom() const { return m_atBottom; }

    void addTotal(const QString &name, double value) { m_totals.add(name, value); }
    const ReportTotals &totals() const { return m_totals; }

    // Moves every item.
    void translate(double dx, double dy);
    const QList<ReportItem> &items() const { return m_items; }
    // For restyling items (pens, colours, fonts); moving them does not resize the band.
    QList<ReportItem> &items() { return m_items; }

private:
    ReportItem &append(ReportItem item);

    QList<ReportItem> m_items;
    ReportTotals m_totals;
    double m_height = 0;
    QColor m_background;
    double m_frameWidth = 0;
    bool m_startsNewPage = false;
    bool m_atBottom = false;
};
