/*
 * Computes sizes and places from plain numbers and a font, without touching a widget.
 * PlaceFunctionKeys settles the grid once and FunctionKeyRect then places each key from that
 * result.
 */
#include "OrderScreenLayout.h"

#include <QFontMetrics>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace OrderScreenLayout {

FunctionKeys PlaceFunctionKeys(int count, int height)
{
    FunctionKeys k;
    if (count <= 0)
        return k;
    height = std::max(height, FunctionKeyMinHeight);
    // n keys need one gap less than n, so a gap is added to the height before dividing: 600 gives
    // 602 / 46 = 13 keys. Twenty keys then take 2 columns of 10, each key 602 / 10 - 2 = 58 high.
    const int perColumn
        = std::max(1, (height + FunctionKeyGap) / (FunctionKeyMinHeight + FunctionKeyGap));
    k.columns = (count + perColumn - 1) / perColumn;
    k.rows = (count + k.columns - 1) / k.columns;
    k.keyHeight = std::clamp((height + FunctionKeyGap) / k.rows - FunctionKeyGap,
        FunctionKeyMinHeight, FunctionKeyMaxHeight);
    k.width = k.columns * FunctionKeyWidth + (k.columns - 1) * FunctionKeyGap;
    return k;
}

QRect FunctionKeyRect(int i, const FunctionKeys &keys)
{
    if (keys.rows <= 0)
        return {};
    // Keys fill a column before the next one starts: with 10 rows, key 12 is in column 1, row 2.
    return QRect((i / keys.rows) * (FunctionKeyWidth + FunctionKeyGap),
        (i % keys.rows) * (keys.keyHeight + FunctionKeyGap), FunctionKeyWidth, keys.keyHeight);
}

QSize SmallPadKey()
{
    return {int(std::lround(0.8 * 60)), int(std::lround(0.8 * 48))};
}

QString WidestQuantity()
{
    return QLocale().toString(9999.5, 'g', 10);
}

QString WidestAmount()
{
    return QLocale().toString(99999.99, 'f', 2);
}

int NumberColumnWidth(
    const QFontMetrics &gridFont, const QString &widest, int textMargin, int headerWidth)
{
    return std::max(gridFont.horizontalAdvance(widest) + 2 * textMargin, headerWidth);
}

} // namespace OrderScreenLayout
