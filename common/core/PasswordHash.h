#pragma once

#include <QString>

// Operator passwords stored as salted hashes: PBKDF2-HMAC-SHA256 with a random 16-byte
// salt, written as one text "pbkdf2$<iterations>$<salt base64>$<hash base64>" that fits
// the 128-character PASSWORD field. Used by the logins and the users form of every program
// that reads UTENTI.
namespace PasswordHash {

inline constexpr int DefaultIterations = 120000;
// Stored texts asking for more are refused, so a tampered row cannot stall a login.
inline constexpr int MaxIterations = 10000000;

// A new stored text for password (fresh salt each call). Throws std::runtime_error for
// an iteration count outside 1..MaxIterations.
QString make(const QString &password, int iterations = DefaultIterations);

// True when password matches the stored text; false for a wrong password and for a
// stored text that is not well formed. The hash comparison takes the same time
// wherever the first difference lies.
bool verify(const QString &password, const QString &stored);

// True when stored has the form that make writes (as opposed to an older cipher text).
bool isHashText(const QString &stored);

} // namespace PasswordHash
