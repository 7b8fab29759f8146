#pragma once

#include "OrderScreenKeys.h"
#include "ProgramOnDemo.h"
#include "TWnTouchComanda.h"

// A waiter's order on a free table of the demo venue: the covers typed, a Margherita and
// two waters, left open on the table.
inline void takeDemoOrder(TTavoloColor95Button *table, const QString &coperti)
{
    answerCovers({coperti}, [] {
        ModalDriver::whenShown<TWnTouchComanda>([](TWnTouchComanda *f) {
            settleOrderScreen(*f);
            touchPizzaAndTwoWaters(*f);
            ModalDriver::click(f->HemisphereButton1);
        });
    });
    ModalDriver::click(table);
}
