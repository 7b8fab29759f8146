#pragma once

#include <QRect>
#include <QSize>

// The layout rules of the order side of the order screen that need no widgets: the
// column of function keys and the pad keys on the small screen.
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

} // namespace OrderScreenLayout
