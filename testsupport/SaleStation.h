#pragma once

#include "TempAliases.h"

#include <memory>

class Database;

// A sale station's databases for one test, on either engine: the three shared aliases
// (touch layout CUVOTAPEURO, sale CUVOMATEURO, test sales CUVOPROVAEURO) with their
// tables from the catalogue, the session's configuration and private directory set to
// them, and the station's own temporary database (opened on first use). Tables start
// empty: each test puts in its own rows.
namespace TestSupport {

class SaleStation {
public:
    // privateDir: the name of the station's private directory in the temporary folder.
    explicit SaleStation(
        DriverKind driver = DriverKind::Sqlite, const QString &privateDir = QStringLiteral("priv"));
    ~SaleStation();
    SaleStation(const SaleStation &) = delete;
    SaleStation &operator=(const SaleStation &) = delete;

    // The station of a test joined from a helper process (a second program of it, or a
    // second station): the session set to its dbengine.ini and the private directory,
    // the three aliases opened, nothing created and nothing dropped at the end.
    static std::unique_ptr<SaleStation> join(const QString &iniFile, const QString &privateDir);

    TempAliases &aliases() { return m_aliases; }
    QString path() const { return m_aliases.path(); }
    QString iniFile() const { return m_aliases.iniFile(); }
    QString filePath(const QString &name) const { return m_aliases.filePath(name); }

    Database &touch() { return *m_touch; }
    Database &cuvo() { return *m_cuvo; }
    Database &prova() { return *m_prova; }
    // The station's temporary database (CUVOTEMPEURO work tables in its private directory).
    Database &temp();

    // Closes every connection of the station (before a test looks at the files).
    void close();

private:
    struct Joined { };
    SaleStation(Joined, const QString &iniFile, const QString &privateDir);

    TempAliases m_aliases;
    std::unique_ptr<Database> m_touch;
    std::unique_ptr<Database> m_cuvo;
    std::unique_ptr<Database> m_prova;
    std::unique_ptr<Database> m_temp;
};

} // namespace TestSupport
