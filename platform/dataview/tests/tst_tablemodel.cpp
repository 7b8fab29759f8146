/*
 * Checks a table model laid over a dataset of four articles, from both ends: edits and row changes
 * made through the model must reach the dataset, and moves, inserts, deletes and posts made on the
 * dataset must show in the model's rows, texts and signals. The fixture builds new data and a new
 * model for each test, so one test's edits do not reach the next. Model rows count from 0 and
 * record numbers from 1: row 2 is record 3.
 */
#include "ArticlesMemTable.h"
#include "DatasetTableModel.h"
#include "DbError.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class TableModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts, such as "6,5", and the typed "2,25" need a decimal comma, whatever
        // the locale of the machine running the tests.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        model.setDataset(data.arti.get());
        model.setColumns({DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice")),
            DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione")),
            DatasetColumn(QStringLiteral("PREZZO")), DatasetColumn(QStringLiteral("DD_GRUPPO")),
            DatasetColumn(QStringLiteral("PREZZOIVA")), flag()});
        // Refusals are collected instead of shown, so a test can count them.
        model.setErrorHandler([this](const QString &m) { errors << m; });
    }
    static DatasetColumn flag()
    {
        DatasetColumn c(QStringLiteral("ATTIVO"), QStringLiteral("Attivo"));
        // The check box stands for a text field: ticking it stores "S", and "N" shows as unticked.
        c.checkedValue = QStringLiteral("S");
        c.uncheckedValue = QStringLiteral("N");
        return c;
    }
    QString text(int row, int column) const { return model.index(row, column).data().toString(); }
    MemTable &arti() { return *data.arti; }

    // Declared before the model: members are destroyed in reverse order, so the model goes while
    // the dataset it was given still exists.
    ArticlesMemTable data;
    DatasetTableModel model;
    QStringList errors;
};

TEST_F(TableModelTest, ShowsRecordsWithLookedUpAndCalculatedFieldsOnEveryRow)
{
    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Codice");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "PREZZO");
    EXPECT_EQ(text(1, 1), "Diavola");
    EXPECT_EQ(text(0, 2), "6,5"); // the Italian decimal comma
    EXPECT_EQ(text(3, 3), "Bevande");
    // Calculated for each row, not only the current one.
    EXPECT_EQ(text(2, 4), "1,65");
    EXPECT_EQ(text(1, 4), "7,7");
    EXPECT_EQ(model.index(2, 5).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model.index(3, 5).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(
        model.index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_FALSE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable); // look-up field
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 5)) & Qt::ItemIsUserCheckable);
    // The cells read above belong to all four rows, yet the dataset is still on its first record.
    EXPECT_EQ(arti().recNo(), 1); // reading moved nothing
}

TEST_F(TableModelTest, CurrentRowFollowsTheDatasetBothWays)
{
    QSignalSpy moved(&model, &DatasetTableModel::currentRowChanged);
    EXPECT_EQ(model.currentRow(), 0);
    arti().last();
    EXPECT_EQ(model.currentRow(), 3);
    // One move of the dataset gives one signal, carrying the new row: last() of four records gives
    // 3.
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 3);
    EXPECT_TRUE(model.setCurrentRow(1));
    EXPECT_EQ(arti().value(QStringLiteral("ID")).toInt(), 2);
    // Only rows 0 to 3 exist; a row out of range is refused by the return value.
    EXPECT_FALSE(model.setCurrentRow(9));
}

TEST_F(TableModelTest, EditsACellThroughTheEditCycleAndPostsWhenTheRowIsLeft)
{
    // The dataset stands on record 1: editing a cell of row 2 first moves it to record 3, then
    // opens the edit.
    ASSERT_TRUE(model.setData(model.index(2, 1), QStringLiteral("Acqua frizzante")));
    EXPECT_EQ(arti().state(), DatasetState::Edit);
    EXPECT_EQ(arti().recNo(), 3);
    EXPECT_EQ(text(2, 1), "Acqua frizzante"); // the pending value
    // Typed text of a number column is read the Italian way.
    ASSERT_TRUE(model.setData(model.index(2, 2), QStringLiteral("2,25")));
    // The calculated price follows the pending one before any post: 2.25 plus ten percent is
    // 2.475.
    EXPECT_EQ(text(2, 4), "2,475");
    ASSERT_TRUE(model.setData(model.index(2, 5), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setCurrentRow(0));
    EXPECT_EQ(arti().state(), DatasetState::Browse);
    // Leaving the row moved the dataset to record 1, so the edited record must be found again
    // before its stored values are read.
    EXPECT_TRUE(arti().locate(QStringLiteral("ID"), {3}));
    EXPECT_EQ(arti().value(QStringLiteral("DESCRIZIONE")).toString(), "Acqua frizzante");
    EXPECT_DOUBLE_EQ(arti().value(QStringLiteral("PREZZO")).toDouble(), 2.25);
    EXPECT_EQ(arti().value(QStringLiteral("ATTIVO")).toString(), "S");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TableModelTest, CancelShowsTheStoredValuesAgain)
{
    ASSERT_TRUE(model.setData(model.index(1, 1), QStringLiteral("Capricciosa")));
    // Created after the edit, so that only the signals of the cancel are counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    arti().cancel();
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_EQ(text(1, 1), "Diavola");
    EXPECT_EQ(arti().state(), DatasetState::Browse);
}

TEST_F(TableModelTest, ARefusedPostKeepsTheEditAndReportsTheError)
{
    // ID 4 exists: leaving the row tries the post, which the unique key refuses.
    ASSERT_TRUE(model.setData(model.index(0, 0), 4));
    // The failed post also stops the move: row 0 stays current, still in edit and showing the
    // refused 4, so the user can correct it.
    EXPECT_FALSE(model.setCurrentRow(2));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(arti().state(), DatasetState::Edit);
    EXPECT_EQ(model.currentRow(), 0);
    EXPECT_EQ(text(0, 0), "4");
    // A value that is not a number is refused too, the field keeping its value.
    EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("sei")));
    // The count runs on from the refused post: one error for the key, one for "sei".
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(text(0, 2), "6,5");
    // No record has ID 10, so the same pending edit can now be posted and the row left.
    ASSERT_TRUE(model.setData(model.index(0, 0), 10));
    EXPECT_TRUE(model.setCurrentRow(1));
    EXPECT_EQ(arti().state(), DatasetState::Browse);
}

