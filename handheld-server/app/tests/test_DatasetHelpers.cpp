/*
 * Checks the dataset helpers, which change a table's state only when it is in the state they
 * expect, on an in-memory table, and then how the server's private folder path is resolved. One
 * table goes through insert, post, edit and cancel, so each step relies on the state left by the
 * one before.
 */
#include "DatasetHelpers.h"
#include "MemTable.h"
#include "ProgramFolder.h"
#include "ServerPrivateDir.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DatasetHelpers, StateHelpersActOnlyInTheirState)
{
    MemTable t;
    t.addField(QStringLiteral("A"), FieldKind::Long);
    t.addField(QStringLiteral("UTENTE"), FieldKind::Alpha, 20);
    t.addField(QStringLiteral("STATORECORD"), FieldKind::Alpha, 1);
    t.open();

    InsertIfBrowse(t);
    ASSERT_EQ(t.state(), DatasetState::Insert);
    t.setValue(QStringLiteral("A"), 1);
    InsertIfBrowse(t); // already inserting: the row being typed stays
    EXPECT_EQ(t.value(QStringLiteral("A")).toInt(), 1);
    // Stamped while the row is still being inserted, so that the post stores the mark with it.
    StampAudit(t);
    PostIfEditing(t);
    EXPECT_EQ(t.state(), DatasetState::Browse);
    EXPECT_EQ(t.value(QStringLiteral("STATORECORD")).toString(), "M");
    PostIfEditing(t); // browsing: nothing
    CancelIfEditing(t);
    EXPECT_EQ(t.recordCount(), 1);

    EditIfBrowse(t);
    ASSERT_EQ(t.state(), DatasetState::Edit);
    t.setValue(QStringLiteral("A"), 2);
    EditIfBrowse(t);
    // Cancelling drops the 2 typed above, and the posted 1 comes back.
    CancelIfEditing(t);
    EXPECT_EQ(t.state(), DatasetState::Browse);
    EXPECT_EQ(t.value(QStringLiteral("A")).toInt(), 1);

    // Not a stored table, or none at all: nothing happens.
    FlushTable(&t);
    FlushTable(nullptr);
}

TEST(ServerPrivateDir, BelowTheProgramFolder)
{
    QTemporaryDir dir;
    ProgramFolder::setPath(dir.path());
    // Backslashes become slashes, and a leading one still means below the program folder, not the
    // root of the disk.
    EXPECT_EQ(ServerPrivateDirPath(QStringLiteral("\\Priv")), dir.path() + "/Priv");
    EXPECT_EQ(ServerPrivateDirPath(QStringLiteral("Priv\\Sub")), dir.path() + "/Priv/Sub");
    EXPECT_EQ(ServerPrivateDirPath(QString()), dir.path());
}
