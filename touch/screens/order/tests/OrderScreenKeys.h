#pragma once

#include "ModalDriver.h"
#include "TMdWnTouchComanda.h"
#include "TestSupport.h"
#include "TouchButtons.h"

#include <QString>
#include <gtest/gtest.h>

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

// A waiter's touch on a group key; the page keys wake after their rebuild.
inline void touchGroup(TMdWnTouchComanda &form, int key)
{
    ModalDriver::click(groupButton(form, key));
    EXPECT_TRUE(TestSupport::waitFor([&] { return form.PnItemButtons->isEnabled(); }));
}

// A touch on an element of the page shown; a failure when the page does not show it.
inline void touchElement(TMdWnTouchComanda &form, const char *code)
{
    TMrvColor95Button *b = elementButton(form, QString::fromLatin1(code));
    ASSERT_NE(b, nullptr) << code;
    ModalDriver::click(b);
}
