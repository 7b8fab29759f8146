#pragma once

#include <QImage>
#include <QRect>

// Bounding box of the pixels of one exact colour (null when none).
inline QRect BoundingBoxOf(const QImage &img, QRgb colour)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

inline int CountOf(const QImage &img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}
