#include "ArticleForms.h"

#include "IniFile.h"
#include "TDeskStartup.h"
#include "TFRM_ARTICOLI.h"
#include "TFRM_GESTMENU.h"
#include "TGlobalSettings.h"
#include "TWnMenuGiorno.h"
#include "TWnVarianti.h"

namespace {
Database *mainDatabase(TDeskStartup *startup)
{
    return startup ? startup->cuvoro() : nullptr;
}
} // namespace

namespace ArticleForms {

QWidget *Articoli(TDeskStartup *startup, QWidget *parent)
{
    return new TFRM_ARTICOLI(
        mainDatabase(startup), startup ? startup->rrConfig() : nullptr, parent);
}

QWidget *GestMenu(TDeskStartup *startup, QWidget *parent)
{
    return new TFRM_GESTMENU(mainDatabase(startup), GlobalSettings().UtilizzoPrezzoSt, parent);
}

QWidget *MenuGiorno(TDeskStartup *startup, QWidget *parent)
{
    return new TWnMenuGiorno(mainDatabase(startup), TGlobalSettings::OpenSettingsIni(), parent);
}

QWidget *StruMenu(TDeskStartup *startup, QWidget *parent)
{
    return new TWnStruMenu(mainDatabase(startup), parent);
}

QWidget *RpMenuGiorno(TDeskStartup *startup, QWidget *parent)
{
    return new TWnRpMenuGiorno(mainDatabase(startup), parent);
}

QWidget *Varianti(TDeskStartup *startup, QWidget *parent, TDmVarianti::Generatore generatore)
{
    return new TWnVarianti(mainDatabase(startup), std::move(generatore), parent);
}

} // namespace ArticleForms
