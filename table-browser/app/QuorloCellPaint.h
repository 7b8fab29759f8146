#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <Qt>

class QPainter;

// Painting of the cells of the browser's plain grids (the structure tab's field grid).
namespace quorlo {

// Frames the cell widened by one pixel right and down in the face colour (so the grid
// lines beside it take that colour), then fills the cell itself; the font takes the
// colour and style given.
void DisegnaCellaPiana(QPainter &canvas, const QRect &rect, const QColor &fill,
    QFont::Weight weight, bool italic, const QColor &fontColour);
// Fills the cell widened by one pixel right and down and draws a raised frame on it.
void DisegnaCellaRilievo(QPainter &canvas, const QRect &rect, const QColor &fill,
    QFont::Weight weight, bool italic, const QColor &fontColour);
// The selected look: highlight fill, highlight-text font.
void DisegnaCellaSelezionata(QPainter &canvas, const QRect &rect);
// One line of text, vertically centred, 2 pixels in from each side; nothing for an
// empty text.
void ScriviTestoCella(
    QPainter &canvas, const QRect &rect, const QString &text, Qt::Alignment align);

} // namespace quorlo
