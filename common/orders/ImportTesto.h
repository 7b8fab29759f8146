#pragma once

#include <QString>

// How the handheld import reads the texts of an order line.

// All the characters "0" to "9" of the text, in order, as a whole number; 0
// when there are none or they do not fit ("T1a2" 12).
int CifreTesto(const QString &testo);
// All the other characters, in order ("T1a2" "Ta").
QString LettereTesto(const QString &testo);
// Keeps only 0-9 , - . / : ; of the text and reads the rest as a number with
// the locale's decimal separator; 0 when that is not a number.
double TestoToFloat(const QString &testo);
// A plain file name for an order file: one or more ASCII letters and digits.
bool NomeFileComandaValido(const QString &nome);
