#include "FormBase.h"

#include <QGridLayout>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

// The tool buttons fill the grid row by row, columns across, each named, captioned and
// hinted by its row; a click calls its own onClick; one taking no focus stays out of Tab.
TEST(FormBaseToolGrid, TheButtonsFillTheRowsInTheTablesOrder)
{
    QWidget panel;
    auto *grid = new QGridLayout(&panel);
    QStringList clicked;
    QList<FormBase::ButtonField> rows;
    for (int i = 0; i < 7; ++i) {
        const QString name = QStringLiteral("Key%1").arg(i);
        rows << FormBase::ButtonField {.name = name,
            .text = QString::number(i),
            .takesFocus = i != 4,
            .width = i == 5 ? 30 : 0,
            .hint = i == 6 ? QStringLiteral("ultimo") : QString(),
            .onClick = [&clicked, name] { clicked << name; }};
    }
    const QList<QToolButton *> made = FormBase::AddToolGrid(&panel, grid, rows, 3);
    ASSERT_EQ(made.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i]->parentWidget(), &panel);
        EXPECT_EQ(made[i]->objectName(), QStringLiteral("Key%1").arg(i));
        EXPECT_EQ(made[i]->text(), QString::number(i));
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(made[i]), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, i / 3);
        EXPECT_EQ(column, i % 3);
    }
    EXPECT_EQ(made[4]->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(made[3]->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(made[5]->maximumWidth(), 30);
    EXPECT_EQ(made[6]->toolTip(), QStringLiteral("ultimo"));
    EXPECT_TRUE(made[0]->toolTip().isEmpty());
    made[5]->click();
    made[1]->click();
    EXPECT_EQ(clicked, (QStringList {"Key5", "Key1"}));
}
