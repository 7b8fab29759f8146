#pragma once

#include <QString>

enum class DriverKind { Sqlite, Postgres };

// One alias of dbengine.ini, as read; the password is already resolved
// (setting PASSWORD, else the environment variable named by PASSWORDENV,
// else POS_PG_PASSWORD).
struct AliasParams {
    QString name;
    DriverKind driver = DriverKind::Sqlite;
    // SQLite: the data folder (absolute) and the database file inside it.
    QString path;
    QString fileName;
    // The station's own database: the file lies in the station's private
    // directory (path is filled when the database is opened).
    bool stationOwn = false;
    // PostgreSQL: one database, one schema per alias.
    QString host;
    int port = 5432;
    QString database;
    QString schema;
    QString user;
    QString password;

    // The SQLite database file: path + "/" + fileName.
    QString filePath() const;
};
