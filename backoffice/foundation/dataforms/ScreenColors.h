#pragma once

#include <QColor>

// The colours with which the sale form and the tables view mark the section and the
// button that have the focus, and the blend the grids colour their group levels with.

// Pale yellow: a section panel without the focus.
QColor SectionColor();
// Light blue: the section panel that has the focus.
QColor ActiveSectionColor();
// Lime: a function button that has the focus.
QColor FocusedButtonColor();
// The button face: a function button without the focus.
QColor ButtonColor();

// Each channel Trunc(step * (c2 - c1) / steps + c1), computed in floating point: step 0
// gives c1, step = steps gives c2.
QColor InterpolateColor(const QColor &c1, const QColor &c2, int step, int steps);
