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

void TLabel3D::setAlignment(Qt::Alignment a)
{
    m_alignment = a;
    update();
}

void TLabel3D::setTransparent(bool v)
{
    m_transparent = v;
    setAttribute(Qt::WA_OpaquePaintEvent, !v);
    update();
}

void TLabel3D::setColor(const QColor &c)
{
    m_color = c;
    update();
}

void TLabel3D::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), m_color);
    // Always wrapped, tabs expanded, from the top.
    const int flags = (m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextWordWrap
        | Qt::TextExpandTabs | Qt::TextShowMnemonic;
    Draw3DText(p, rect(), flags, Caption(), textStyle());
}
