#pragma once

#include <QDate>

class TWnSaleTouch;

// The values the order screen and the look-ups read from the rooms screen. The touch
// program runs without a rooms screen when [Generale] Gestione Sale is off (screen
// nullptr): then the menu of the day is off, there is no menu date, the price list is 0
// and storing one does nothing.
bool IsMenuGiornoAttivo(const TWnSaleTouch *screen);
// Invalid when no date was chosen or there is no rooms screen.
QDate GetDataMenuGiorno(const TWnSaleTouch *screen);
int GetListinoCorrente(const TWnSaleTouch *screen);
void SetListinoCorrente(TWnSaleTouch *screen, int listino);
