#include "TPanel3D.h"

#include <QPainter>

TPanel3D::TPanel3D(QWidget *parent)
    : TCustom3DText(parent, Qt::AlignHCenter)
    , m_color(SysColor::btnFace())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(185, 41);
}

QRect TPanel3D::innerRect() const
{
    QRect r = rect();
    const int bevels = (m_bevelOuter != TPanelBevel::bvNone ? m_bevelWidth : 0)
        + (m_bevelInner != TPanelBevel::bvNone ? m_bevelWidth : 0);
    const int m = bevels + m_borderWidth;
    return r.adjusted(m, m, -m, -m);
}

QRect TPanel3D::captionRect() const
{
    const QRect r = innerRect();
    const int h = fontMetrics().height(); // height of a "W" in the font
    // Delphi-style rectangle: bottom exclusive.
    const int top = (r.top() + r.bottom() + 1 - h) / 2 - FontOffset();
    return QRect(r.left(), top, r.width(), h + 2 * FontOffset());
}

void TPanel3D::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    auto bevel = [&](TPanelBevel b) {
        if (b == TPanelBevel::bvNone)
            return;
        const bool lowered = b == TPanelBevel::bvLowered;
        r = Frame3D(p, r, lowered ? SysColor::btnShadow() : SysColor::btnHighlight(),
            lowered ? SysColor::btnHighlight() : SysColor::btnShadow(), m_bevelWidth);
    };
    // The order matters: each frame is drawn in the rectangle that the one before left in r.
    bevel(m_bevelOuter);
    r = Frame3D(p, r, m_color, m_color, m_borderWidth);
    bevel(m_bevelInner);
    p.fillRect(r, m_color);
    const int flags = (Alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter
        | Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextShowMnemonic;
    Draw3DText(p, captionRect(), flags, Caption(), textStyle());
}
