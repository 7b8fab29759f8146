/*
 * Keeps the columns in print order and works out horizontal positions on demand, storing none. The
 * caption row, value rows, separators and left() each start at m_left and add up the widths of
 * visible columns, so they line up as long as order, visibility and widths stay the same between
 * the calls. Edits find their column through indexOf() and skip unknown keys.
 */
#include "ReportColumns.h"

#include "ReportText.h"

void ReportColumns::add(const ReportColumn &column)
{
    m_columns.append(column);
}

int ReportColumns::indexOf(const QString &key) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].key == key)
            return i;
    }
    return -1;
}

void ReportColumns::move(const QString &key, int position)
{
    const int from = indexOf(key);
    if (from < 0)
        return;
    // The list holds at least the column just found, so the upper bound is never below 0.
    const int to = qBound(0, position, int(m_columns.size()) - 1);
    m_columns.move(from, to);
}

void ReportColumns::setOrder(const QStringList &keys)
{
    int position = 0;
    for (const QString &key : keys) {
        const int from = indexOf(key);
        // Slots below position are already settled. With columns A, B, C and keys C, X, A: C moves
        // to 0, X gives -1 and is skipped, A stays at 1 and B ends last. A second C would be found
        // at 0 and skipped.
        if (from < position)
            continue; // unknown, or named twice
        m_columns.move(from, position++);
    }
}

QStringList ReportColumns::order() const
{
    QStringList keys;
    for (const ReportColumn &column : m_columns)
        keys.append(column.key);
    return keys;
}

void ReportColumns::setVisible(const QString &key, bool visible)
{
    const int i = indexOf(key);
    if (i >= 0)
        m_columns[i].visible = visible;
}

void ReportColumns::setWidth(const QString &key, double width)
{
    const int i = indexOf(key);
    if (i >= 0)
        m_columns[i].width = qMax(0.0, width);
}

double ReportColumns::left(const QString &key) const
{
    double x = m_left;
    for (const ReportColumn &column : m_columns) {
        if (!column.visible)
            continue;
        if (column.key == key)
            return x;
        x += column.width;
    }
    return -1;
}

double ReportColumns::totalWidth() const
{
    double width = 0;
    for (const ReportColumn &column : m_columns) {
        if (column.visible)
            width += column.width;
    }
    return width;
}

void ReportColumns::addCell(ReportBand &band, const ReportColumn &column, double x, double y,
    double height, const QString &text, const ReportFont &font) const
{
    if (text.isEmpty())
        return;
    // Padding comes off both sides: a width of 20 with padding 0.8 leaves 18.4. A column narrower
    // than its padding gets 0, not a negative width.
    const double inner = qMax(0.0, column.width - 2 * m_padding);
    band.addText(QRectF(x + m_padding, y, inner, height), ReportText::cut(text, font, inner), font,
        (column.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

void ReportColumns::addCaptions(
    ReportBand &band, double y, double height, const ReportFont &font) const
{
    double x = m_left;
    for (const ReportColumn &column : m_columns) {
        if (!column.visible)
            continue;
        addCell(band, column, x, y, height, column.caption, font);
        x += column.width;
    }
}

void ReportColumns::addCells(ReportBand &band, double y, double height,
    const QHash<QString, QString> &values, const ReportFont &font) const
{
    double x = m_left;
    for (const ReportColumn &column : m_columns) {
        if (!column.visible)
            continue;
        // A missing key yields an empty string, which addCell() drops; x still moves past the
        // column.
        addCell(band, column, x, y, height, values.value(column.key), font);
        x += column.width;
    }
}

void ReportColumns::addSeparators(ReportBand &band, double y, double height, double penWidth) const
{
    double x = m_left;
    band.addLine(QPointF(x, y), QPointF(x, y + height), penWidth);
    for (const ReportColumn &column : m_columns) {
        if (!column.visible)
            continue;
        // One line per visible right edge, so a hidden column leaves no doubled line.
        x += column.width;
        band.addLine(QPointF(x, y), QPointF(x, y + height), penWidth);
    }
}
