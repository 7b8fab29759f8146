#pragma once

#include "TDmVarianti.h"

class QWidget;
class TDeskStartup;

// The forms of articles, set menus, the menu of the day and the variants, created for
// the main menu on the start-up's databases and settings (nullptr: none).
namespace ArticleForms {
QWidget *Articoli(TDeskStartup *startup, QWidget *parent);
QWidget *GestMenu(TDeskStartup *startup, QWidget *parent);
QWidget *MenuGiorno(TDeskStartup *startup, QWidget *parent);
QWidget *StruMenu(TDeskStartup *startup, QWidget *parent);
QWidget *RpMenuGiorno(TDeskStartup *startup, QWidget *parent);
// generatore: the variant generator of the lookup tables; without one "Aggiorna
// varianti" stays hidden.
QWidget *Varianti(TDeskStartup *startup, QWidget *parent, TDmVarianti::Generatore generatore = {});
} // namespace ArticleForms
