#pragma once

#include <QColor>
#include <QString>

class TGlobalSettings;

// What the back office's settings give its reports: the company name, the colour of the
// heading bands, the frame width and the default printer. (A unit of its own: the
// settings' font type and the report engine's share a name.)
struct DeskReportSettings {
    QString companyName;
    QColor bandColor;
    double frameWidth = 0.2;
    QString printer;

    static DeskReportSettings of(const TGlobalSettings &settings);
};
