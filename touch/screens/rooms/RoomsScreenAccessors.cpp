/*
 * Null-checked pass-throughs to the rooms screen: each function forwards to the screen it is
 * given, or falls back to a neutral result without one.
 */
#include "RoomsScreenAccessors.h"

#include "TWnSaleTouch.h"

bool IsMenuGiornoAttivo(const TWnSaleTouch *screen)
{
    return screen && screen->MenuGiorno();
}

QDate GetDataMenuGiorno(const TWnSaleTouch *screen)
{
    return screen ? screen->DataMenuGiorno() : QDate();
}

int GetListinoCorrente(const TWnSaleTouch *screen)
{
    return screen ? screen->ListinoCorrente() : 0;
}

void SetListinoCorrente(TWnSaleTouch *screen, int listino)
{
    if (screen)
        screen->SetListinoCorrente(listino);
}
