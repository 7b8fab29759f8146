#include "DatasetGroupModel.h"
#include "MemTable.h"
#include "ScreenColors.h"
#include "TWyndxDBGrid.h"

#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Dishes grouped by course and by kind: three levels with the records.
class WyndxDBGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dishes.addField(QStringLiteral("ID"), FieldKind::Long);
        dishes.addField(QStringLiteral("PORTATA"), FieldKind::Alpha, 10);
        dishes.addField(QStringLiteral("TIPO"), FieldKind::Alpha, 10);
        dishes.addIndex(QStringLiteral("PK"), QStringLiteral("ID"), true, true);
        dishes.open();
        struct R {
            int id;
            const char *course, *kind;
        };
        for (const R &r : {R {1, "Primi", "Pasta"}, R {2, "Primi", "Riso"},
                 R {3, "Secondi", "Carne"}, R {4, "Primi", "Pasta"}, R {5, "Secondi", "Pesce"}}) {
            dishes.append();
            dishes.setValue(QStringLiteral("ID"), r.id);
            dishes.setValue(QStringLiteral("PORTATA"), QString::fromLatin1(r.course));
            dishes.setValue(QStringLiteral("TIPO"), QString::fromLatin1(r.kind));
            dishes.post();
        }
        dishes.first();
        grid.setDataset(&dishes);
        grid.setColumns({DatasetColumn(QStringLiteral("ID")),
            DatasetColumn(QStringLiteral("PORTATA")), DatasetColumn(QStringLiteral("TIPO"))});
        grid.resize(400, 300);
        grid.show();
    }
    int id() { return dishes.value(QStringLiteral("ID")).toInt(); }

    MemTable dishes;
    TWyndxDBGrid grid;
};

TEST_F(WyndxDBGridTest, GroupLevelsAreColouredAlongTheGradient)
{
    TWyndxDBGridParams *p = grid.WyndxDBGridParams();
    p->setColorLevelStart(QColor(0, 0, 0));
    p->setColorLevelEnd(QColor(255, 255, 255));
    grid.setGroupFields({QStringLiteral("PORTATA"), QStringLiteral("TIPO"), QStringLiteral("ID")});
    EXPECT_EQ(grid.LevelColor(0), QColor(0, 0, 0));
    EXPECT_EQ(grid.LevelColor(2), QColor(170, 170, 170)); // two thirds of the way
    EXPECT_EQ(
        grid.groupModel()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 0));
    // A form's own handler wins; without gradient nor handler the grid's colours stay.
    grid.setLevelColorHandler([](int) { return QColor(Qt::red); });
    EXPECT_EQ(grid.LevelColor(1), QColor(Qt::red));
    grid.setLevelColorHandler({});
    p->setGradientLevel(false);
    EXPECT_FALSE(grid.LevelColor(1).isValid());
    // The grid lines halfway between the header and the grid.
    EXPECT_EQ(grid.GridLineColor(),
        InterpolateColor(grid.header()->palette().color(QPalette::Button),
            grid.palette().color(QPalette::Base), 1, 2));
}

TEST_F(WyndxDBGridTest, MovingRowToRowPassesOverTheGroupRows)
{
    grid.setGroupFields({QStringLiteral("PORTATA")});
    // Primi: 1, 2, 4; Secondi: 3, 5.
    dishes.locate(QStringLiteral("ID"), {4});
    grid.GoNext(); // the last of its group: the first record of the next group
    EXPECT_EQ(id(), 3);
    EXPECT_FALSE(grid.isGroupRow(grid.currentIndex()));
    grid.GoNext();
    EXPECT_EQ(id(), 5);
    grid.GoNext(); // the last row: stays
    EXPECT_EQ(id(), 5);
    grid.GoPrior();
    EXPECT_EQ(id(), 3);
    grid.GoPrior(); // the first of its group: the last record of the group before
    EXPECT_EQ(id(), 4);
    grid.GoFirst();
    EXPECT_EQ(id(), 1);
    grid.GoLast();
    EXPECT_EQ(id(), 5);
    // The arrow keys move the same way.
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(id(), 3);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(id(), 4);
}

TEST_F(WyndxDBGridTest, SortingAGroupedGridFocusesTheFirstRow)
{
    grid.setGroupFields({QStringLiteral("PORTATA")});
    dishes.locate(QStringLiteral("ID"), {5});
    grid.tableModel()->sort(2); // by TIPO
    EXPECT_EQ(id(), 1); // the first record of the first group
    grid.WyndxDBGridParams()->setGoFirstOnSort(false);
    dishes.locate(QStringLiteral("ID"), {5});
    grid.tableModel()->sort(0);
    EXPECT_EQ(id(), 5);
}

} // namespace
