/*
 * Writes two linked INI files for the export tests and returns the second one, owned by the
 * caller. The back office's file does not name the data files itself: it names the other INI, a
 * section in it and the keys to read there.
 */
#pragma once

#include "IniFile.h"
#include "TDmExportTable.h"

#include <QDir>
#include <memory>

// The order-printing program's INI in <dir>/nuvex with its files under the subfolder
// "export" (written "\export" as that program does), and the back office's
// [Tabelle da esportare] pointing at it.
inline std::unique_ptr<IniFile> makeExportSettings(const QString &dir)
{
    // Creates both folders in one go; nuvex must exist before Nuvex.ini can be written into it.
    QDir(dir).mkpath(QStringLiteral("nuvex/export"));
    IniFile nuvex(dir + QStringLiteral("/nuvex/Nuvex.ini"));
    const QString s = QStringLiteral("Tabelle");
    // The escaped literal is a single backslash followed by "export".
    nuvex.writeString(s, QStringLiteral("DirTabelle"), QStringLiteral("\\export"));
    nuvex.writeString(s, QStringLiteral("FileArticoli"), QStringLiteral("ARTICOLI.DAT"));
    nuvex.writeString(s, QStringLiteral("FileMessaggi"), QStringLiteral("MESSAGGI.DAT"));
    nuvex.writeString(s, QStringLiteral("FileVarianti"), QStringLiteral("VARIANTI.DAT"));
    nuvex.writeString(s, QStringLiteral("FileCamerieri"), QStringLiteral("CAMERIER.DAT"));
    nuvex.writeString(s, QStringLiteral("FileTavoli"), QStringLiteral("TAVOLI.DAT"));
    nuvex.writeString(s, QStringLiteral("FileSettori"), QStringLiteral("SETTORI.DAT"));
    nuvex.writeString(s, QStringLiteral("FileSplit"), QStringLiteral("SPLITMSG.TXT"));
    nuvex.writeString(s, QStringLiteral("FileGlob"), QStringLiteral("GLOB2MSG.TXT"));
    // Variant codes may have up to three digits; a test that needs a tighter limit overwrites this
    // key.
    nuvex.writeInteger(QStringLiteral("DriverCommon"), QStringLiteral("MaxCodLen"), 3);

    auto ini = std::make_unique<IniFile>(dir + QStringLiteral("/Cuvodesk.ini"));
    const QString t = TDmExportTable::Section;
    // From here on most values are key names, not file names. ArticoloParam, for example, holds
    // FileArticoli, and that key in the [Tabelle] section of Nuvex.ini holds ARTICOLI.DAT.
    ini->writeString(t, QStringLiteral("MonitorFileIni"), dir + QStringLiteral("/nuvex/Nuvex.ini"));
    ini->writeString(t, QStringLiteral("MonitorFileIniSection"), s);
    ini->writeString(t, QStringLiteral("PathTabelleParam"), QStringLiteral("DirTabelle"));
    ini->writeString(t, QStringLiteral("ArticoloParam"), QStringLiteral("FileArticoli"));
    ini->writeString(t, QStringLiteral("MessaggiParam"), QStringLiteral("FileMessaggi"));
    ini->writeString(t, QStringLiteral("VariantiParam"), QStringLiteral("FileVarianti"));
    ini->writeString(t, QStringLiteral("CamerieriParam"), QStringLiteral("FileCamerieri"));
    ini->writeString(t, QStringLiteral("TavoliParam"), QStringLiteral("FileTavoli"));
    ini->writeString(t, QStringLiteral("SettoriParam"), QStringLiteral("FileSettori"));
    ini->writeString(t, QStringLiteral("SplitMsgParam"), QStringLiteral("FileSplit"));
    ini->writeString(t, QStringLiteral("Glob2MsgParam"), QStringLiteral("FileGlob"));
    return ini;
}
