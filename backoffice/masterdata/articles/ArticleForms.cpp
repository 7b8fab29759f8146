/*
 * Builds the master-data forms on the start-up object, handing each the main database and the
 * settings. Articoli takes the settings in its constructor, while the others are constructed first
 * and then given them through withSettings. A null startup is accepted throughout and turns into
 * null pointers or default settings values.
 */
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

// The form gets the address of the settings object itself, not a copy, so a form that keeps the
// pointer needs the object to outlive it.
TGlobalSettings *settingsOf(TDeskStartup *startup)
{
    return startup ? &startup->settings() : nullptr;
}

// The form with the run's settings, for what it reads of them while it is built.
template<class Form> Form *withSettings(Form *form, TDeskStartup *startup)
{
    form->setSettings(settingsOf(startup));
    return form;
}
} // namespace

namespace ArticleForms {

QWidget *Articoli(TDeskStartup *startup, QWidget *parent)
{
    return new TFRM_ARTICOLI(mainDatabase(startup), startup ? startup->rrConfig() : nullptr, parent,
        settingsOf(startup));
}

QWidget *GestMenu(TDeskStartup *startup, QWidget *parent)
{
    // Without a start-up the flag comes from a default-constructed TGlobalSettings.
    const bool prezzoSt
        = startup ? startup->settings().UtilizzoPrezzoSt : TGlobalSettings {}.UtilizzoPrezzoSt;
    return withSettings(new TFRM_GESTMENU(mainDatabase(startup), prezzoSt, parent), startup);
}

QWidget *MenuGiorno(TDeskStartup *startup, QWidget *parent)
{
    return withSettings(new TWnMenuGiorno(mainDatabase(startup),
                            startup ? startup->settingsIni() : nullptr, parent),
        startup);
}

QWidget *StruMenu(TDeskStartup *startup, QWidget *parent)
{
    return withSettings(new TWnStruMenu(mainDatabase(startup), parent), startup);
}

QWidget *RpMenuGiorno(TDeskStartup *startup, QWidget *parent)
{
    return withSettings(new TWnRpMenuGiorno(mainDatabase(startup), parent), startup);
}

QWidget *Varianti(TDeskStartup *startup, QWidget *parent, TDmVarianti::Generatore generatore)
{
    return withSettings(
        new TWnVarianti(mainDatabase(startup), std::move(generatore), parent), startup);
}

} // namespace ArticleForms
