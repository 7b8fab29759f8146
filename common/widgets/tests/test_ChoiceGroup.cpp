#include "ChoiceGroup.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// The buttons go side by side in the group, in the order given, each named and captioned as
// asked, and only the one asked for starts checked.
TEST(ChoiceGroupTest, TheButtonsStandInOrderWithTheAskedOneChecked)
{
    QWidget form;
    QRadioButton *primo = nullptr, *secondo = nullptr, *terzo = nullptr;
    const ChoiceGroup g = NewChoiceGroup<QRadioButton>(QStringLiteral(" Tipo: "), &form,
        {{&primo, QStringLiteral("&Primo"), QStringLiteral("RbPrimo")},
            {&secondo, QStringLiteral("&Secondo")}, {&terzo, QStringLiteral("&Terzo")}},
        1);
    ASSERT_NE(g.group, nullptr);
    ASSERT_TRUE(primo && secondo && terzo);
    EXPECT_EQ(g.group->parentWidget(), &form);
    EXPECT_EQ(g.group->title(), " Tipo: ");
    EXPECT_EQ(g.group->layout(), g.row);
    ASSERT_EQ(g.row->count(), 3);
    EXPECT_EQ(g.row->itemAt(0)->widget(), primo);
    EXPECT_EQ(g.row->itemAt(2)->widget(), terzo);
    EXPECT_EQ(primo->parentWidget(), g.group);
    EXPECT_EQ(primo->objectName(), "RbPrimo");
    EXPECT_EQ(secondo->text(), "&Secondo");
    EXPECT_FALSE(primo->isChecked());
    EXPECT_TRUE(secondo->isChecked());
    EXPECT_FALSE(terzo->isChecked());
    // The radio buttons of one group exclude each other.
    terzo->setChecked(true);
    EXPECT_FALSE(secondo->isChecked());
}

// Check boxes are independent; out of range, none starts checked.
TEST(ChoiceGroupTest, CheckBoxesAndNoneChecked)
{
    QWidget form;
    QCheckBox *a = nullptr, *b = nullptr;
    const ChoiceGroup g = NewChoiceGroup<QCheckBox>(QStringLiteral("Tipi"), &form,
        {{&a, QStringLiteral("A"), QStringLiteral("CbA")}, {&b, QStringLiteral("B")}}, -1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->parentWidget(), g.group);
    EXPECT_FALSE(a->isChecked());
    EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(b->objectName().isEmpty());
    a->setChecked(true);
    b->setChecked(true);
    EXPECT_TRUE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
}

// Given a button group, each button joins it with its index as id; a choice with nowhere to
// keep its button is still made.
TEST(ChoiceGroupTest, TheButtonsJoinTheGroupByIndex)
{
    QWidget form;
    QButtonGroup ids;
    const ChoiceGroup g = NewChoiceGroup<QRadioButton>(QStringLiteral("Tipo messaggio"), &form,
        {{nullptr, QStringLiteral("Tutti")}, {nullptr, QStringLiteral("Errori")},
            {nullptr, QStringLiteral("Segnalazioni")}},
        0, &ids);
    ASSERT_EQ(ids.buttons().size(), 3);
    EXPECT_EQ(ids.button(2)->text(), "Segnalazioni");
    EXPECT_EQ(ids.button(1)->parentWidget(), g.group);
    EXPECT_EQ(ids.checkedId(), 0);
    ids.button(2)->click();
    EXPECT_EQ(ids.checkedId(), 2);
}

} // namespace
