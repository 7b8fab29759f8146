#pragma once

#include <QString>

// Key of the operator-password cipher (Crypt). An installation setting: every program
// that reads or writes UTENTI.PASSWORD must use the same value, so it is set once at
// start-up from the installation's settings and read from here only.
namespace PasswordCipherKeySetting {
// Value used until the installation sets its own.
inline constexpr const char *Default = "Vob3LIRA";
} // namespace PasswordCipherKeySetting

QString PasswordCipherKey();
void SetPasswordCipherKey(const QString &key);
