/*
 * Takes the default caption colours from the palette at construction and gives derived controls a
 * copy of the look carrying their own offsets, leaving the stored style unchanged.
 */
#include "TText3DBase.h"

TText3DBase::TText3DBase(QWidget *parent, Qt::Alignment alignment)
    : QWidget(parent)
    , m_alignment(alignment)
{
    m_style.lightColor = SysColor::btnHighlight();
    m_style.shadowColor = SysColor::btnShadow();
    m_style.textColor = SysColor::windowText();
}

Text3DStyle TText3DBase::textStyle(int lightOffset, int shadowOffset) const
{
    Text3DStyle style = m_style;
    style.lightOffset = lightOffset;
    style.shadowOffset = shadowOffset;
    return style;
}
