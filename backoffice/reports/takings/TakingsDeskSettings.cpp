#include "TakingsDeskSettings.h"

#include "TGlobalSettings.h"
#include "VclColor.h"

TakingsDeskSettings TakingsDeskSettings::of(const TGlobalSettings &g)
{
    TakingsDeskSettings s;
    s.companyName = g.CompanyName;
    s.bandColor = VclColor::toQColor(g.ColorBandeIntesta);
    s.frameWidth = g.FrameWidth > 0 ? 0.2 * g.FrameWidth : 0.2;
    s.printer = g.StampanteDefault;
    s.cassa = g.Cassa;
    return s;
}
