#pragma once

#include "AliasParams.h"

#include <QString>
#include <memory>

// The demo venue for a test, in a folder of the test's. Making the databases for every
// test would cost seconds each, so a test gets a copy of one venue: on SQLite of the
// venue's folder, on PostgreSQL of its database too (CREATE DATABASE ... TEMPLATE) into
// one of the test's own on the private server, dropped at the end. The venue copied is
// made once per run when POS_TEST_SHARED names a folder the run's test processes share
// (scripts/test sets it: ctest starts a process per test). Without it the SQLite venue
// is made once per process, and a PostgreSQL venue straight in the test's database.
// A copy is what a venue made in its folder would be: dbengine.ini names the databases
// relative to the venue, and the folders the programs' INI files name by absolute path
// (printer files, logs) are rewritten to the copy's. The test points the program folder
// and the session at it.
namespace TestSupport {

class TempPgDatabase;

class DemoVenueCopy {
public:
    // Throws std::runtime_error when the venue could not be made or copied.
    explicit DemoVenueCopy(const QString &folder, DriverKind driver = DriverKind::Sqlite);
    ~DemoVenueCopy();
    DemoVenueCopy(const DemoVenueCopy &) = delete;
    DemoVenueCopy &operator=(const DemoVenueCopy &) = delete;

    QString folder() const { return m_folder; }
    QString filePath(const QString &relative) const;
    // Makes the copy the program folder of the program named, as that program finds it.
    void makeProgramFolder(const QString &programName) const;
    QString engineConfigFile() const;
    // The venue's PostgreSQL database; empty on SQLite.
    QString pgDatabase() const;

    // The venue the copies come from, made on first use. On PostgreSQL there is one only
    // with POS_TEST_SHARED (throws otherwise): a process on its own makes its venue
    // straight in its database.
    static QString templateFolder(DriverKind driver = DriverKind::Sqlite);

private:
    QString m_folder;
    std::unique_ptr<TempPgDatabase> m_pg;
};

} // namespace TestSupport
