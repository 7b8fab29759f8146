#pragma once

#include "TText3DBase.h"

// Label drawn at an angle (FontEscapement, tenths of a degree counter-clockwise) with the
// 3D passes; its background is never painted.
class TRotateLabel3D : public TText3DBase {
    Q_OBJECT
    Q_PROPERTY(int FontLightOffset READ FontLightOffset WRITE setFontLightOffset)
    Q_PROPERTY(int FontShadowOffset READ FontShadowOffset WRITE setFontShadowOffset)
    Q_PROPERTY(int FontEscapement READ FontEscapement WRITE setFontEscapement)
    Q_PROPERTY(TFontVAlignment FontVAlignment READ FontVAlignment WRITE setFontVAlignment)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
public:
    explicit TRotateLabel3D(QWidget *parent = nullptr);

    int FontLightOffset() const { return m_lightOffset; }
    void setFontLightOffset(int v) { changeAndRepaint(m_lightOffset, v); }
    int FontShadowOffset() const { return m_shadowOffset; }
    void setFontShadowOffset(int v) { changeAndRepaint(m_shadowOffset, v); }
    int FontEscapement() const { return m_escapement; }
    void setFontEscapement(int v) { changeAndRepaint(m_escapement, v); }
    TFontVAlignment FontVAlignment() const { return m_vAlignment; }
    void setFontVAlignment(TFontVAlignment v) { changeAndRepaint(m_vAlignment, v); }
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool v) { assignAndRepaint(m_transparent, v); }

    // Unrotated size of the caption (w, h).
    QSize textExtent() const;
    // Starting point of the text: the top-left corner of the unrotated text, where the
    // rotation turns about.
    QPoint textOrigin() const;
    // The same for a given extent and client size.
    static QPoint TextOrigin(
        int escapement, Qt::Alignment align, TFontVAlignment vAlign, QSize text, QSize client);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_lightOffset = 1;
    int m_shadowOffset = 1;
    int m_escapement = 0;
    TFontVAlignment m_vAlignment = TFontVAlignment::taVCenter;
    bool m_transparent = true;
};
