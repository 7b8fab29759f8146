#pragma once

#include <QString>

// Reversible cipher of the operator passwords kept in older UTENTI rows: text to upper-case
// hexadecimal, two digits per byte, the first pair a random seed. Characters are the
// Windows-1252 bytes of the text, so cipher texts written by earlier installations read back.
//
// mode "E" enciphers source under key, "D" deciphers it; any other mode (letter case
// counts) gives an empty text. Deciphering a text that is not whole hex pairs, or that
// holds only the seed, throws std::runtime_error; so does an empty key.
QString Crypt(const QString &mode, const QString &source, const QString &key);

// Encipherment with a given seed instead of a random one (what Crypt "E" does after
// drawing the seed).
QString CryptEncipher(const QString &source, const QString &key, quint8 seed);
