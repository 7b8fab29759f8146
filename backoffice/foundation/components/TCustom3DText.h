#pragma once

#include "Visual3D.h"

#include <QWidget>

// Base of the controls whose caption is drawn with a raised or engraved look: holds the
// 3D text settings they share. Setters repaint; the 3D kind and offset only on a change.
class TCustom3DText : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int FontOffset READ FontOffset WRITE setFontOffset)
    Q_PROPERTY(bool FontPyramid READ FontPyramid WRITE setFontPyramid)
    Q_PROPERTY(TFont3D Font3D READ Font3D WRITE setFont3D)
    Q_PROPERTY(QColor FontLightColor READ FontLightColor WRITE setFontLightColor)
    Q_PROPERTY(QColor FontShadowColor READ FontShadowColor WRITE setFontShadowColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit TCustom3DText(QWidget *parent = nullptr);

    int FontOffset() const { return m_fontOffset; }
    void setFontOffset(int v);
    bool FontPyramid() const { return m_fontPyramid; }
    void setFontPyramid(bool v);
    TFont3D Font3D() const { return m_font3D; }
    void setFont3D(TFont3D v);
    QColor FontLightColor() const { return m_lightColor; }
    void setFontLightColor(const QColor &c);
    QColor FontShadowColor() const { return m_shadowColor; }
    void setFontShadowColor(const QColor &c);
    // The font's own colour (the text pass).
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor &c);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &s);

protected:
    Text3DStyle textStyle() const;

private:
    int m_fontOffset = 1;
    bool m_fontPyramid = false;
    TFont3D m_font3D = TFont3D::lsLowered;
    QColor m_lightColor;
    QColor m_shadowColor;
    QColor m_fontColor;
    QString m_caption;
};
