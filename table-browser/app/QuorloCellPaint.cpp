/*
 * Draws one grid cell straight onto a painter: first a background, then the text. The background
 * functions also set the pen, and two of them the font, and leave both on the painter. The text
 * function draws with whatever it finds there, so the background call must come first.
 */
#include "QuorloCellPaint.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace quorlo {

namespace {

void setFont(QPainter &canvas, QFont::Weight weight, bool italic, const QColor &colour)
{
    QFont f = canvas.font();
    f.setWeight(weight);
    f.setItalic(italic);
    canvas.setFont(f);
    canvas.setPen(colour);
}

// QRect's right() is left + width - 1: a cell 10 wide at x 0 ends at 9 and its widened form at 10,
// so the right frame column falls just outside the cell.
QRect widened(const QRect &rect)
{
    return rect.adjusted(0, 0, 1, 1);
}

} // namespace

void DisegnaCellaPiana(QPainter &canvas, const QRect &rect, const QColor &fill,
    QFont::Weight weight, bool italic, const QColor &fontColour)
{
    const QColor face = QApplication::palette().color(QPalette::Button);
    const QRect w = widened(rect);
    // The frame: the right column and bottom row of the widened rectangle.
    canvas.fillRect(QRect(w.right(), w.top(), 1, w.height()), face);
    canvas.fillRect(QRect(w.left(), w.bottom(), w.width(), 1), face);
    canvas.fillRect(rect, fill);
    setFont(canvas, weight, italic, fontColour);
}

void DisegnaCellaRilievo(QPainter &canvas, const QRect &rect, const QColor &fill,
    QFont::Weight weight, bool italic, const QColor &fontColour)
{
    const QRect w = widened(rect);
    canvas.fillRect(w, fill);
    const QPalette pal = QApplication::palette();
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    canvas.fillRect(QRect(w.left(), w.top(), w.width(), 1), light);
    canvas.fillRect(QRect(w.left(), w.top(), 1, w.height()), light);
    // The shadow goes on after the light, so it owns the top-right and bottom-left corner pixels,
    // which both pairs of lines cover.
    canvas.fillRect(QRect(w.left(), w.bottom(), w.width(), 1), shadow);
    canvas.fillRect(QRect(w.right(), w.top(), 1, w.height()), shadow);
    setFont(canvas, weight, italic, fontColour);
}

void DisegnaCellaSelezionata(QPainter &canvas, const QRect &rect)
{
    const QPalette pal = QApplication::palette();
    canvas.fillRect(rect, pal.color(QPalette::Highlight));
    canvas.setPen(pal.color(QPalette::HighlightedText));
}

void ScriviTestoCella(QPainter &canvas, const QRect &rect, const QString &text, Qt::Alignment align)
{
    if (text.isEmpty())
        return;
    const QRect r = rect.adjusted(2, 0, -2, 0);
    canvas.setBrush(Qt::NoBrush);
    // Only the caller's horizontal flags pass the mask, so a vertical one cannot clash with the
    // centring.
    canvas.drawText(
        r, int(Qt::AlignVCenter | Qt::TextSingleLine | (align & Qt::AlignHorizontal_Mask)), text);
}

} // namespace quorlo
