#pragma once

#include "TWnTouchComanda.h"

// The order screen on a table's open order, as the rooms screen opens it.
inline void openTableOrder(TWnTouchComanda &form, int tavolo)
{
    form.SetTipoComanda(1);
    form.SetTavolo(tavolo, QStringLiteral("C"));
    form.CaricaComanda();
    form.SetComandaTavolo(true);
}
