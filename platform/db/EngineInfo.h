#pragma once

#include "AliasParams.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Database;
class Session;

// What the table browser shows about the engine: driver and version, the
// configuration and private folders, the databases open in this program and
// the users connected to a database.
namespace EngineInfo {

struct OpenDatabase {
    QString alias;
    QString driver; // "SQLite" or "PostgreSQL"
    QString location; // the file, or host:port/database schema
    bool inTransaction = false;
    int recordLocks = 0;
};

struct User {
    QString userName;
    QString session; // PostgreSQL backend pid; SQLite: host and process of a lock owner
    QString program;
    QDateTime since;
};

QString driverName(DriverKind driver);
// "SQLite 3.40.1", "PostgreSQL 15.5".
QString versionText(const Database &db);
// Of the program's engine session.
QString configFile(const Session &session);
QString privateDir(const Session &session);
QList<OpenDatabase> openDatabases(const Session &session);
// PostgreSQL: the sessions on the same database; SQLite: this program and the
// programs that hold record locks in the file.
QList<User> users(Database &db);

// The engine's version, configuration and status as far as the driver tells them (the
// configuration and the open databases of db's session);
// a fact the driver does not give stays empty (texts, invalid date and time) or -1.
struct SystemInfo {
    QString configFile;
    QString version; // the engine's own version, "3.40.1"
    QString interfaceLevel; // the version of the SQL layer the programs use
    QDate versionDate;
    QTime versionTime;
    QString networkType; // empty for an engine inside the program
    QString networkUser;
    QString languageDriver; // the database's text encoding
    int activeDrivers = 0;
    int activeClients = 0;
    int activeSessions = 0;
    int activeDatabases = 0;
    int activeCursors = -1;
    qint64 bufferKb = -1;
    qint64 heapKb = -1;
};
SystemInfo systemInfo(Database &db);

// The folder of the engine's driver files and their names, in the order found.
QString driverFolder();
QStringList driverFiles();
// Where the programs sharing the database meet for record locks: the SQLite file,
// or the PostgreSQL server and database.
QString networkDir(const Database &db);

} // namespace EngineInfo
