#pragma once

#include "ReportDocument.h"

#include <QPageLayout>

class QPagedPaintDevice;
class QPainter;

// Paints one page on any paint device (PDF writer, printer, preview image) at
// `dotsPerMm` device dots per millimetre, with the paper's corner at `origin` (dots).
// Fonts are sized from the device's own resolution, so glyphs are laid out at the size
// they are drawn.
void paintReportPage(
    QPainter &painter, const ReportPage &page, double dotsPerMm, const QPointF &origin = {});

// Pages from..to (0-based, inclusive) on a paged device, a new device page each.
void paintReportPages(QPainter &painter, QPagedPaintDevice &device, const ReportDocument &document,
    int from, int to, double dotsPerMm);

// The document's paper as PDF writers and printers know it: a sheet wider than high is
// the portrait size turned.
QPageLayout reportPageLayout(const ReportDocument &document);
