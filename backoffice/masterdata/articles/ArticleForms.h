#pragma once

#include "TDmVarianti.h"

class QWidget;

// The forms of articles, set menus, the menu of the day and the variants, created for
// the main menu on the start-up's databases and settings.
namespace ArticleForms {
QWidget *Articoli(QWidget *parent);
QWidget *GestMenu(QWidget *parent);
QWidget *MenuGiorno(QWidget *parent);
QWidget *StruMenu(QWidget *parent);
QWidget *RpMenuGiorno(QWidget *parent);
// generatore: the variant generator of the lookup tables; without one "Aggiorna
// varianti" stays hidden.
QWidget *Varianti(QWidget *parent, TDmVarianti::Generatore generatore = {});
} // namespace ArticleForms
