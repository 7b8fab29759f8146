#pragma once

#include <QColor>
#include <QString>

// Colours as the settings file keeps them: a standard colour name (clBlack, clBtnFace,
// ...) or a number, "$" followed by hexadecimal digits or a decimal value. Values are
// the original's: 0x00BBGGRR for plain colours, 0xFF0000nn for the system colours.
namespace VclColor {

// Throws std::runtime_error when the text is neither a colour name nor a number.
int StringToColor(const QString &text);
// The colour's standard name where it has one, otherwise "$" and eight hex digits.
QString ColorToString(int color);
// For painting: plain colours as they are, system colours from the palette.
QColor toQColor(int color);

inline constexpr int clBlack = 0x000000;
inline constexpr int clWhite = 0xFFFFFF;
inline constexpr int clBlue = 0xFF0000;
inline constexpr int clWindow = int(0xFF000005);
inline constexpr int clBtnFace = int(0xFF00000F);

} // namespace VclColor
