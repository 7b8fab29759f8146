#pragma once

#include "Visual3D.h"

#include <QWidget>

// Base of the controls whose caption is drawn with a raised or engraved look: the caption,
// its alignment and the 3D look they all share. Setters repaint; the 3D kind only on a
// change. How far the light and shadow passes lie from the text is the derived control's.
class TText3DBase : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(bool FontPyramid READ FontPyramid WRITE setFontPyramid)
    Q_PROPERTY(TFont3D Font3D READ Font3D WRITE setFont3D)
    Q_PROPERTY(QColor FontLightColor READ FontLightColor WRITE setFontLightColor)
    Q_PROPERTY(QColor FontShadowColor READ FontShadowColor WRITE setFontShadowColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
public:
    explicit TText3DBase(QWidget *parent, Qt::Alignment alignment);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &s) { assignAndRepaint(m_caption, s); }
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment a) { assignAndRepaint(m_alignment, a); }
    bool FontPyramid() const { return m_style.pyramid; }
    void setFontPyramid(bool v) { assignAndRepaint(m_style.pyramid, v); }
    TFont3D Font3D() const { return m_style.font3D; }
    void setFont3D(TFont3D v) { changeAndRepaint(m_style.font3D, v); }
    QColor FontLightColor() const { return m_style.lightColor; }
    void setFontLightColor(const QColor &c) { assignAndRepaint(m_style.lightColor, c); }
    QColor FontShadowColor() const { return m_style.shadowColor; }
    void setFontShadowColor(const QColor &c) { assignAndRepaint(m_style.shadowColor, c); }
    // The font's own colour (the text pass).
    QColor FontColor() const { return m_style.textColor; }
    void setFontColor(const QColor &c) { assignAndRepaint(m_style.textColor, c); }

protected:
    // The look of the caption with the passes lightOffset and shadowOffset away.
    Text3DStyle textStyle(int lightOffset, int shadowOffset) const;

    // A property's setter: stores the value and repaints.
    template<class T> void assignAndRepaint(T &field, const T &value)
    {
        field = value;
        update();
    }
    // The same, only when the value changes.
    template<class T> void changeAndRepaint(T &field, const T &value)
    {
        if (field != value)
            assignAndRepaint(field, value);
    }

private:
    QString m_caption;
    Qt::Alignment m_alignment;
    // The look of the caption; its offsets are set by textStyle().
    Text3DStyle m_style;
};
