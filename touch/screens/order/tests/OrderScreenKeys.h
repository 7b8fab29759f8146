#pragma once

#include "ModalDriver.h"
#include "TMdWnTouchComanda.h"
#include "TestSupport.h"
#include "TouchButtons.h"

#include <QAbstractItemModel>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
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

// The demo venue's order of a waiter: two pizzas (50, 51) with variant 1 and message 1 on
// the last one, and a drink (70).
inline void touchDemoOrder(TMdWnTouchComanda &form)
{
    touchGroup(form, 5); // Pizze
    touchElement(form, "50");
    touchElement(form, "51");
    touchGroup(form, 10); // Varianti, on the last pizza
    touchElement(form, "1");
    touchGroup(form, 11); // Messaggi
    touchElement(form, "1");
    touchGroup(form, 7); // Bevande
    touchElement(form, "70");
}

// The demo venue's order of a table: a Margherita (50) and two waters (70).
inline void touchPizzaAndTwoWaters(TMdWnTouchComanda &form)
{
    touchGroup(form, 5); // Pizze
    touchElement(form, "50");
    touchGroup(form, 7); // Bevande
    touchElement(form, "70");
    touchElement(form, "70");
}

// The order screen as a till of 1024 x 768 shows it, its first paint done.
inline void settleOrderScreen(TMdWnTouchComanda &form)
{
    form.setWindowState(Qt::WindowNoState);
    form.resize(1024, 768);
    EXPECT_TRUE(TestSupport::settle(&form));
}

// Guards a hook on the order screen: whatever the hook asserts, the screen is closed when
// it returns, so that the modal loop under test ends.
[[nodiscard]] inline auto closeWhenLeft(TMdWnTouchComanda *form)
{
    return qScopeGuard([form] {
        if (form->isVisible())
            form->done(0);
    });
}

// The order's rows as the grid shows them, "code|quantity".
inline QStringList gridRows(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows << model.index(r, 0).data().toString() + QLatin1Char('|')
                + model.index(r, 1).data().toString();
    return rows;
}
