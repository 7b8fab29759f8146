#pragma once

#include <QString>
#include <QVariant>

// Typed access to the station's back-office INI as the launcher reads it: the file
// "Cuvomat.ini" of the launcher's current folder (found without regard to letter
// case), opened for one read or write and closed again.
enum class IniValueKind { Bool = 0, Text = 1, Integer = 2 };

QString CuvomatIniPath(const QString &currentFolder);

// The value as a bool, QString or int by kind; the default when the key is missing.
QVariant ReadIniValue(const QString &currentFolder, IniValueKind kind, const QString &section,
    const QString &key, const QVariant &defaultValue);
// Creates the file when missing. Throws std::runtime_error when it cannot be written.
void WriteIniValue(const QString &currentFolder, IniValueKind kind, const QString &section,
    const QString &key, const QVariant &value);
