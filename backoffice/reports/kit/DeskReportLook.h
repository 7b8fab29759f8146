#pragma once

#include <QColor>
#include <QString>

class TGlobalSettings;
struct ListingOptions;

// The look the back office's settings give a report: company name, band colour, frame
// width and the default printer.
struct DeskReportLook {
    QString companyName;
    QColor bandColor;
    double frameWidth = 0.2;
    QString printer;

    static DeskReportLook of(const TGlobalSettings &settings);
    // The listings' options of this look, printed now.
    ListingOptions listing() const;
};
