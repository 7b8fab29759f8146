/*
 * Paints small square pixmaps in code, on a transparent ground and with a darker outline of the
 * fill colour. For messages, messageLook maps the index to colour, sign and shape, and
 * messagePicture draws the shape first and the sign over it. Table pictures take their colour from
 * the caller. Most measures are fractions of the size, while outlines and margins are fixed
 * pixels.
 */
#include "TouchPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace TouchPictures {

namespace {

// A message picture's colour and sign, in a circle or (warnings) in a triangle.
struct MessageLook {
    QColor fill;
    QString sign;
    bool triangle;
};

// Warning has no case of its own: it takes the default, as does an index outside the enum, so an
// unknown index still gives a picture.
MessageLook messageLook(int index)
{
    switch (index) {
    case Question:
        return {QColor(0x1e, 0x6f, 0xd9), QStringLiteral("?"), false};
    case Error:
        return {QColor(0xd0, 0x1c, 0x1c), QStringLiteral("X"), false};
    case Information:
        return {QColor(0x1e, 0x6f, 0xd9), QStringLiteral("i"), false};
    case WarningBlink:
        return {QColor(0xff, 0x40, 0x00), QStringLiteral("!"), true};
    default:
        return {QColor(0xf5, 0xc2, 0x00), QStringLiteral("!"), true};
    }
}

} // namespace

QPixmap messagePicture(int index, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const auto [fill, sign, triangle] = messageLook(index);
    p.setPen(QPen(fill.darker(150), 2));
    p.setBrush(fill);
    if (triangle) {
        QPainterPath path;
        path.moveTo(s / 2, 3);
        path.lineTo(s - 3, s - 4);
        path.lineTo(3, s - 4);
        path.closeSubpath();
        p.drawPath(path);
    } else {
        // The pen is 2 pixels wide and centred on the edge, so the 3 pixel inset keeps the whole
        // outline inside the pixmap.
        p.drawEllipse(QRectF(3, 3, s - 6, s - 6));
    }
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // At size 64 the sign is 32 pixels high in a triangle and 38 in a circle.
    f.setPixelSize(int(s * (triangle ? 0.5 : 0.6)));
    p.setFont(f);
    p.setPen(triangle ? Qt::black : Qt::white);
    // The triangle is narrow at the top, so its text box starts a quarter of the way down; at size
    // 64 it runs from 16 to 60.8.
    const QRectF textRect = triangle ? QRectF(0, s * 0.25, s, s * 0.7) : QRectF(0, 0, s, s);
    p.drawText(textRect, Qt::AlignCenter, sign);
    return pm;
}

QPixmap tablePicture(const QColor &color, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(color.darker(160), 2));
    p.setBrush(color);
    // A round table top with four chairs.
    p.drawEllipse(QRectF(s * 0.22, s * 0.22, s * 0.56, s * 0.56));
    // Order: top, bottom, left, right. At size 64 the top chair ends near 11 and the table top
    // begins near 14, which leaves a gap between them.
    const QRectF chairs[4] = {QRectF(s * 0.38, 2, s * 0.24, s * 0.14),
        QRectF(s * 0.38, s * 0.84 - 2, s * 0.24, s * 0.14), QRectF(2, s * 0.38, s * 0.14, s * 0.24),
        QRectF(s * 0.84 - 2, s * 0.38, s * 0.14, s * 0.24)};
    for (const QRectF &c : chairs)
        p.drawRoundedRect(c, 3, 3);
    return pm;
}

} // namespace TouchPictures
