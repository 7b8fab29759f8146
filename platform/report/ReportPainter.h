#pragma once

#include "ReportDocument.h"

class QPainter;

// Paints one page on any paint device (PDF writer, printer, preview image) at
// `dotsPerMm` device dots per millimetre, with the paper's corner at `origin` (dots).
// Fonts are sized from the device's own resolution, so glyphs are laid out at the size
// they are drawn.
void paintReportPage(
    QPainter &painter, const ReportPage &page, double dotsPerMm, const QPointF &origin = {});
