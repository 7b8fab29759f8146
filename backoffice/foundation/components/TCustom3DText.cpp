/*
 * Gives the base class one FontOffset for both of its pass offsets.
 */
#include "TCustom3DText.h"

TCustom3DText::TCustom3DText(QWidget *parent, Qt::Alignment alignment)
    : TText3DBase(parent, alignment)
{
}

Text3DStyle TCustom3DText::textStyle() const
{
    return TText3DBase::textStyle(m_fontOffset, m_fontOffset);
}
