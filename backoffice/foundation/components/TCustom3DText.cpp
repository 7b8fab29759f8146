#include "TCustom3DText.h"

TCustom3DText::TCustom3DText(QWidget *parent)
    : QWidget(parent)
    , m_lightColor(SysColor::btnHighlight())
    , m_shadowColor(SysColor::btnShadow())
    , m_fontColor(SysColor::windowText())
{
}

void TCustom3DText::setFontOffset(int v)
{
    if (v != m_fontOffset) {
        m_fontOffset = v;
        update();
    }
}

void TCustom3DText::setFontPyramid(bool v)
{
    m_fontPyramid = v;
    update();
}

void TCustom3DText::setFont3D(TFont3D v)
{
    if (v != m_font3D) {
        m_font3D = v;
        update();
    }
}

void TCustom3DText::setFontLightColor(const QColor &c)
{
    m_lightColor = c;
    update();
}

void TCustom3DText::setFontShadowColor(const QColor &c)
{
    m_shadowColor = c;
    update();
}

void TCustom3DText::setFontColor(const QColor &c)
{
    m_fontColor = c;
    update();
}

void TCustom3DText::setCaption(const QString &s)
{
    m_caption = s;
    update();
}

Text3DStyle TCustom3DText::textStyle() const
{
    Text3DStyle s;
    s.font3D = m_font3D;
    s.lightOffset = m_fontOffset;
    s.shadowOffset = m_fontOffset;
    s.pyramid = m_fontPyramid;
    s.lightColor = m_lightColor;
    s.shadowColor = m_shadowColor;
    s.textColor = m_fontColor;
    return s;
}
