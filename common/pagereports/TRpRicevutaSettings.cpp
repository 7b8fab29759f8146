/*
 * Reads the receipt layout settings from one INI section into a plain struct, through two small
 * helpers for switches and measurements, with the struct's own initial values as defaults.
 */
#include "TRpRicevutaSettings.h"

#include "IniFile.h"

TRpRicevutaSettings TRpRicevutaSettings::read(const IniFile &ini)
{
    const QString section = QStringLiteral("Stampe documenti vendita");
    TRpRicevutaSettings s;
    const auto b
        = [&](const char *key, bool def) { return ini.readBool(section, QLatin1String(key), def); };
    const auto f = [&](const char *key, double def) {
        return ini.readFloat(section, QLatin1String(key), def);
    };
    // Each field passes its current value as the default, so the defaults are kept in the struct
    // declaration alone: DistQta falls back to 3 and DistDescri to 6. The key must match the
    // spelling in the INI, whatever the field is called.
    s.StampaDescriRicevutaInDoc = b("StampaDescriRicevutaInDoc", s.StampaDescriRicevutaInDoc);
    s.StampaDescriFatturaInDoc = b("StampaDescriFatturaInDoc", s.StampaDescriFatturaInDoc);
    s.TopMargin = f("TopMargin", s.TopMargin);
    s.BottomMargin = f("BottomMargin", s.BottomMargin);
    s.LeftMargin = f("LeftMargin", s.LeftMargin);
    s.RightMargin = f("RightMargin", s.RightMargin);
    s.LeftSecond = f("LeftSecond", s.LeftSecond);
    s.StampaPrezziUnitari = b("StampaPrezziUnitari", s.StampaPrezziUnitari);
    s.DistQta = f("DistQta", s.DistQta);
    s.DistDescri = f("DistDescri", s.DistDescri);
    s.DistValPrezzo = f("DistValPrezzo", s.DistValPrezzo);
    s.DistValImporto = f("DistValImporto", s.DistValImporto);
    s.DistTotale = f("DistTotale", s.DistTotale);
    s.DistIntestaPrimo = f("DistIntestaPrimo", s.DistIntestaPrimo);
    s.DistIntestaSecondo = f("DistIntestaSecondo", s.DistIntestaSecondo);
    return s;
}
