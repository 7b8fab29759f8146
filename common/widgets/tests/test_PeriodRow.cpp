#include "PeriodRow.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The period stands on the row asked for, captioned, each edit in its column, and the
// captions belong to the grid's widget.
TEST(PeriodRowTest, TheEditsAndTheirCaptionsFillTheRow)
{
    QWidget selection;
    auto *grid = new QGridLayout(&selection);
    auto *from = new QDateEdit(&selection), *to = new QDateEdit(&selection);
    auto *fromTime = new QLineEdit(&selection), *toTime = new QLineEdit(&selection);
    AddPeriodRow(grid, 2, from, fromTime, to, toTime);
    const auto at = [grid](int column) {
        QLayoutItem *item = grid->itemAtPosition(2, column);
        return item ? item->widget() : nullptr;
    };
    EXPECT_EQ(at(1), from);
    EXPECT_EQ(at(2), fromTime);
    EXPECT_EQ(at(4), to);
    EXPECT_EQ(at(5), toTime);
    const auto *dal = qobject_cast<QLabel *>(at(0));
    const auto *al = qobject_cast<QLabel *>(at(3));
    ASSERT_TRUE(dal && al);
    EXPECT_EQ(dal->text(), "Periodo dal");
    EXPECT_EQ(al->text(), "al");
    EXPECT_EQ(dal->parentWidget(), &selection);
    EXPECT_EQ(grid->itemAtPosition(1, 0), nullptr);
}

} // namespace
