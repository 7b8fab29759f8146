#pragma once

#include "TMdWnTouchComanda.h"
#include "TouchButtons.h"

#include <QString>

// The touch keys of an order screen, found as a waiter would find them: a group by its
// code, an element of the shown page by its code.
inline TMrvdxfColorButton *groupButton(TMdWnTouchComanda &form, int key)
{
    for (TMrvdxfColorButton *b : form.groupButtons())
        if (TMdWnTouchComanda::groupKey(b) == key)
            return b;
    return nullptr;
}

inline TMrvColor95Button *elementButton(TMdWnTouchComanda &form, const QString &code)
{
    for (TMrvColor95Button *b : form.elementButtons())
        if (b->codice == code)
            return b;
    return nullptr;
}
