#include "RoomsScreenAccessors.h"

#include "TWnSaleTouch.h"

#include <QPointer>

namespace {
QPointer<TWnSaleTouch> &screen()
{
    static QPointer<TWnSaleTouch> current;
    return current;
}
} // namespace

void SetRoomsScreen(TWnSaleTouch *s)
{
    screen() = s;
}

TWnSaleTouch *RoomsScreen()
{
    return screen().data();
}

bool IsMenuGiornoAttivo()
{
    return screen() && screen()->MenuGiorno();
}

QDate GetDataMenuGiorno()
{
    return screen() ? screen()->DataMenuGiorno() : QDate();
}

int GetListinoCorrente()
{
    return screen() ? screen()->ListinoCorrente() : 0;
}

void SetListinoCorrente(int listino)
{
    if (screen())
        screen()->SetListinoCorrente(listino);
}
