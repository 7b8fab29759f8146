#pragma once

#include "AliasParams.h"

#include <QDateTime>
#include <QList>
#include <QString>

class Database;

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
QString configFile();
QString privateDir();
QList<OpenDatabase> openDatabases();
// PostgreSQL: the sessions on the same database; SQLite: this program and the
// programs that hold record locks in the file.
QList<User> users(Database &db);

} // namespace EngineInfo
