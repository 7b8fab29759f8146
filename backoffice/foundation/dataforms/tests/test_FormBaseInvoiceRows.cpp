/*
 * Puts one edit in a row, has FormBase add the step arrows after it, and records the steps its
 * callback receives, to check the arrows' place, parent, shape and sign.
 */
#include "FormBase.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

// The step arrows stand after the edit, down before up, and each click steps by its sign.
TEST(FormBaseInvoiceRows, TheStepArrowsStepDownAndUp)
{
    QWidget form;
    auto *row = new QHBoxLayout(&form);
    auto *edit = new QLineEdit(&form);
    row->addWidget(edit);
    QList<int> steps;
    const FormBase::StepArrows arrows
        = FormBase::AddStepArrows(&form, row, [&steps](int delta) { steps << delta; });
    ASSERT_TRUE(arrows.down && arrows.up);
    EXPECT_EQ(arrows.down->parentWidget(), &form);
    EXPECT_EQ(arrows.down->arrowType(), Qt::DownArrow);
    EXPECT_EQ(arrows.up->arrowType(), Qt::UpArrow);
    ASSERT_EQ(row->count(), 3);
    EXPECT_EQ(row->itemAt(1)->widget(), arrows.down);
    EXPECT_EQ(row->itemAt(2)->widget(), arrows.up);
    // The counts differ on purpose: up twice and down once gives 1, 1, -1, while swapped signs
    // would give -1, -1, 1.
    arrows.up->click();
    arrows.up->click();
    arrows.down->click();
    EXPECT_EQ(steps, (QList<int> {1, 1, -1}));
}
