/*
 * Covers a widget with a repeated pixmap; the constructor and setTile() both use the built-in tile
 * when there is no picture.
 */
#include "TTiledBitmap.h"

#include <QPainter>

namespace {
// The lines lie where x + y is 15, 31 or 47, 16 apart, so the diagonals run on unbroken across
// neighbouring tiles.
QPixmap defaultTile()
{
    QPixmap tile(32, 32);
    tile.fill(QColor(0xe4, 0xea, 0xf2));
    QPainter p(&tile);
    p.setPen(QColor(0xd6, 0xdf, 0xeb));
    p.drawLine(0, 31, 31, 0);
    p.drawLine(0, 15, 15, 0);
    p.drawLine(16, 31, 31, 16);
    return tile;
}
} // namespace

namespace touch {

TTiledBitmap::TTiledBitmap(QWidget *parent)
    : QWidget(parent)
    , m_tile(defaultTile())
{
    setAttribute(Qt::WA_StyledBackground, false);
}

void TTiledBitmap::setTile(const QPixmap &tile)
{
    m_tile = tile.isNull() ? defaultTile() : tile;
    update();
}

void TTiledBitmap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawTiledPixmap(rect(), m_tile);
}

} // namespace touch
