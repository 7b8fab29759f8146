/*
 * Maps the three value kinds onto the typed calls of IniFile. Reading and writing both look the
 * file up again through CuvomatIniPath and use a local IniFile, so nothing is kept here between
 * calls.
 */
#include "UFunzioni.h"

#include "IniFile.h"
#include "ProgramFolder.h"

QString CuvomatIniPath(const QString &currentFolder)
{
    return ProgramFolder::findFile(currentFolder, QStringLiteral("Cuvomat.ini"));
}

QVariant ReadIniValue(const QString &currentFolder, IniValueKind kind, const QString &section,
    const QString &key, const QVariant &defaultValue)
{
    const IniFile ini(CuvomatIniPath(currentFolder));
    switch (kind) {
    case IniValueKind::Bool:
        // The default is converted to the kind asked for as well, so the result has that type even
        // when the default was given in another.
        return ini.readBool(section, key, defaultValue.toBool());
    case IniValueKind::Text:
        return ini.readString(section, key, defaultValue.toString());
    case IniValueKind::Integer:
        return ini.readInteger(section, key, defaultValue.toInt());
    }
    // Reached only by a value outside the enum; the default then goes back unconverted.
    return defaultValue;
}

void WriteIniValue(const QString &currentFolder, IniValueKind kind, const QString &section,
    const QString &key, const QVariant &value)
{
    IniFile ini(CuvomatIniPath(currentFolder));
    switch (kind) {
    case IniValueKind::Bool:
        ini.writeBool(section, key, value.toBool());
        break;
    case IniValueKind::Text:
        ini.writeString(section, key, value.toString());
        break;
    case IniValueKind::Integer:
        ini.writeInteger(section, key, value.toInt());
        break;
    }
}
