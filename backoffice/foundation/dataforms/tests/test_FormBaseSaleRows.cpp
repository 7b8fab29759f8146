// The form base's rows of the sale's dialogs: a group's radio buttons, each in a grid's cell.
#include "FormBase.h"
#include "TDataForm.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

TEST(FormBaseSaleRowsTest, GridChoicesStandInTheirCellsAsOneGroupNoneChecked)
{
    TDataForm form;
    auto *grid = new QGridLayout(&form);
    QRadioButton *code = nullptr;
    QRadioButton *text = nullptr;
    const QList<QRadioButton *> made = FormBase::AddGridChoices(&form, grid,
        {{&code, QStringLiteral("&Codice"), 0, 0},
            {&text, QStringLiteral("&Descrizione"), 0, 1, QStringLiteral("RbTesto")},
            {nullptr, QStringLiteral("Altro"), 2, 3}});
    auto *below = new QLineEdit(&form);
    grid->addWidget(below, 1, 1);

    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made[0], code);
    EXPECT_EQ(made[1], text);
    EXPECT_EQ(code->text(), "&Codice");
    EXPECT_TRUE(code->objectName().isEmpty());
    EXPECT_EQ(text->objectName(), "RbTesto");
    const int cells[][2] = {{0, 0}, {0, 1}, {2, 3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i]->parentWidget(), &form) << i;
        EXPECT_FALSE(made[i]->isChecked()) << i;
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(made[i]), &row, &column, &rows, &columns);
        EXPECT_EQ(row, cells[i][0]) << i;
        EXPECT_EQ(column, cells[i][1]) << i;
        EXPECT_EQ(columns, 1) << i;
    }
    // Over the column of the edit below it, and in one group: a click moves the tick.
    form.show();
    grid->activate();
    EXPECT_EQ(text->x(), below->x());
    code->click();
    text->click();
    EXPECT_FALSE(code->isChecked());
    EXPECT_TRUE(text->isChecked());
    // Tab goes through them in the table's order.
    EXPECT_EQ(code->nextInFocusChain(), text);
}

} // namespace
