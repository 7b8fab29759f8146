#pragma once

#include <QString>

class Database;

// The operator check of the touch login against UTENTI of the configuration
// database: the login is compared in upper case on both sides, the password exactly.
// Passwords are stored as salted hashes (PasswordHash); a row still holding the
// older cipher text is checked once through the cipher (Crypt "D" with cipherKey, the
// installation's key) and rewritten as a hash. An empty stored password takes an
// empty password. Database failures and a malformed cipher text throw.
bool CheckUtentePassword(
    Database *config, const QString &cipherKey, const QString &utente, const QString &password);
