#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The rows of the demo venue, table by table: a trattoria with two rooms, a
// kitchen, a bar and a pizza oven. Values follow the catalogue's field kinds and sizes.
struct DemoTable {
    QString alias;
    QString table;
    QStringList fields;
    QList<QVariantList> rows;
};

// A login of the demo venue with its password as typed (upper case, as the logins convert it).
struct DemoLogin {
    QString login;
    QString password;
    QString userName;
    int profile;
};

QList<DemoLogin> demoLogins();

// Every demo row; the users' passwords are stored as salted hashes. handheldPort: the
// handheld server's port the demo handheld is given.
QList<DemoTable> demoTables(int handheldPort = 4096);

// The print sectors (Tab_cdc ID and name): the kitchen, the bar and the pizza oven.
QList<QPair<int, QString>> demoPrintSectors();
