#pragma once

#include "Utility.h" // PlaceText, shared with the back office
#include "UtilsNumber.h" // StrToFloatDefault, shared with the back office

#include <QChar>
#include <QString>

// Text and number helpers of the handheld server. None raises.

// The text without its leading and trailing non-digits, as an integer; -1 when
// nothing is left or a non-digit stands in the middle ("T12a" 12, "12-3" -1).
int DigitsToInt(const QString &text);

// The digits from the start of the text up to the first non-digit; 0 when there are
// none ("15/3" 15, "x15" 0).
int LeadingDigitsToInt(const QString &text);

// The characters between the first open and the next close after it; pos gets the
// 1-based position of open. With remove set the stretch is cut out of text with both
// delimiters. Without open, or without close after it: empty, pos 0, text unchanged.
QString ExtractBetween(QString &text, int &pos, QChar open, QChar close, bool remove);
