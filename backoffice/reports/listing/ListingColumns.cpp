/*
 * Places a listing's headings and values from one column table, so that both line up. Single-line
 * texts pass through addCell, which takes the rectangle from cell and the alignment from the
 * column; wrapped headings work out the same left edge and width themselves.
 */
#include "ListingColumns.h"

#include "OperationError.h"

ListingColumns::ListingColumns(std::initializer_list<ListingColumn> columns, double padding)
    : m_columns(columns)
    , m_padding(padding)
{
}

ListingColumns ListingColumns::sideBySide(const QList<ListingColumn> &columns, double padding)
{
    ListingColumns table({}, padding);
    double x = 0;
    for (ListingColumn c : columns) {
        // The loop variable is a copy, so the caller's columns keep their own x. Widths 20, 30 and
        // 15 start at 0, 20 and 50.
        c.x = x;
        x += c.width;
        table.m_columns.append(c);
    }
    return table;
}

const ListingColumn &ListingColumns::column(const char *key) const
{
    // Keys are compared by their characters, not their pointers, and the first match wins if a key
    // occurs twice.
    for (const ListingColumn &c : m_columns)
        if (qstrcmp(c.key, key) == 0)
            return c;
    throwFailure(QStringLiteral("ListingColumns"), QStringLiteral("column"),
        QStringLiteral("colonna %1 sconosciuta").arg(QLatin1String(key)));
}

QRectF ListingColumns::cell(const ListingColumn &column, double y, double height) const
{
    // Padding comes off both sides: x 50, width 30 and padding 1 give a cell from 51, 28 wide.
    return QRectF(column.x + m_padding, y, column.width - 2 * m_padding, height);
}

void ListingColumns::addCell(ReportBand &band, const ListingColumn &column, double y, double height,
    const QString &text, const ReportFont &font) const
{
    if (!text.isEmpty())
        band.addText(cell(column, y, height), text, font, column.alignment());
}

void ListingColumns::addRow(ReportBand &band, double y, double height, const QStringList &values,
    const ReportFont &font) const
{
    // The shorter of the two lists sets the end, so values beyond the last column are dropped.
    const int n = qMin(count(), int(values.size()));
    for (int i = 0; i < n; ++i)
        addCell(band, m_columns[i], y, height, values[i], font);
}

void ListingColumns::addHeadings(
    ReportBand &band, double y, double height, const ReportFont &font) const
{
    for (const ListingColumn &c : m_columns)
        addCell(band, c, y, height, QString::fromUtf8(c.heading), font);
}

void ListingColumns::addWrappedHeadings(ReportBand &band, double y, const ReportFont &font) const
{
    for (const ListingColumn &c : m_columns)
        addWrappedHeading(band, c, y, font);
}

void ListingColumns::addWrappedHeading(
    ReportBand &band, const ListingColumn &column, double y, const ReportFont &font) const
{
    // No height is passed, since the number of lines depends on how the heading breaks in this
    // width.
    band.addWrappedText(column.x + m_padding, y, column.width - 2 * m_padding,
        QString::fromUtf8(column.heading), font, column.right ? Qt::AlignRight : Qt::AlignLeft);
}
