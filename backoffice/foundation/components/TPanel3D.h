#pragma once

#include "TCustom3DText.h"

// Panel with outer and inner bevels and a border, its caption drawn with the 3D passes
// and centred vertically on the height of a "W".
class TPanel3D : public TCustom3DText {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(TPanelBevel BevelOuter READ BevelOuter WRITE setBevelOuter)
    Q_PROPERTY(TPanelBevel BevelInner READ BevelInner WRITE setBevelInner)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)
public:
    explicit TPanel3D(QWidget *parent = nullptr);

    QColor Color() const { return m_color; }
    void setColor(const QColor &c) { assignAndRepaint(m_color, c); }
    TPanelBevel BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(TPanelBevel b) { assignAndRepaint(m_bevelOuter, b); }
    TPanelBevel BevelInner() const { return m_bevelInner; }
    void setBevelInner(TPanelBevel b) { assignAndRepaint(m_bevelInner, b); }
    int BevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int w) { assignAndRepaint(m_bevelWidth, w); }
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int w) { assignAndRepaint(m_borderWidth, w); }

    // Area left inside the bevels and the border.
    QRect innerRect() const;
    // Rectangle the caption is drawn in.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_color;
    TPanelBevel m_bevelOuter = TPanelBevel::bvRaised;
    TPanelBevel m_bevelInner = TPanelBevel::bvNone;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
};
