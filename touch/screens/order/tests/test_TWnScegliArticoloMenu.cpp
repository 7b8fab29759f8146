/*
 * Touches the rows and buttons of the set-menu choice without a modal loop, and reads the ticks
 * back from the grid and from the list behind it.
 */
#include "TColor95Button.h"
#include "TNetGradient.h"
#include "TScegliArticoloMenuList.h"
#include "TWnScegliArticoloMenu.h"

#include <QTableWidget>
#include <gtest/gtest.h>

TEST(TWnScegliArticoloMenu, TouchesTickRowsAndButtonsCloseWithTheirResults)
{
    TScegliArticoloMenuList list;
    // Article 3 gets an empty description, which the grid must show as "<vuoto>".
    list.Carica(
        {1, 2, 3}, [](int a) { return a == 3 ? QString() : QStringLiteral("Piatto %1").arg(a); });
    TWnScegliArticoloMenu form(list);
    form.setTitleText("Menu a scelta");
    EXPECT_EQ(form.titleText(), "Menu a scelta");
    ASSERT_EQ(form.grid()->rowCount(), 3);
    EXPECT_EQ(form.grid()->item(2, 0)->text(), "<vuoto>");
    form.TouchRiga(1);
    form.TouchRiga(2);
    form.TouchRiga(2);
    EXPECT_EQ(form.grid()->item(1, 1)->checkState(), Qt::Checked);
    EXPECT_EQ(form.grid()->item(2, 1)->checkState(), Qt::Unchecked);
    // Row 1 holds article 2; row 2 was touched twice, so its tick is gone again.
    EXPECT_EQ(list.Scelti(), QStringList({"2"}));
    form.BtnSuccessivo()->click();
    form.BtnOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    TWnScegliArticoloMenu other(list);
    other.BtnAnnulla()->click();
    EXPECT_EQ(other.result(), mrCancel);
}
