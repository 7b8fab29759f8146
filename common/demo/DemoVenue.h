#pragma once

#include "DemoPorts.h"

#include <QString>
#include <QStringList>

class Database;
struct DemoTable;

// A complete demo venue in one folder: dbengine.ini with every alias (SQLite
// data folders under data/, or schemas of one PostgreSQL database), every
// alias's tables from the catalogue, the demo rows and the programs' INI files.
// Creating it again on the same folder adds what is missing and duplicates nothing.
class DemoVenue {
public:
    explicit DemoVenue(const QString &folder);

    // Aliases on PostgreSQL instead of SQLite; used only when the venue's
    // dbengine.ini is written, i.e. on a new venue. The password comes from
    // the environment (POS_PG_PASSWORD), never from the command line.
    void usePostgres(const QString &host, int port, const QString &database, const QString &user);

    // Receipts through the simulated fiscal printer (see DemoIniFiles::write); used only
    // when the venue's sale INI is written.
    void useFiscalSimulator() { m_fiscalSimulator = true; }

    // The handheld server's ports (4096/4097 unless set); used only when the server's
    // settings and the demo handheld are written, i.e. on a new venue.
    void useHandheldPorts(const HandheldPorts &ports) { m_ports = ports; }

    // Creates or completes the venue. Throws std::runtime_error (Italian message)
    // when the folder holds something that is not a demo venue, or on any failure.
    void create();

    QString folder() const { return m_folder; }
    QString engineConfigFile() const;
    // Rows added by the last create(), per "ALIAS.Table" (tables with none left out).
    QStringList report() const { return m_report; }

    // True when the folder was made by create() (it holds the demo marker file).
    static bool isDemoVenue(const QString &folder);

private:
    void prepareFolder();
    void writeEngineConfig();
    int load(Database &db, const DemoTable &table);

    QString m_folder;
    bool m_postgres = false;
    bool m_fiscalSimulator = false;
    HandheldPorts m_ports;
    QString m_pgHost;
    int m_pgPort = 5432;
    QString m_pgDatabase;
    QString m_pgUser;
    QStringList m_report;
};
