/*
 * Draws a caption turned about its top-left corner, once per 3D pass. A paint measures the
 * unrotated text, lets TextOrigin pick the pivot that aligns the turned text in the widget, then
 * repeats the drawing with each pass's colour and shift.
 */
#include "TRotateLabel3D.h"

#include <QFontMetrics>
#include <QPainter>

TRotateLabel3D::TRotateLabel3D(QWidget *parent)
    : TText3DBase(parent, Qt::AlignLeft)
{
}

QSize TRotateLabel3D::textExtent() const
{
    const QFontMetrics fm = fontMetrics();
    return QSize(fm.horizontalAdvance(Caption()), fm.height());
}

// The pivot depends on which way the text runs from it. At 900 the text climbs, so its length w
// counts vertically and h horizontally: a centred 60x20 text in a 100x80 client starts at (40, 70)
// and reaches up to y = 10.
QPoint TRotateLabel3D::TextOrigin(
    int esc, Qt::Alignment align, TFontVAlignment vAlign, QSize text, QSize client)
{
    const int w = text.width(), h = text.height();
    const int W = client.width(), H = client.height();
    const bool left = align & Qt::AlignLeft;
    const bool right = align & Qt::AlignRight;
    const bool top = vAlign == TFontVAlignment::taTop;
    const bool bottom = vAlign == TFontVAlignment::taBottom;
    int x, y;
    if (esc >= 900 && esc <= 1799) {
        x = left ? 0 : right ? W - h : W / 2 - h / 2;
        y = top ? w : bottom ? H : H / 2 + w / 2;
    } else if (esc >= 1800 && esc <= 2699) {
        x = left ? w : right ? W : W / 2 + w / 2;
        y = top ? h : bottom ? H : H / 2 + h / 2;
    } else if (esc >= 2700 && esc <= 3599) {
        x = left ? h : right ? W : W / 2 + h / 2;
        y = top ? 0 : bottom ? H - w : H / 2 - w / 2;
    } else {
        x = left ? 0 : right ? W - w : W / 2 - w / 2;
        y = top ? 0 : bottom ? H - h : H / 2 - h / 2;
    }
    return QPoint(x, y);
}

QPoint TRotateLabel3D::textOrigin() const
{
    return TextOrigin(m_escapement, Alignment(), m_vAlignment, textExtent(), size());
}

void TRotateLabel3D::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPoint o = textOrigin();
    const int ascent = fontMetrics().ascent();
    const Text3DStyle style = textStyle(m_lightOffset, m_shadowOffset);
    for (const TextPass &pass : style.passes()) {
        p.setPen(style.penFor(pass));
        p.save();
        // Shifting before rotating keeps the light and shadow directions fixed on screen at any
        // angle.
        p.translate(o.x() + pass.shift, o.y() + pass.shift);
        p.rotate(-m_escapement / 10.0); // counter-clockwise on screen
        // drawText takes a baseline, so moving down by the ascent puts the text's top at the
        // pivot.
        p.drawText(0, ascent, Caption());
        p.restore();
    }
}
