#pragma once

#include "OrderScreenKeys.h"
#include "ProgramOnDemo.h"
#include "TWnTouchComanda.h"

#include <functional>

// A waiter's touch on a free table of the demo venue: the covers typed, then orderScreen
// drives the order screen that opens.
inline void orderAtTable(TTavoloColor95Button *table, const QString &coperti,
    const std::function<void(TWnTouchComanda *)> &orderScreen)
{
    answerCovers({coperti}, [orderScreen] { ModalDriver::whenShown(orderScreen); });
    ModalDriver::click(table);
}

// A waiter's order on a free table of the demo venue: the covers typed, a Margherita and
// two waters, left open on the table.
inline void takeDemoOrder(TTavoloColor95Button *table, const QString &coperti)
{
    orderAtTable(table, coperti, [](TWnTouchComanda *f) {
        settleOrderScreen(*f);
        touchPizzaAndTwoWaters(*f);
        ModalDriver::click(f->HemisphereButton1);
    });
}
