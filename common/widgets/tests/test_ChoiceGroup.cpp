#include "ChoiceGroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>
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

// Shaped: a grid fills its columns row by row, a single column stands one above the other,
// and a frameless row is a plain widget without margins whose radio buttons still exclude
// each other.
TEST(ChoiceGroupTest, TheShapesPlaceTheButtons)
{
    QWidget form;
    QRadioButton *grid[4] = {};
    const ChoiceGroup g = NewChoiceGroup<QRadioButton>(QStringLiteral(" Tipo ordinamento "), &form,
        {{&grid[0], QStringLiteral("Codice")}, {&grid[1], QStringLiteral("Descrizione")},
            {&grid[2], QStringLiteral("Settore")}, {&grid[3], QStringLiteral("Classe")}},
        0, nullptr, {2});
    ASSERT_NE(g.group, nullptr);
    EXPECT_EQ(g.box, g.group);
    EXPECT_EQ(g.row, nullptr);
    auto *cells = qobject_cast<QGridLayout *>(g.group->layout());
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(g.layout, cells);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(cells->itemAtPosition(i / 2, i % 2), nullptr) << i;
        EXPECT_EQ(cells->itemAtPosition(i / 2, i % 2)->widget(), grid[i]) << i;
    }
    EXPECT_TRUE(grid[0]->isChecked());

    QRadioButton *modes[3] = {};
    const ChoiceGroup column
        = NewChoiceGroup<QRadioButton>(QStringLiteral("Tipo Caricamento"), &form,
            {{&modes[0], QStringLiteral("Nessuno")}, {&modes[1], QStringLiteral("Parziale")},
                {&modes[2], QStringLiteral("Completo")}},
            -1, nullptr, {1});
    auto *stack = qobject_cast<QVBoxLayout *>(column.layout);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(column.group->layout(), stack);
    ASSERT_EQ(stack->count(), 3);
    EXPECT_EQ(stack->itemAt(2)->widget(), modes[2]);
    EXPECT_FALSE(modes[0]->isChecked() || modes[1]->isChecked() || modes[2]->isChecked());

    QRadioButton *tutte = nullptr, *riportate = nullptr;
    const ChoiceGroup plain = NewChoiceGroup<QRadioButton>({}, &form,
        {{&tutte, QStringLiteral("Tutte")}, {&riportate, QStringLiteral("Riportate")}}, 0, nullptr,
        {0, false});
    EXPECT_EQ(plain.group, nullptr);
    ASSERT_NE(plain.box, nullptr);
    EXPECT_EQ(plain.box->metaObject(), &QWidget::staticMetaObject);
    EXPECT_EQ(plain.box->parentWidget(), &form);
    ASSERT_NE(plain.row, nullptr);
    EXPECT_EQ(plain.box->layout(), plain.row);
    EXPECT_EQ(plain.row->contentsMargins(), QMargins());
    ASSERT_EQ(plain.row->count(), 2);
    EXPECT_EQ(plain.row->itemAt(1)->widget(), riportate);
    EXPECT_EQ(tutte->parentWidget(), plain.box);
    EXPECT_TRUE(tutte->isChecked());
    riportate->setChecked(true);
    EXPECT_FALSE(tutte->isChecked());
}
} // namespace
