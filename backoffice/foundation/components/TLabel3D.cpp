/*
 * Paints a caption with the 3D passes over either its own colour or whatever lies behind the
 * label.
 */
#include "TLabel3D.h"

#include <QPainter>

TLabel3D::TLabel3D(QWidget *parent)
    : TLabel3D(QString(), parent)
{
}

TLabel3D::TLabel3D(const QString &caption, QWidget *parent)
    : TCustom3DText(parent)
    , m_color(SysColor::btnFace())
{
    setCaption(caption);
}

void TLabel3D::setTransparent(bool v)
{
    m_transparent = v;
    // Only a label that fills its whole background may claim to be opaque; otherwise Qt must first
    // paint what lies behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, !v);
    update();
}

void TLabel3D::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), m_color);
    // Always wrapped, tabs expanded, from the top.
    const int flags = (Alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextWordWrap
        | Qt::TextExpandTabs | Qt::TextShowMnemonic;
    Draw3DText(p, rect(), flags, Caption(), textStyle());
}
