/*
 * Builds the items of a band and keeps its height in step with them. The add methods fill in a
 * ReportItem and pass through append, which stretches the band to the item's lower edge. The
 * reference they return lets the caller restyle the item, but it points into the list and may
 * dangle once another item is added.
 */
#include "ReportBand.h"

#include "ReportText.h"

ReportBand::ReportBand(double height)
    : m_height(height)
{
}

ReportItem &ReportBand::append(ReportItem item)
{
    // A line's rectangle runs from its start to its end, so one drawn upwards from y 10 to y 4 has
    // its bottom at 4; the larger value is the real lower edge.
    const double bottom = item.kind == ReportItem::Kind::Line
        ? qMax(item.rect.top(), item.rect.bottom())
        : item.rect.bottom();
    m_height = qMax(m_height, bottom);
    m_items.append(std::move(item));
    return m_items.last();
}

ReportItem &ReportBand::addText(
    const QRectF &rect, const QString &text, const ReportFont &font, Qt::Alignment alignment)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Text;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.alignment = alignment;
    return append(std::move(item));
}

double ReportBand::addWrappedText(double x, double y, double width, const QString &text,
    const ReportFont &font, Qt::Alignment alignment)
{
    const double lineHeight = ReportText::lineHeight(font);
    const QStringList lines = ReportText::wrap(text, font, width);
    double top = y;
    for (const QString &line : lines) {
        // Only the horizontal part of the alignment is kept, since each line fills a rectangle
        // exactly one line high.
        addText(QRectF(x, top, width, lineHeight), line, font,
            (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        top += lineHeight;
    }
    // Three lines of 4 mm give 12, so the caller can place the next item at y plus the result.
    return top - y;
}

ReportItem &ReportBand::addLine(const QPointF &from, const QPointF &to, double penWidth)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Line;
    item.rect = QRectF(from, to);
    item.penWidth = penWidth;
    return append(std::move(item));
}

ReportItem &ReportBand::addBox(const QRectF &rect, double penWidth, const QColor &fill)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Box;
    item.rect = rect;
    item.penWidth = penWidth;
    item.fill = fill;
    return append(std::move(item));
}

ReportItem &ReportBand::addPicture(const QRectF &rect, const QImage &picture)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Picture;
    item.rect = rect;
    item.picture = picture;
    return append(std::move(item));
}

ReportItem &ReportBand::addPageNumber(
    const QRectF &rect, const QString &format, const ReportFont &font, Qt::Alignment alignment)
{
    ReportItem &item = addText(rect, format, font, alignment);
    // The text remains the unfilled pattern; this flag marks it as one awaiting page numbers.
    item.pageNumber = true;
    return item;
}

void ReportBand::translate(double dx, double dy)
{
    for (ReportItem &item : m_items) {
        item.rect.translate(dx, dy);
        // The height only grows here: moving items up leaves the band as high as it was.
        m_height = qMax(m_height, qMax(item.rect.top(), item.rect.bottom()));
    }
}
