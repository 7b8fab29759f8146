/*
 * Keeps its own pixmap and passes it to TileBitmap on each paint.
 */
#include "TTiledBitmap.h"

#include "DTUtil.h"

#include <QPainter>

namespace desk {

TTiledBitmap::TTiledBitmap(QWidget *parent)
    : QWidget(parent)
{
    resize(50, 50);
}

void TTiledBitmap::setBitmap(const QPixmap &bitmap)
{
    m_bitmap = bitmap.copy();
    // Qt does not erase behind an opaque widget, so the flag must be off without a bitmap.
    setAttribute(Qt::WA_OpaquePaintEvent, !m_bitmap.isNull());
    update();
}

void TTiledBitmap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    TileBitmap(p, m_bitmap, rect());
}

} // namespace desk
