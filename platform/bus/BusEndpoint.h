#pragma once

#include <QList>
#include <QString>
#include <optional>

// One window on the local bus: a listening socket in the bus folder whose file name
// carries the window's class, when it registered and which process owns it, so that
// windows of a class are found by listing the folder, oldest first.
struct BusEndpoint {
    QString path; // full path of the socket file
    QString className; // as registered (compared without letter case)
    qint64 pid = 0;
    qint64 stamp = 0; // registration time, ms since the epoch
    quint32 seq = 0; // registration number inside the process

    // "<class>.<stamp>.<pid>.<seq>": the class with every character but
    // [A-Za-z0-9_-] written as %XX of its UTF-8 bytes, the numbers in hex.
    static QString fileName(const QString &className, qint64 stamp, qint64 pid, quint32 seq);
    // Reads a file name made by fileName(); nullopt for anything else.
    static std::optional<BusEndpoint> parse(const QString &folder, const QString &fileName);
    // The endpoints in a folder of the given class (any when empty), oldest first.
    static QList<BusEndpoint> list(const QString &folder, const QString &className = {});

    bool isClass(const QString &name) const
    {
        return className.compare(name, Qt::CaseInsensitive) == 0;
    }
};
