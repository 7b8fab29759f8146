#pragma once

#include <QColor>
#include <QString>

class TGlobalSettings;

// What the back office's program settings give the takings reports. A unit of its own:
// the settings' font type and the report engine's share a name.
struct TakingsDeskSettings {
    QString companyName;
    QColor bandColor;
    double frameWidth = 0.2;
    QString printer; // [Stampa Default] StampanteDefault
    int cassa = 0; // this workstation's cash desk

    static TakingsDeskSettings of(const TGlobalSettings &settings);
};
