/*
 * Supplies the highlight colours of the forms and blends two colours channel by channel in RGB.
 */
#include "ScreenColors.h"

#include <QApplication>
#include <QPalette>
#include <cmath>

QColor SectionColor()
{
    return QColor(255, 245, 179);
}

QColor ActiveSectionColor()
{
    return QColor(52, 224, 254);
}

QColor FocusedButtonColor()
{
    return QColor(0, 255, 0);
}

QColor ButtonColor()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor InterpolateColor(const QColor &c1, const QColor &c2, int step, int steps)
{
    // No steps would mean dividing by zero.
    if (steps == 0)
        return c1;
    // Going from 255 to 52 at step 1 of 2 gives 153.5, cut to 153; a step outside the range is
    // clamped to 0..255.
    auto channel = [&](int a, int b) {
        return qBound(
            0, int(std::trunc(double(step) * double(b - a) / double(steps) + double(a))), 255);
    };
    const QColor a = c1.toRgb();
    const QColor b = c2.toRgb();
    return QColor(
        channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}
