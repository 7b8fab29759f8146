#pragma once

#include "TCustom3DText.h"

// Label whose caption is drawn with the 3D passes, word-wrapped from the top of the
// client area with its Alignment.
class TLabel3D : public TCustom3DText {
    Q_OBJECT
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
public:
    explicit TLabel3D(QWidget *parent = nullptr);
    explicit TLabel3D(const QString &caption, QWidget *parent = nullptr);

    bool Transparent() const { return m_transparent; }
    void setTransparent(bool v);
    QColor Color() const { return m_color; }
    void setColor(const QColor &c) { assignAndRepaint(m_color, c); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_transparent = true;
    QColor m_color;
};
