/*
 * Copies the report look out of the global settings; a FrameWidth of 3 becomes 0.6, and zero or
 * less falls back to 0.2.
 */
#include "DeskReportSettings.h"

#include "TGlobalSettings.h"
#include "VclColor.h"

DeskReportSettings DeskReportSettings::of(const TGlobalSettings &s)
{
    DeskReportSettings r;
    r.companyName = s.CompanyName;
    r.bandColor = VclColor::toQColor(s.ColorBandeIntesta);
    r.frameWidth = s.FrameWidth > 0 ? 0.2 * s.FrameWidth : 0.2;
    r.printer = s.StampanteDefault;
    return r;
}
