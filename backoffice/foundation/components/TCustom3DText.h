#pragma once

#include "TText3DBase.h"

// Base of the 3D text controls whose light and shadow passes lie one FontOffset away from
// the text; the offset repaints only on a change.
class TCustom3DText : public TText3DBase {
    Q_OBJECT
    Q_PROPERTY(int FontOffset READ FontOffset WRITE setFontOffset)
public:
    explicit TCustom3DText(QWidget *parent = nullptr, Qt::Alignment alignment = Qt::AlignLeft);

    int FontOffset() const { return m_fontOffset; }
    void setFontOffset(int v) { changeAndRepaint(m_fontOffset, v); }

protected:
    Text3DStyle textStyle() const;

private:
    int m_fontOffset = 1;
};
