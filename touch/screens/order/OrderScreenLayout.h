#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QFontMetrics;

// The layout rules of the order side of the order screen that need no widgets: the
// column of function keys, the pad keys on the small screen and the widths of the
// grid's number columns.
namespace OrderScreenLayout {

constexpr int FunctionKeyWidth = 100;
constexpr int FunctionKeyMinHeight = 44;
constexpr int FunctionKeyMaxHeight = 60;
constexpr int FunctionKeyGap = 2;

// The function keys shown top down in columns of `rows` keys, `columns` side by side.
struct FunctionKeys {
    int columns = 0;
    int rows = 0;
    int keyHeight = 0;
    // The width of the keys' area.
    int width = 0;
};
// `count` keys in an area `height` high: one column while the keys fit at their least
// height, else as many columns as needed, the keys shared evenly among them and as
// high as the area lets them be (at most the largest height). No key: no column.
FunctionKeys PlaceFunctionKeys(int count, int height);
// Place of the i-th (0-based) key.
QRect FunctionKeyRect(int i, const FunctionKeys &keys);

// A pad key on the 800×600 screen: four fifths of the usual 60×48.
QSize SmallPadKey();

// The widest texts the grid's quantity and amount columns are sized for.
QString WidestQuantity();
QString WidestAmount();
// A number column of the grid as wide as its widest expected text in the grid's font
// plus the cell's margins, or as its caption needs (`headerWidth`), whichever is more.
// Sized once so that adding a line never measures the column again.
int NumberColumnWidth(
    const QFontMetrics &gridFont, const QString &widest, int textMargin, int headerWidth);

} // namespace OrderScreenLayout
