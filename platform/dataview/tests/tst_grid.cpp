/*
 * Drives a DatasetGrid over the in-memory articles with real key and mouse events, and checks that
 * focus, selection and dataset stay in step. Changes are made from both sides, through the grid
 * and directly on the dataset, and the result is read on the opposite side. Errors passed to the
 * handler gather in a list that tests compare by size.
 */
#include "ArticlesMemTable.h"
#include "DatasetGrid.h"
#include "DatasetGroupModel.h"
#include "DatasetTableModel.h"
#include "DbError.h"

#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        // Set before the dataset, so that a failure while attaching it would be collected too.
        grid.setErrorHandler([this](const QString &m) { errors << m; });
        grid.setDataset(data.arti.get());
        grid.setColumns({DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 60),
            DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 200),
            DatasetColumn(QStringLiteral("GRUPPO"), QStringLiteral("Gruppo"))});
        grid.resize(500, 300);
        grid.show();
    }
    MemTable &arti() { return *data.arti; }
    int currentSourceRow() const
    {
        // The grid shows the group model, whose rows include group rows; mapping back gives the
        // row in the dataset's own order.
        return grid.groupModel()->mapToSource(grid.currentIndex()).row();
    }

    // Declared before the grid, so the tables outlive the widget showing them.
    ArticlesMemTable data;
    DatasetGrid grid;
    QStringList errors;
};

TEST_F(GridTest, TheFocusedRowAndTheCurrentRecordFollowEachOther)
{
    EXPECT_EQ(grid.columnWidth(0), 60);
    EXPECT_EQ(currentSourceRow(), 0);
    // recNo counts from 1 and rows from 0: record 3 is row 2.
    arti().setRecNo(3);
    EXPECT_EQ(currentSourceRow(), 2);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    EXPECT_EQ(arti().recNo(), 2);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(arti().recNo(), 3);
}

// A move the dataset refuses leaves the focused and the selected row on its record, whether
// the row was clicked or reached with the keys.
TEST_F(GridTest, ARefusedMoveKeepsTheSelectionOnTheCurrentRecord)
{
    arti().setRecNo(3);
    // Installed only after the move to record 3, which it would otherwise refuse.
    arti().events().beforeScroll
        = [](Dataset &) { throw DbError(QStringLiteral("spostamento rifiutato")); };
    // Reads the selection apart from the focused index, since one could move while the other
    // stays.
    const auto selected = [this] {
        QList<int> rows;
        for (const QModelIndex &i : grid.selectionModel()->selectedRows())
            rows << grid.groupModel()->mapToSource(i).row();
        return rows;
    };
    // Both moves aim away from record 3: the click at the first row, the key at the row above.
    const std::vector<std::pair<const char *, std::function<void()>>> moves = {
        {"click",
            [this] {
                QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                    grid.visualRect(grid.model()->index(0, 1)).center());
            }},
        {"key", [this] { QTest::keyClick(&grid, Qt::Key_Up); }},
    };
    for (const auto &[name, move] : moves) {
        SCOPED_TRACE(name);
        // The list keeps the errors of the earlier move, so each pass checks for exactly one more.
        const qsizetype before = errors.size();
        move();
        EXPECT_EQ(errors.size(), before + 1);
        EXPECT_EQ(arti().recNo(), 3);
        EXPECT_EQ(currentSourceRow(), 2);
        EXPECT_EQ(selected(), QList<int> {2});
    }
}

TEST_F(GridTest, EscapeCancelsTheEditOfTheRecord)
{
    // Setting the cell opens the edit without posting, which leaves something for Escape to undo.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(0, 1), QStringLiteral("Bianca")));
    EXPECT_EQ(arti().state(), DatasetState::Edit);
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(arti().state(), DatasetState::Browse);
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "Margherita");
}

TEST_F(GridTest, GroupsRecordsUnderGroupRowsInTheOrderOfTheirValues)
{
    // By description the order is Acqua, Birra, Diavola, Margherita. Group 2 therefore comes first
    // in the dataset, yet the group rows below must start with group 1.
    arti().setIndexFieldNames(QStringLiteral("DESCRIZIONE"));
    grid.setGroupFields({QStringLiteral("GRUPPO")});
    DatasetGroupModel *groups = grid.groupModel();
    ASSERT_EQ(groups->rowCount(), 2);
    const QModelIndex pizze = groups->index(0, 0);
    EXPECT_TRUE(groups->isGroupRow(pizze));
    EXPECT_EQ(pizze.data().toString(), "Gruppo : 1");
    ASSERT_EQ(groups->rowCount(pizze), 2);
    // Inside a group the records keep the dataset's order.
    EXPECT_EQ(groups->index(0, 1, pizze).data().toString(), "Diavola");
    EXPECT_EQ(groups->index(1, 1, pizze).data().toString(), "Margherita");
    EXPECT_EQ(groups->level(pizze), 0);
    EXPECT_EQ(groups->level(groups->index(0, 1, pizze)), 1);
    // The current record is shown inside its group; a group row does not move it.
    arti().locate(QStringLiteral("ID"), {4});
    EXPECT_EQ(grid.currentIndex().parent().row(), 1);
    grid.setCurrentIndex(groups->index(0, 0));
    EXPECT_EQ(arti().value(QStringLiteral("ID")).toInt(), 4);
    // A record that changes group moves under the other group.
    arti().edit();
    arti().setValue(QStringLiteral("GRUPPO"), 1);
    arti().post();
    // Birra has joined Margherita and Diavola, which makes three. The group index is fetched again
    // because the regrouping may have made pizze stale.
    EXPECT_EQ(groups->rowCount(groups->index(0, 0)), 3);
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
