/*
 * Lays out real widgets, without showing a window, and reads back where the helpers put them. The
 * period row is checked through its grid, cell by cell, against lists of expected texts; the print
 * menu is checked through its actions, their order and their shortcuts.
 */
#include "PeriodGridRow.h"
#include "PrintMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

QString textAt(QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    if (!item || !item->widget())
        return QStringLiteral("<none>");
    if (auto *label = qobject_cast<QLabel *>(item->widget()))
        return label->text();
    return item->widget()->objectName();
}

struct PeriodCase {
    bool twoRows;
    // Row 2 and row 3 of the grid, read left to right.
    QStringList first;
    QStringList second;
};

class PeriodGridRowCases : public ::testing::TestWithParam<PeriodCase> { };

TEST_P(PeriodGridRowCases, TheEditsStandUnderTheirCaptions)
{
    QWidget form;
    auto *grid = new QGridLayout(&form);
    QLineEdit *edits[4];
    const char *names[] = {"from", "fromTime", "to", "toTime"};
    // The edits start with no parent; adding them to the form's grid is what gives them to the
    // form, which then deletes them. The last loop of the test verifies this.
    for (int i = 0; i < 4; ++i) {
        edits[i] = new QLineEdit;
        edits[i]->setObjectName(QLatin1String(names[i]));
    }
    addPeriodGridRow(grid, 2, edits[0], edits[1], edits[2], edits[3], GetParam().twoRows);

    for (int row = 2; row <= 3; ++row) {
        const QStringList &want = row == 2 ? GetParam().first : GetParam().second;
        for (int column = 0; column < int(want.size()); ++column)
            EXPECT_EQ(textAt(grid, row, column), want[column]) << row << "," << column;
    }
    for (QLineEdit *edit : edits)
        EXPECT_EQ(edit->parentWidget(), &form);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PeriodGridRowCases,
    ::testing::Values(
        PeriodCase {false, {"Periodo dal", "from", "fromTime", "al", "to", "toTime"}, {"<none>"}},
        PeriodCase {true, {"Periodo dal", "from", "fromTime", "<none>"},
            {"al", "to", "toTime", "<none>"}}));

TEST(PrintMenu, EntriesWithTheirKeysAreTheWindowsToo)
{
    QWidget window;
    const PrintMenu menu(&window);
    ASSERT_EQ(menu.menu->actions(), QList<QAction *>({menu.preview, menu.print, menu.back}));
    EXPECT_EQ(menu.menu->parent(), &window);
    const struct {
        QAction *action;
        const char *text;
        QKeySequence keys;
    } entries[] = {
        {menu.preview, "Anteprima", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {menu.print, "Stampa", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {menu.back, "Ritorno al menù", QKeySequence(Qt::ALT | Qt::Key_U)},
    };
    for (const auto &e : entries) {
        EXPECT_EQ(e.action->text(), QString::fromUtf8(e.text));
        EXPECT_EQ(e.action->shortcut(), e.keys) << e.text;
        EXPECT_EQ(e.action->shortcutContext(), Qt::WindowShortcut) << e.text;
        // Having the actions on the window itself lets their keys work while the menu is closed.
        EXPECT_TRUE(window.actions().contains(e.action)) << e.text;
    }
}

} // namespace
