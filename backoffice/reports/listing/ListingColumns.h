#pragma once

#include "ReportBand.h"

#include <QList>
#include <initializer_list>

// One column of a listing: its key, its heading, how wide it is and where it starts from
// the band's left edge, in millimetres, and whether its values keep to the right.
struct ListingColumn {
    const char *key = "";
    const char *heading = "";
    double width = 0;
    bool right = false;
    double x = 0;

    Qt::Alignment alignment() const
    {
        return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
};

// The column table of a listing. A value goes inside its column, `padding` in from both
// edges, one line high and never cut; an empty value prints nothing, so a band holds only
// the items it shows.
class ListingColumns {
public:
    // Each column at the x it gives.
    explicit ListingColumns(std::initializer_list<ListingColumn> columns, double padding = 0);
    // The columns one after another from the left edge (their own x is not read).
    static ListingColumns sideBySide(const QList<ListingColumn> &columns, double padding = 0);

    int count() const { return int(m_columns.size()); }
    const ListingColumn &operator[](int index) const { return m_columns[index]; }
    // The column of that key; a key the table does not have is a fault of the report.
    const ListingColumn &column(const char *key) const;
    double padding() const { return m_padding; }
    // The rectangle a value of the column is printed in.
    QRectF cell(const ListingColumn &column, double y, double height) const;

    void addCell(ReportBand &band, const ListingColumn &column, double y, double height,
        const QString &text, const ReportFont &font) const;
    void addCell(ReportBand &band, int column, double y, double height, const QString &text,
        const ReportFont &font) const
    {
        addCell(band, m_columns[column], y, height, text, font);
    }
    // One value per column in the table's order; missing values leave their columns empty.
    void addRow(ReportBand &band, double y, double height, const QStringList &values,
        const ReportFont &font) const;
    // Each heading on one line in its column.
    void addHeadings(ReportBand &band, double y, double height, const ReportFont &font) const;
    // Each heading broken into the lines that fit its column, from `y` down; a line feed
    // in a heading starts a new line.
    void addWrappedHeadings(ReportBand &band, double y, const ReportFont &font) const;
    void addWrappedHeading(
        ReportBand &band, const ListingColumn &column, double y, const ReportFont &font) const;

private:
    QList<ListingColumn> m_columns;
    double m_padding = 0;
};
