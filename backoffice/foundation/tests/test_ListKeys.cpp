#include "ListKeys.h"
#include "MemTable.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

TEST(ListKeys, MovingKeysMoveTheListAndTheOthersAreLeftToTheCaller)
{
    MemTable list;
    list.addField(QStringLiteral("ID"), FieldKind::Long);
    list.open();
    for (int id = 1; id <= 30; ++id) {
        list.append();
        list.setValue(QStringLiteral("ID"), id);
        list.post();
    }
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
        bool moved;
        int recNo; // from row 15
    };
    const Case cases[] = {
        {Qt::Key_Up, Qt::NoModifier, 7, true, 14},
        {Qt::Key_Down, Qt::KeypadModifier, 7, true, 16},
        {Qt::Key_PageUp, Qt::NoModifier, 7, true, 8},
        {Qt::Key_PageDown, Qt::NoModifier, 7, true, 22},
        {Qt::Key_PageDown, Qt::NoModifier, 5, true, 20},
        {Qt::Key_PageUp, Qt::NoModifier, 5, true, 10},
        {Qt::Key_Home, Qt::ControlModifier, 7, true, 1},
        {Qt::Key_End, Qt::ControlModifier, 7, true, 30},
        {Qt::Key_Home, Qt::NoModifier, 7, false, 15},
        {Qt::Key_End, Qt::ShiftModifier, 7, false, 15},
        {Qt::Key_Return, Qt::NoModifier, 7, false, 15},
        {Qt::Key_A, Qt::NoModifier, 7, false, 15},
    };
    for (const Case &c : cases) {
        list.setRecNo(15);
        const QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(MoveListByKey(list, key, c.page), c.moved) << c.key << " page " << c.page;
        EXPECT_EQ(list.recNo(), c.recNo) << c.key << " page " << c.page;
    }
}
