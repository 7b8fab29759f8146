#pragma once

#include "AliasParams.h"

#include <QString>
#include <memory>

// The demo venue for a test, in a folder of the test's. On SQLite it is a copy of one
// venue made once per test process (making the databases again for every test would
// cost seconds each); on PostgreSQL a new venue in a database of its own on the private
// server, dropped at the end. The test points the program folder and the session at it.
// The databases of a copy are its own (dbengine.ini names them relative to the venue),
// but the programs' INI files still name the original's folders (printer files, logs)
// by absolute paths: a test that looks at those makes a venue of its own.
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
    QString engineConfigFile() const;
    // The venue's PostgreSQL database; empty on SQLite.
    QString pgDatabase() const;

    // The venue the SQLite copies come from, made on first use.
    static QString templateFolder();

private:
    QString m_folder;
    std::unique_ptr<TempPgDatabase> m_pg;
};

} // namespace TestSupport
