#pragma once

#include <QString>

// Texts of the order screen's customer display and of the payment dialogs' amounts.
// Capitalize (first letter up, the rest down) is the foundation's, in Utility.h.

// The text cut to its first 26 characters, the width of one display line.
QString CutToDisplayWidth(const QString &text);
// The text without any character other than 0 to 9.
QString KeepDigits(const QString &text);
// The amount with the locale's separators (",0.00" with decimals, else ",0"), with one
// leading blank for each digit short of 8 (with decimals) or 10; a minus counts as a
// digit, separators do not. An amount with more digits than that shows as "*" digits
// in the same pattern, so the text never grows past the display's room.
QString FormatImportoDisplay(bool conDecimali, double importo);
// The text as a number in the locale's format, else the default.
double StrToFloatDefaultCmd(const QString &text, double def);
