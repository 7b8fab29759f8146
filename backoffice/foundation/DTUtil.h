#pragma once

#include <QString>

// Trim wrappers used by the master-data forms before posting: spaces and control
// characters (every character up to ' ') are removed.
QString LTrim(const QString &s);
QString RTrim(const QString &s);

class QFont;
class QPainter;
class QPixmap;
class QRect;

// Where a balloon hint takes its font and colours from.
enum class THintStyle { hsDefault, hsCustom, hsSystem };

// Copies bitmap repeatedly over rect from its top-left corner, row by row; the last row
// and column copy only the part that fits. An empty bitmap paints nothing.
void TileBitmap(QPainter &painter, const QPixmap &bitmap, const QRect &rect);

// The hint font of the default balloon style (MS Sans Serif, 8 points, or the family the
// font system substitutes for it).
const QFont &DefaultHintFont();

// The desktop's status-bar font (the hints' system style); the application's status-bar
// font, which is the general font when the desktop sets none.
QFont SystemStatusFont();
