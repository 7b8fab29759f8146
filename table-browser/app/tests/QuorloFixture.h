#pragma once

#include "DemoVenueCopy.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "TempAliases.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The demo venue for the browser's tests, on SQLite or on the private PostgreSQL
// server; the program's folder is the venue.
namespace QuorloVenue {

inline std::unique_ptr<TestSupport::DemoVenueCopy> create(
    const QString &folder, DriverKind driver = DriverKind::Sqlite)
{
    auto venue = std::make_unique<TestSupport::DemoVenueCopy>(folder, driver);
    ProgramFolder::setPath(folder);
    ProgramFolder::setProgramName(QStringLiteral("Quorlo"));
    TestSupport::session().setConfigFileName(venue->engineConfigFile());
    return venue;
}

} // namespace QuorloVenue

// The SQLite demo venue of one test, in a temporary folder that goes with it.
struct QuorloSqliteVenue {
    QTemporaryDir dir;
    std::unique_ptr<TestSupport::DemoVenueCopy> copy
        = QuorloVenue::create(dir.filePath(QStringLiteral("locale")));
    QString folder = copy->folder();
};

// Runs each test on both engines (the PostgreSQL run skipped without POS_PG_PORT).
class QuorloDbTest : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override
    {
        POS_SKIP_WITHOUT_ENGINE(GetParam());
        m_venue = QuorloVenue::create(dir.filePath(QStringLiteral("locale")), GetParam());
        venue = m_venue->folder();
    }
    bool isPostgres() const { return GetParam() == DriverKind::Postgres; }

    QTemporaryDir dir;
    QString venue;

private:
    std::unique_ptr<TestSupport::DemoVenueCopy> m_venue;
};
