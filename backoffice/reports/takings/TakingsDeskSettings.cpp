/*
 * Gathers the takings reports' settings from the program-wide ones: look and cash desk.
 */
#include "TakingsDeskSettings.h"

#include "TGlobalSettings.h"

TakingsDeskSettings TakingsDeskSettings::of(const TGlobalSettings &g)
{
    TakingsDeskSettings s;
    static_cast<DeskReportLook &>(s) = DeskReportLook::of(g);
    s.cassa = g.Cassa;
    return s;
}
