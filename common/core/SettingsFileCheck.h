#pragma once

#include <QList>
#include <QString>
#include <utility>

class IniFile;

// What a program tells at its start about a damaged settings file, in the operator's words:
// which file, what is wrong with it and what to do. A file that cannot be read at all is
// refused (the program does not start on it); a file that reads with damage (cut short,
// values that do not read) gets one warning for all it holds, and its unreadable values
// their defaults. A missing file is the INI locators' to tell.
namespace SettingsFileCheck {

// The refusal of a file that exists but cannot be read as settings (permissions, binary
// bytes, no section at all); empty when it can be read or is missing. startsWithout: the
// program starts on its defaults when the file is missing, so taking it away is advice too.
QString Refusal(const IniFile &ini, bool startsWithout);

// One warning for the damage of the files: each file cut short, and the values the typed
// reads of its object met so far and could not read. Empty when there is none. The list
// shown is kept short; the Qt log has every value (IniFile).
QString Warning(const QList<const IniFile *> &files);

// True when the file was cut short, or one of the keys (section, key) has met a value that
// does not read: the settings that decide something, such as whether the operator logs in,
// cannot be trusted.
bool Damaged(const IniFile &ini, const QList<std::pair<QString, QString>> &keys);

} // namespace SettingsFileCheck
