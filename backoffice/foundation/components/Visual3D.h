#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QVector>

class QPainter;

// Enumerations and drawing pieces shared by the own visual components.

enum class TFont3D { None, lsRaised, lsMoreRaised, lsLowered, lsMoreLowered };
enum class TFontVAlignment { taTop, taVCenter, taBottom };
enum class TAnalogClockShape { csCircle, csSquare };
enum class TFace3D { None, lsRaised, lsLowered };
enum class TBarStyle { None, lsRaised, lsLowered };
enum class THeaderBevel { bvNone, bvLowered, bvRaised };
// The panel's own bevels take the same three kinds.
using TPanelBevel = THeaderBevel;

// The Windows scheme colours the components name, taken from the application palette.
namespace SysColor {
QColor btnFace();
QColor btnHighlight();
QColor btnShadow();
QColor window();
QColor windowText();
QColor windowFrame();
QColor activeCaption();
QColor highlight();
QColor highlightText();
QColor infoBk();
QColor infoText();
} // namespace SysColor

// One pass of a 3D text: the text rectangle shifted by `shift` right and down.
struct TextPass {
    enum Kind { Light, Shadow, Text };
    Kind kind;
    int shift;
};

// The passes of a 3D text in drawing order: light layers, shadow layers, the text.
// lightOffset and shadowOffset are the offsets before negation for the lowered kinds;
// the plain 3D components pass FontOffset for both.
QVector<TextPass> TextPasses(TFont3D font3D, int lightOffset, int shadowOffset, bool pyramid);

struct Text3DStyle {
    TFont3D font3D = TFont3D::lsLowered;
    int lightOffset = 1;
    int shadowOffset = 1;
    bool pyramid = false;
    QColor lightColor;
    QColor shadowColor;
    QColor textColor;

    // The passes of this look, in drawing order.
    QVector<TextPass> passes() const;
    // The colour a pass is drawn in.
    QColor penFor(const TextPass &pass) const;
};

// Draws text in rect with the Qt text flags, once per pass.
void Draw3DText(
    QPainter &p, const QRect &rect, int flags, const QString &text, const Text3DStyle &style);

// A bevel `width` pixels thick just inside rect (top-left in topLeft, bottom-right in
// bottomRight); returns rect shrunk by the width.
QRect Frame3D(QPainter &p, QRect rect, const QColor &topLeft, const QColor &bottomRight, int width);

// Rounds halves to even, as the clock's geometry does.
int RoundEven(double v);