TEST_F(TableModelTest, ShowsTheRecordBeingInsertedWhereItGoesAndPostsIt)
{
    arti().setRecNo(2);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    arti().insert();
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(model.rowCount(), 5);
    // The new record opens at the current one's place: record 2 is row 1, and Diavola moves down
    // to row 2.
    EXPECT_EQ(model.currentRow(), 1);
    EXPECT_EQ(text(1, 1), "");
    EXPECT_EQ(text(2, 1), "Diavola");
    ASSERT_TRUE(model.setData(model.index(1, 0), 7));
    ASSERT_TRUE(model.setData(model.index(1, 1), QStringLiteral("Calzone")));
    // Leaving the new row for the last one posts it; the last row is still Birra.
    EXPECT_TRUE(model.setCurrentRow(4));
    EXPECT_EQ(arti().value(QStringLiteral("DESCRIZIONE")).toString(), "Birra");
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_TRUE(arti().locate(QStringLiteral("ID"), {7}));
    // An insert cancelled takes its row away again.
    arti().append();
    // Five rows are stored by now, so the appended one is the sixth, at row 5, until the cancel.
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.currentRow(), 5);
    arti().cancel();
    EXPECT_EQ(model.rowCount(), 5);
}

TEST_F(TableModelTest, SortsByTheDatasetsIndex)
{
    QSignalSpy sorted(&model, &DatasetTableModel::sorted);
    model.sort(1);
    ASSERT_EQ(sorted.size(), 1);
    EXPECT_EQ(arti().indexFieldNames(), "DESCRIZIONE");
    // By description the order is Acqua, Birra, Diavola, Margherita, so the first record of the
    // unsorted table comes last.
    EXPECT_EQ(text(0, 1), "Acqua");
    EXPECT_EQ(text(3, 1), "Margherita");
    // Calculated and looked-up columns have no index: nothing changes.
    model.sort(4);
    EXPECT_EQ(sorted.size(), 1);
    EXPECT_EQ(arti().indexFieldNames(), "DESCRIZIONE");
}

TEST_F(TableModelTest, FollowsDeletesAndAClosedDataset)
{
    arti().setRecNo(2);
    arti().deleteRecord();
    EXPECT_EQ(model.rowCount(), 3);
    // Acqua was at row 2 and moves up into the place of the deleted Diavola.
    EXPECT_EQ(text(1, 1), "Acqua");
    arti().close();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace

TEST_F(TableModelTest, FieldsSetTogetherTellTheirRowOnceAndAPostTellsEveryRow)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy values(&model, &DatasetTableModel::currentValuesChanged);
    arti().setRecNo(2);
    arti().edit();
    // Drops what the move and the edit may have signalled, so that the count starts with the
    // fields. The other spy is not cleared: its single signal below also shows that neither step
    // sent one.
    changed.clear();
    arti().setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("Capricciosa"));
    arti().setValue(QStringLiteral("PREZZO"), 8.0);
    // Read live at once; told once, when the event loop comes round.
    EXPECT_EQ(text(1, 1), "Capricciosa");
    EXPECT_TRUE(changed.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(1, 0));
    // The range covers the whole row although two fields were set, so calculated cells such as
    // PREZZOIVA are redrawn too.
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(1, model.columnCount() - 1));
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0][0].toInt(), 1);

    // Fields set and posted in one go: the post tells every row, the fields nothing more.
    arti().edit();
    arti().setValue(QStringLiteral("PREZZO"), 9.0);
    changed.clear();
    arti().post();
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last()[0].toModelIndex(), model.index(0, 0));
    // Setting the price would be told at the next turn of the event loop; the post comes first and
    // covers it. The count taken here must therefore not grow once the events are processed.
    const int afterPost = int(changed.size());
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.size(), afterPost);
    EXPECT_EQ(values.size(), 1);
    EXPECT_EQ(text(1, 2), "9");
}
