/*
 * Reads an INI integer, handling hexadecimal itself and leaving the rest to IniFile::readInteger.
 */
#include "TouchIniInteger.h"

#include "IniFile.h"

int ReadIniInteger(const IniFile &ini, const QString &section, const QString &key, int def)
{
    const QString text = ini.readString(section, key).trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        bool ok = false;
        // "0x1F" gives 31; "0xZZ", or a value too large for int, is noted and gives def.
        const int v = text.mid(2).toInt(&ok, 16);
        if (!ok)
            ini.noteUnreadable(section, key, text);
        return ok ? v : def;
    }
    return ini.readInteger(section, key, def);
}
