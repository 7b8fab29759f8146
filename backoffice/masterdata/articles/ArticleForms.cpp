#include "ArticleForms.h"

#include "IniFile.h"
#include "TDeskStartup.h"
#include "TFRM_ARTICOLI.h"
#include "TFRM_GESTMENU.h"
#include "TGlobalSettings.h"
#include "TWnMenuGiorno.h"
#include "TWnVarianti.h"

namespace {
Database *mainDatabase()
{
    TDeskStartup *startup = DeskStartup();
    return startup ? startup->cuvoro() : nullptr;
}
} // namespace

namespace ArticleForms {

QWidget *Articoli(QWidget *parent)
{
    TDeskStartup *startup = DeskStartup();
    return new TFRM_ARTICOLI(mainDatabase(), startup ? startup->rrConfig() : nullptr, parent);
}

QWidget *GestMenu(QWidget *parent)
{
    return new TFRM_GESTMENU(mainDatabase(), GlobalSettings().UtilizzoPrezzoSt, parent);
}

QWidget *MenuGiorno(QWidget *parent)
{
    return new TWnMenuGiorno(mainDatabase(), TGlobalSettings::OpenSettingsIni(), parent);
}

QWidget *StruMenu(QWidget *parent)
{
    return new TWnStruMenu(mainDatabase(), parent);
}

QWidget *RpMenuGiorno(QWidget *parent)
{
    return new TWnRpMenuGiorno(mainDatabase(), parent);
}

QWidget *Varianti(QWidget *parent, TDmVarianti::Generatore generatore)
{
    return new TWnVarianti(mainDatabase(), std::move(generatore), parent);
}

} // namespace ArticleForms
