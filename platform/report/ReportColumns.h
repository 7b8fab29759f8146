#pragma once

#include "ReportBand.h"

#include <QHash>

// The columns of a listing: captions, widths and alignments in an order the user can
// change (move, hide, resize) and that lays out the caption row and each value row.
// Columns follow one another from `left`, each value kept inside its column with a
// small inner padding and cut when it does not fit.
struct ReportColumn {
    QString key;
    QString caption;
    double width = 20;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool visible = true;
};

class ReportColumns {
public:
    void add(const ReportColumn &column);
    int count() const { return int(m_columns.size()); }
    int indexOf(const QString &key) const;
    const ReportColumn &column(int index) const { return m_columns[index]; }

    // Moves a column to a position of the order (clamped to the ends); an unknown key
    // changes nothing.
    void move(const QString &key, int position);
    // Puts the named columns first, in the order given; the others follow in their
    // present order. Unknown keys are ignored.
    void setOrder(const QStringList &keys);
    QStringList order() const;
    void setVisible(const QString &key, bool visible);
    void setWidth(const QString &key, double width);

    void setLeft(double left) { m_left = left; }
    void setPadding(double padding) { m_padding = padding; }
    // Left edge of a visible column, -1 for a hidden or unknown one.
    double left(const QString &key) const;
    double totalWidth() const;

    void addCaptions(ReportBand &band, double y, double height, const ReportFont &font) const;
    // One row: the value of each visible column by key (missing keys print nothing).
    void addCells(ReportBand &band, double y, double height, const QHash<QString, QString> &values,
        const ReportFont &font) const;
    // Vertical lines between the visible columns and at both ends.
    void addSeparators(ReportBand &band, double y, double height, double penWidth = 0.2) const;

private:
    void addCell(ReportBand &band, const ReportColumn &column, double x, double y, double height,
        const QString &text, const ReportFont &font) const;

    QList<ReportColumn> m_columns;
    double m_left = 0;
    double m_padding = 0.8;
};
