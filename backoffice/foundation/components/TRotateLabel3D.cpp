#include "TRotateLabel3D.h"

#include <QFontMetrics>
#include <QPainter>

TRotateLabel3D::TRotateLabel3D(QWidget *parent)
    : QWidget(parent)
    , m_lightColor(SysColor::btnHighlight())
    , m_shadowColor(SysColor::btnShadow())
    , m_fontColor(SysColor::windowText())
{
}

void TRotateLabel3D::setCaption(const QString &s)
{
    m_caption = s;
    update();
}

void TRotateLabel3D::setAlignment(Qt::Alignment a)
{
    m_alignment = a;
    update();
}

void TRotateLabel3D::setFontLightOffset(int v)
{
    if (v != m_lightOffset) {
        m_lightOffset = v;
        update();
    }
}

void TRotateLabel3D::setFontShadowOffset(int v)
{
    if (v != m_shadowOffset) {
        m_shadowOffset = v;
        update();
    }
}

void TRotateLabel3D::setFontEscapement(int v)
{
    if (v != m_escapement) {
        m_escapement = v;
        update();
    }
}

void TRotateLabel3D::setFontVAlignment(TFontVAlignment v)
{
    if (v != m_vAlignment) {
        m_vAlignment = v;
        update();
    }
}

void TRotateLabel3D::setFontPyramid(bool v)
{
    m_pyramid = v;
    update();
}

void TRotateLabel3D::setFont3D(TFont3D v)
{
    if (v != m_font3D) {
        m_font3D = v;
        update();
    }
}

void TRotateLabel3D::setFontLightColor(const QColor &c)
{
    m_lightColor = c;
    update();
}

void TRotateLabel3D::setFontShadowColor(const QColor &c)
{
    m_shadowColor = c;
    update();
}

void TRotateLabel3D::setFontColor(const QColor &c)
{
    m_fontColor = c;
    update();
}

void TRotateLabel3D::setTransparent(bool v)
{
    m_transparent = v;
    update();
}

QSize TRotateLabel3D::textExtent() const
{
    const QFontMetrics fm = fontMetrics();
    return QSize(fm.horizontalAdvance(m_caption), fm.height());
}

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
    return TextOrigin(m_escapement, m_alignment, m_vAlignment, textExtent(), size());
}

void TRotateLabel3D::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPoint o = textOrigin();
    const int ascent = fontMetrics().ascent();
    for (const TextPass &pass : TextPasses(m_font3D, m_lightOffset, m_shadowOffset, m_pyramid)) {
        p.setPen(pass.kind == TextPass::Light   ? m_lightColor
                : pass.kind == TextPass::Shadow ? m_shadowColor
                                                : m_fontColor);
        p.save();
        p.translate(o.x() + pass.shift, o.y() + pass.shift);
        p.rotate(-m_escapement / 10.0); // counter-clockwise on screen
        p.drawText(0, ascent, m_caption);
        p.restore();
    }
}
