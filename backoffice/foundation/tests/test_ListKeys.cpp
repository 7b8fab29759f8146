/*
 * Checks MoveListByKey on a thirty-row in-memory list: the return value tells whether the key was
 * used, and the record number shows where the list went. A key that is refused must leave the row
 * alone, so that the caller can act on it.
 */
#include "ListKeys.h"
#include "MemTable.h"

#include <QKeyEvent>
#include <gtest/gtest.h>
#include <utility>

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
    // Goes back to row 15 before every key, so the expected rows do not depend on earlier presses
    // and no move here is cut short by an end of the list.
    const auto press = [&list](Qt::Key key, Qt::KeyboardModifiers modifiers, int page = 7) {
        list.setRecNo(15);
        return MoveListByKey(list, QKeyEvent(QEvent::KeyPress, key, modifiers), page);
    };
    // From row 15: a row, or to either end.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Keypad arrows carry KeypadModifier, which must not stop them from moving the list.
        int recNo;
    } rows[] = {{Qt::Key_Up, Qt::NoModifier, 14}, {Qt::Key_Down, Qt::KeypadModifier, 16},
        {Qt::Key_Home, Qt::ControlModifier, 1}, {Qt::Key_End, Qt::ControlModifier, 30}};
    for (const auto &c : rows) {
        EXPECT_TRUE(press(c.key, c.modifiers)) << c.key;
        EXPECT_EQ(list.recNo(), c.recNo) << c.key;
    }
    // A page: seven rows unless told.
    EXPECT_TRUE(press(Qt::Key_PageUp, Qt::NoModifier));
    // 15 - 7 = 8, and down 15 + 7 = 22.
    EXPECT_EQ(list.recNo(), 8);
    EXPECT_TRUE(press(Qt::Key_PageDown, Qt::NoModifier));
    EXPECT_EQ(list.recNo(), 22);
    EXPECT_TRUE(press(Qt::Key_PageUp, Qt::NoModifier, 5));
    EXPECT_EQ(list.recNo(), 10);
    EXPECT_TRUE(press(Qt::Key_PageDown, Qt::NoModifier, 5));
    EXPECT_EQ(list.recNo(), 20);
    // Home and End without Ctrl, Enter and letters are the caller's.
    for (const auto &[key, modifiers] : {std::pair {Qt::Key_Home, Qt::KeyboardModifiers()},
             std::pair {Qt::Key_End, Qt::KeyboardModifiers(Qt::ShiftModifier)},
             std::pair {Qt::Key_Return, Qt::KeyboardModifiers()},
             std::pair {Qt::Key_A, Qt::KeyboardModifiers()}}) {
        EXPECT_FALSE(press(key, modifiers)) << key;
        EXPECT_EQ(list.recNo(), 15) << key;
    }
}
