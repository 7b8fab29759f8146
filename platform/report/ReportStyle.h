#pragma once

#include "ReportBand.h"

// The look that every report of a program shares, filled from that program's settings:
// the company name of the headings, the background of heading bands and the frame width
// of bands and boxes.
struct ReportStyle {
    QString companyName;
    // Invalid: no background.
    QColor headingBackground;
    // Millimetres; 0: no frames.
    double frameWidth = 0;

    // The frame width on the band and on every box of it.
    void applyFrame(ReportBand &band) const;
    // A heading band as wide as `width`: the report title and the company name on the
    // left, `rightText` (a print date, a period) on the right, on the heading background.
    ReportBand heading(const QString &title, const QString &rightText, double width) const;
};
