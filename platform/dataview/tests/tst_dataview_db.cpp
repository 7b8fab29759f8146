/*
 * Runs the table model over a database table while a second connection competes for the same
 * record. First the model's edit holds the lock and the other side is refused, then the roles are
 * swapped.
 */
#include "DatasetTableModel.h"
#include "DbError.h"
#include "DbFixture.h"
#include "Table.h"

#include <gtest/gtest.h>

namespace {

class DataviewDbTest : public SeededDbFixture { };

TEST_P(DataviewDbTest, AnEditedCellHoldsTheRecordLockUntilThePostWritesTheRow)
{
    Table arti(m_db.get(), QStringLiteral("TAB_ARTI"));
    arti.open();
    DatasetTableModel model;
    QStringList errors;
    model.setErrorHandler([&errors](const QString &m) { errors << m; });
    model.setDataset(&arti);
    model.setColumns(
        {DatasetColumn(QStringLiteral("CODICE")), DatasetColumn(QStringLiteral("DESCRIZIONE"))});
    // Row 2 is the record with CODICE 3, which the second connection locates below. No post
    // follows yet, so the lock is still held.
    ASSERT_TRUE(model.setData(model.index(2, 1), QStringLiteral("Acqua frizzante")));

    auto second = openDb();
    Table theirs(second.get(), QStringLiteral("TAB_ARTI"));
    theirs.open();
    ASSERT_TRUE(theirs.locate(QStringLiteral("CODICE"), {3}));
    EXPECT_THROW(theirs.edit(), RecordLockedError);

    // Leaving the row posts it and frees the lock.
    ASSERT_TRUE(model.setCurrentRow(0));
    EXPECT_TRUE(errors.isEmpty());
    theirs.refresh();
    EXPECT_EQ(theirs.value(QStringLiteral("DESCRIZIONE")).toString(), "Acqua frizzante");
    theirs.edit();
    theirs.cancel();
    // Their lock now refuses our edit: the error is reported, nothing changes.
    theirs.edit();
    // The model stands on row 0 here, so this call has to move to row 2 before its edit can be
    // refused.
    EXPECT_FALSE(model.setData(model.index(2, 1), QStringLiteral("Acqua")));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(arti.state(), DatasetState::Browse);
    EXPECT_EQ(model.index(2, 1).data().toString(), "Acqua frizzante");
    theirs.cancel();
}

POS_DB_INSTANTIATE(DataviewDbTest);

} // namespace
