/*
 * Paints a string as a row of LED cells, scaled from the widget's height and centred across its
 * width. paintEvent() goes through the text twice, first to add up the cell widths and find the
 * starting x, then to draw, so both loops must advance by the same amounts for each character.
 * drawDigit() turns a segment mask into seven polygons. setText() only stores the string and asks
 * for a repaint.
 */
#include "TLEDLabel.h"

#include <QPainter>
#include <QPolygonF>

namespace {
// Segments a to g of each digit, as bits 0 to 6.
constexpr unsigned char kSegments[10]
    = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// Draws all seven segments whatever the mask, the unlit ones in the off colour, so the full figure
// stays faintly visible. Mask 0x06 has bits 1 and 2 set and lights b and c, which makes a 1.
void drawDigit(
    QPainter &p, const QRectF &cell, unsigned char mask, const QColor &on, const QColor &off)
{
    const qreal w = cell.width();
    const qreal h = cell.height();
    const qreal t = qMax<qreal>(3.0, w * 0.16); // segment thickness
    const qreal x0 = cell.left();
    const qreal y0 = cell.top();
    const qreal mid = y0 + h / 2;
    // A flat hexagon centred on y. Its tips stop 0.6 t short of the cell's sides, so the slanted
    // ends of meeting segments leave a thin gap.
    auto hseg = [&](qreal y) {
        return QPolygonF({QPointF(x0 + t * 0.6, y), QPointF(x0 + t, y - t / 2),
            QPointF(x0 + w - t, y - t / 2), QPointF(x0 + w - t * 0.6, y),
            QPointF(x0 + w - t, y + t / 2), QPointF(x0 + t, y + t / 2)});
    };
    auto vseg = [&](qreal x, qreal ya, qreal yb) {
        return QPolygonF(
            {QPointF(x, ya + t * 0.6), QPointF(x + t / 2, ya + t), QPointF(x + t / 2, yb - t),
                QPointF(x, yb - t * 0.6), QPointF(x - t / 2, yb - t), QPointF(x - t / 2, ya + t)});
    };
    const QPolygonF segs[7] = {
        hseg(y0 + t / 2), // a
        vseg(x0 + w - t / 2, y0 + t / 2, mid), // b
        vseg(x0 + w - t / 2, mid, y0 + h - t / 2), // c
        hseg(y0 + h - t / 2), // d
        vseg(x0 + t / 2, mid, y0 + h - t / 2), // e
        vseg(x0 + t / 2, y0 + t / 2, mid), // f
        hseg(mid), // g
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        p.setBrush((mask >> i) & 1 ? on : off);
        p.drawPolygon(segs[i]);
    }
}
} // namespace

TLEDLabel::TLEDLabel(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(120, 50);
}

void TLEDLabel::setText(const QString &text)
{
    m_text = text;
    update();
}

QSize TLEDLabel::sizeHint() const
{
    // Room for at least four characters: an empty text asks for 180 pixels, five characters for
    // 220.
    return QSize(qMax(4, int(m_text.size())) * 40 + 20, 72);
}

void TLEDLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x08, 0x10, 0x08));
    if (m_text.isEmpty())
        return;

    const qreal margin = 8;
    // At the hinted height of 72, h is 56, which makes a digit 30.8 wide, a gap 6.72 and a dot
    // cell 14.
    const qreal h = height() - 2 * margin;
    const qreal digitW = h * 0.55;
    const qreal gap = h * 0.12;
    const qreal dotW = h * 0.25;
    qreal total = 0;
    for (const QChar c : m_text)
        total += (c == QLatin1Char(':') || c == QLatin1Char('.') ? dotW : digitW) + gap;
    // The loop adds a gap after the last character too; without taking it off the text would sit
    // left of centre.
    total -= gap;
    qreal x = (width() - total) / 2;

    for (const QChar c : m_text) {
        if (c.isDigit()) {
            // isDigit() also accepts decimal digits of other scripts; digitValue() gives 0 to 9
            // for them as well, so the index stays inside the table.
            drawDigit(p, QRectF(x, margin, digitW, h), kSegments[c.digitValue()], m_on, m_off);
            x += digitW + gap;
        } else if (c == QLatin1Char(':') || c == QLatin1Char('.')) {
            const qreal d = dotW * 0.7;
            p.setPen(Qt::NoPen);
            p.setBrush(m_on);
            // Rests on the bottom edge of the cell; a colon adds a second dot centred at 30 % of
            // the height.
            p.drawEllipse(QRectF(x + (dotW - d) / 2, margin + h - d, d, d));
            if (c == QLatin1Char(':'))
                p.drawEllipse(QRectF(x + (dotW - d) / 2, margin + h * 0.3 - d / 2, d, d));
            x += dotW + gap;
        } else if (c == QLatin1Char(' ')) {
            drawDigit(p, QRectF(x, margin, digitW, h), 0, m_on, m_off);
            x += digitW + gap;
        } else {
            QFont f = font();
            f.setPixelSize(int(h * 0.8));
            f.setBold(true);
            p.setFont(f);
            p.setPen(m_on);
            p.drawText(QRectF(x, margin, digitW, h), Qt::AlignCenter, QString(c));
            x += digitW + gap;
        }
    }
}
