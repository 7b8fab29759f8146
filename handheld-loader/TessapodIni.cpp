/*
 * Reads the loader's settings from one INI section into a plain struct, with defaults for the port
 * and the menu flag, and writes back the address alone.
 */
#include "TessapodIni.h"

#include "IniFile.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString Palmare = QStringLiteral("Palmare");
}

QString TessapodIni::fileName()
{
    return ProgramFolder::findFile(ProgramFolder::path(), QStringLiteral("Gorvik.ini"));
}

TessapodIni TessapodIni::read()
{
    const IniFile ini(fileName());
    TessapodIni s;
    s.ipAddress = ini.readString(Palmare, QStringLiteral("IPAddress"));
    s.portaTcp = ini.readString(Palmare, QStringLiteral("PortaTcp"), QStringLiteral("4096"));
    s.menuGestione = ini.readBool(Palmare, QStringLiteral("MenuGestione"), false);
    const QString device
        = ProgramFolder::nativePath(ini.readString(Palmare, QStringLiteral("CartellaDispositivo")));
    // An empty value must stay empty: joined to the program folder, it would name that folder
    // itself as the device. A relative one such as "palmare" becomes a path inside it.
    if (!device.isEmpty())
        s.cartellaDispositivo = QFileInfo(device).isRelative()
            ? QDir(ProgramFolder::path()).filePath(device)
            : device;
    return s;
}

void TessapodIni::writeIpAddress(const QString &address)
{
    IniFile(fileName()).writeString(Palmare, QStringLiteral("IPAddress"), address);
}
