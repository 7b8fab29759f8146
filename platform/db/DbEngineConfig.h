#pragma once

#include "AliasParams.h"

#include <QString>
#include <QStringList>
#include <memory>

class IniFile;

// The engine configuration, dbengine.ini: one section per alias, plus the
// [Engine] section of engine-wide settings.
//
//   [CUVOMATEURO]            [CUVOMATEURO]
//   DRIVER=SQLITE            DRIVER=POSTGRES
//   PATH=data                HOST=127.0.0.1
//                            PORT=5432
//                            DATABASE=pos
//                            SCHEMA=cuvomateuro     (default: the alias in lower case)
//                            USER=pos
//                            PASSWORD=...           (or PASSWORDENV=VARIABLE)
//
// A relative PATH is taken from the folder of dbengine.ini; backslashes are
// separators. The SQLite file is FILE, by default the alias name + ".sqlite".
//
// The temporary alias (stationAlias(), the work tables a station keeps while it
// edits an order) is always the station's own SQLite file in its private
// directory, whatever its section says and whatever driver the shared aliases
// use: stations sharing one database must never share their work tables.
// Every read looks at the file as it is now, so a change written by another
// program (the alias tool, the fail-over) is seen at the next open.
class DbEngineConfig {
public:
    static QString engineSection() { return QStringLiteral("Engine"); }
    static QString stationAlias() { return QStringLiteral("CUVOTEMPEURO"); }
    static bool isStationAlias(const QString &alias)
    {
        return alias.compare(stationAlias(), Qt::CaseInsensitive) == 0;
    }
    // dbengine.ini of the program's folder (found without regard to case).
    static QString defaultFileName();

    explicit DbEngineConfig(const QString &fileName = defaultFileName());
    ~DbEngineConfig();
    DbEngineConfig(const DbEngineConfig &) = delete;
    DbEngineConfig &operator=(const DbEngineConfig &) = delete;

    QString fileName() const;

    QStringList aliasNames() const;
    bool hasAlias(const QString &alias) const;
    // Throws DbError when the alias is unknown or its DRIVER is not SQLITE/POSTGRES.
    AliasParams alias(const QString &alias) const;
    // The alias's parameter lines "NAME=value" as written, PATH first when present.
    QStringList aliasParamLines(const QString &alias) const;

    // Adds or replaces an alias: SQLite aliases get DRIVER and PATH (FILE when
    // not the default), PostgreSQL aliases their connection settings (never
    // the resolved password); the temporary alias only its DRIVER, SQLITE. The file
    // is written once, the alias replaced in place with the comments of its section
    // kept; throws std::runtime_error when the file cannot be written, leaving it as
    // it was.
    void addAlias(const AliasParams &params);
    void removeAlias(const QString &alias);
    void setAliasParam(const QString &alias, const QString &key, const QString &value);

    // [Engine] settings.
    QString engineSetting(const QString &key, const QString &def = {}) const;
    void setEngineSetting(const QString &key, const QString &value);

private:
    std::unique_ptr<IniFile> m_ini;
};
