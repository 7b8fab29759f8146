#pragma once

#include <QString>

// Key of the operator-password cipher (Crypt). An installation setting: every program
// that reads or writes UTENTI.PASSWORD must use the same value, so each start-up reads
// it from the installation's settings and hands it to its login and password modules.
namespace PasswordCipherKeySetting {
// Value used until the installation sets its own.
inline constexpr const char *Default = "Vob3LIRA";
} // namespace PasswordCipherKeySetting

// The key in force: the installation's setting, the default when the setting is empty.
QString PasswordCipherKey(const QString &setting);
