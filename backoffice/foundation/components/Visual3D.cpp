/*
 * Supplies palette colours, text passes and bevels to the visual components. A Text3DStyle is
 * expanded by TextPasses into an ordered list of shifts, and the drawing code walks that list,
 * asking penFor for each colour. Later passes paint over earlier ones, so the order of the list is
 * part of the result.
 */
#include "Visual3D.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <cmath>

namespace SysColor {
namespace {
QColor role(QPalette::ColorRole r)
{
    // The Active group is named so that the colours do not depend on whether a window has focus.
    return QApplication::palette().color(QPalette::Active, r);
}
} // namespace
QColor btnFace()
{
    return role(QPalette::Button);
}
QColor btnHighlight()
{
    return role(QPalette::Light);
}
QColor btnShadow()
{
    return role(QPalette::Dark);
}
QColor window()
{
    return role(QPalette::Base);
}
QColor windowText()
{
    return role(QPalette::WindowText);
}
QColor windowFrame()
{
    return role(QPalette::Shadow);
}
QColor activeCaption()
{
    return role(QPalette::Highlight);
}
QColor highlight()
{
    return role(QPalette::Highlight);
}
QColor highlightText()
{
    return role(QPalette::HighlightedText);
}
QColor infoBk()
{
    return role(QPalette::ToolTipBase);
}
QColor infoText()
{
    return role(QPalette::ToolTipText);
}
} // namespace SysColor

// Raised kinds put light up and left and shadow down and right; the sign swaps this for lowered
// ones. A pyramid fills every step, farthest first: lsMoreRaised with both offsets 3 gives light
// -3, -2, -1, shadow 3, 2, 1, then text 0. A pyramid offset of 0 adds no layer.
QVector<TextPass> TextPasses(TFont3D font3D, int lightOffset, int shadowOffset, bool pyramid)
{
    const bool lowered = font3D == TFont3D::lsLowered || font3D == TFont3D::lsMoreLowered;
    const int sign = lowered ? -1 : 1;
    const int l = sign * lightOffset;
    const int s = sign * shadowOffset;
    QVector<TextPass> passes;
    if (font3D != TFont3D::None) {
        if (pyramid) {
            for (int i = 1; i <= lightOffset; ++i)
                passes.append({TextPass::Light, -l + sign * (i - 1)});
        } else {
            passes.append({TextPass::Light, -l});
        }
    }
    if (font3D == TFont3D::lsMoreRaised || font3D == TFont3D::lsMoreLowered) {
        if (pyramid) {
            for (int i = 1; i <= shadowOffset; ++i)
                passes.append({TextPass::Shadow, s - sign * (i - 1)});
        } else {
            passes.append({TextPass::Shadow, s});
        }
    }
    passes.append({TextPass::Text, 0});
    return passes;
}

QVector<TextPass> Text3DStyle::passes() const
{
    return TextPasses(font3D, lightOffset, shadowOffset, pyramid);
}

QColor Text3DStyle::penFor(const TextPass &pass) const
{
    return pass.kind == TextPass::Light ? lightColor
        : pass.kind == TextPass::Shadow ? shadowColor
                                        : textColor;
}

void Draw3DText(
    QPainter &p, const QRect &rect, int flags, const QString &text, const Text3DStyle &style)
{
    p.save();
    for (const TextPass &pass : style.passes()) {
        p.setPen(style.penFor(pass));
        p.drawText(rect.translated(pass.shift, pass.shift), flags, text);
    }
    p.restore();
}

QRect Frame3D(QPainter &p, QRect rect, const QColor &topLeft, const QColor &bottomRight, int width)
{
    p.save();
    // The loop ends early once the rectangle is used up. A 10x10 rectangle with width 2 comes back
    // as 6x6.
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        p.setPen(topLeft);
        p.drawLine(rect.left(), rect.bottom(), rect.left(), rect.top());
        p.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
        // Drawn second, so the top-right and bottom-left corners take this colour.
        p.setPen(bottomRight);
        p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
        p.drawLine(rect.right(), rect.bottom(), rect.left(), rect.bottom());
        rect.adjust(1, 1, -1, -1);
    }
    p.restore();
    return rect;
}

int RoundEven(double v)
{
    // nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives
    // 4.
    return static_cast<int>(std::nearbyint(v));
}
