#pragma once

#include <QDate>

class TWnSaleTouch;

// The values the order screen and the look-ups read from the rooms screen. The touch
// program runs without a rooms screen when [Generale] Gestione Sale is off: then the
// menu of the day is off, there is no menu date, the price list is 0 and storing one
// does nothing.
bool IsMenuGiornoAttivo();
// Invalid when no date was chosen or there is no rooms screen.
QDate GetDataMenuGiorno();
int GetListinoCorrente();
void SetListinoCorrente(int listino);

// The rooms screen registers itself while it exists (nullptr clears).
void SetRoomsScreen(TWnSaleTouch *screen);
TWnSaleTouch *RoomsScreen();
