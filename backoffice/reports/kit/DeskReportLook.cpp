// A unit of its own: the settings' font type and the report engine's share a name.
#include "TGlobalSettings.h"
#include "TWnReportDialog.h"
#include "VclColor.h"

DeskReportLook DeskReportLook::of(const TGlobalSettings &s)
{
    DeskReportLook r;
    r.companyName = s.CompanyName;
    r.bandColor = VclColor::toQColor(s.ColorBandeIntesta);
    r.frameWidth = s.FrameWidth > 0 ? 0.2 * s.FrameWidth : 0.2;
    r.printer = s.StampanteDefault;
    return r;
}
