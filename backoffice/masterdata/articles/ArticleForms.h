#pragma once

class QWidget;

// The forms of articles, set menus, the menu of the day and the variants, created for
// the main menu on the start-up's databases and settings.
namespace ArticleForms {
QWidget *Articoli(QWidget *parent);
QWidget *GestMenu(QWidget *parent);
QWidget *MenuGiorno(QWidget *parent);
QWidget *StruMenu(QWidget *parent);
QWidget *RpMenuGiorno(QWidget *parent);
QWidget *Varianti(QWidget *parent);
} // namespace ArticleForms
