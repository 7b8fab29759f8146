#pragma once

#include <QString>

class IniFile;

// An integer key as the touch program reads it: decimal, or "0x" followed by
// hexadecimal digits; anything else (or a missing key) gives def.
int ReadIniInteger(const IniFile &ini, const QString &section, const QString &key, int def);
