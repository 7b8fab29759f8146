#pragma once

#include "Visual3D.h"

#include <QWidget>

// Label drawn at an angle (FontEscapement, tenths of a degree counter-clockwise) with the
// 3D passes; its background is never painted.
class TRotateLabel3D : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(int FontLightOffset READ FontLightOffset WRITE setFontLightOffset)
    Q_PROPERTY(int FontShadowOffset READ FontShadowOffset WRITE setFontShadowOffset)
    Q_PROPERTY(int FontEscapement READ FontEscapement WRITE setFontEscapement)
    Q_PROPERTY(TFontVAlignment FontVAlignment READ FontVAlignment WRITE setFontVAlignment)
    Q_PROPERTY(bool FontPyramid READ FontPyramid WRITE setFontPyramid)
    Q_PROPERTY(TFont3D Font3D READ Font3D WRITE setFont3D)
    Q_PROPERTY(QColor FontLightColor READ FontLightColor WRITE setFontLightColor)
    Q_PROPERTY(QColor FontShadowColor READ FontShadowColor WRITE setFontShadowColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
public:
    explicit TRotateLabel3D(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &s);
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment a);
    int FontLightOffset() const { return m_lightOffset; }
    void setFontLightOffset(int v);
    int FontShadowOffset() const { return m_shadowOffset; }
    void setFontShadowOffset(int v);
    int FontEscapement() const { return m_escapement; }
    void setFontEscapement(int v);
    TFontVAlignment FontVAlignment() const { return m_vAlignment; }
    void setFontVAlignment(TFontVAlignment v);
    bool FontPyramid() const { return m_pyramid; }
    void setFontPyramid(bool v);
    TFont3D Font3D() const { return m_font3D; }
    void setFont3D(TFont3D v);
    QColor FontLightColor() const { return m_lightColor; }
    void setFontLightColor(const QColor &c);
    QColor FontShadowColor() const { return m_shadowColor; }
    void setFontShadowColor(const QColor &c);
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor &c);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool v);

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
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_lightOffset = 1;
    int m_shadowOffset = 1;
    int m_escapement = 0;
    TFontVAlignment m_vAlignment = TFontVAlignment::taVCenter;
    bool m_pyramid = false;
    TFont3D m_font3D = TFont3D::lsLowered;
    QColor m_lightColor;
    QColor m_shadowColor;
    QColor m_fontColor;
    bool m_transparent = true;
};
