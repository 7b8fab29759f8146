#pragma once

#include "TWnReportDialog.h"

// What the back office's program settings give the takings reports: the reports' look and
// this workstation's cash desk. A unit of its own: the settings' font type and the report
// engine's share a name.
struct TakingsDeskSettings : DeskReportLook {
    int cassa = 0;

    static TakingsDeskSettings of(const TGlobalSettings &settings);
};
