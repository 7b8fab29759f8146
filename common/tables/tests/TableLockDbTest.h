#pragma once

#include "Database.h"
#include "MainDbTest.h"
#include "TDmModificaTavolo.h"

#include <QString>
#include <memory>

// The main database of a venue with the parameter row ID 1 of the table lock (Cliente)
// and the lock module over it: the back office's fields free, the handheld import's
// field on its table (-1: none). Runs on SQLite and on PostgreSQL (skipped without the
// test command's private server).
class TableLockDbTest : public TestSupport::MainDbTest {
protected:
    explicit TableLockDbTest(int handheldTable = -1)
        : m_handheldTable(handheldTable)
    {
    }

    void SetUp() override
    {
        MainDbTest::SetUp();
        if (!ready())
            return;
        m_db->exec(
            QStringLiteral("INSERT INTO Cliente (ID, ID_TAV_MOD_CUVODESK, "
                           "ID_TAV_SUBORD_CUVODESK, ID_TAV_MOD_ACQUI) VALUES (1, -1, -1, :A)"),
            {{QStringLiteral("A"), m_handheldTable}});
        m_dm = std::make_unique<TDmModificaTavolo>(m_db.get());
    }

    // The second programs first: the module may wait for a row one of them holds.
    void TearDown() override
    {
        m_helpers.clear();
        m_dm.reset();
        MainDbTest::TearDown();
    }

    std::unique_ptr<TDmModificaTavolo> m_dm;

private:
    int m_handheldTable;
};
