#include "TText3DBase.h"

TText3DBase::TText3DBase(QWidget *parent, Qt::Alignment alignment)
    : QWidget(parent)
    , m_alignment(alignment)
    , m_lightColor(SysColor::btnHighlight())
    , m_shadowColor(SysColor::btnShadow())
    , m_fontColor(SysColor::windowText())
{
}

Text3DStyle TText3DBase::textStyle(int lightOffset, int shadowOffset) const
{
    Text3DStyle s;
    s.font3D = m_font3D;
    s.lightOffset = lightOffset;
    s.shadowOffset = shadowOffset;
    s.pyramid = m_pyramid;
    s.lightColor = m_lightColor;
    s.shadowColor = m_shadowColor;
    s.textColor = m_fontColor;
    return s;
}
