/*
 * Small text, painting and font helpers: trimming works on a copy cut by index, tiling clips each
 * copy to the rectangle, and the hint font is built once and handed out by reference.
 */
#include "DTUtil.h"

namespace {
bool isBlank(QChar c)
{
    return c.unicode() <= ' ';
}
} // namespace

QString LTrim(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && isBlank(s.at(i)))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && isBlank(s.at(n - 1)))
        --n;
    return s.left(n);
}

// Bitmap tiling and hint fonts.

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QRect>

void TileBitmap(QPainter &painter, const QPixmap &bitmap, const QRect &rect)
{
    // An empty bitmap must stop here, since its width and height are the divisors below.
    if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0)
        return;
    const int bw = bitmap.width();
    const int bh = bitmap.height();
    // Rounds up so that a partial tile counts: height 50 with a bitmap of 20 gives 2 + 1 = 3 rows,
    // and the last row is cut to 10.
    const int rows = qMax(1, rect.height() / bh + (rect.height() % bh ? 1 : 0));
    const int cols = qMax(1, rect.width() / bw + (rect.width() % bw ? 1 : 0));
    for (int r = 0; r < rows; ++r) {
        const int y = rect.top() + r * bh;
        const int h = qMin(bh, rect.top() + rect.height() - y);
        for (int c = 0; c < cols; ++c) {
            const int x = rect.left() + c * bw;
            const int w = qMin(bw, rect.left() + rect.width() - x);
            if (w > 0 && h > 0)
                painter.drawPixmap(x, y, bitmap, 0, 0, w, h);
        }
    }
}

const QFont &DefaultHintFont()
{
    // Created on first use and kept until exit.
    static const QFont font = [] {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSize(8);
        f.setStyleHint(QFont::SansSerif);
        return f;
    }();
    return font;
}

QFont SystemStatusFont()
{
    return QApplication::font("QStatusBar");
}
