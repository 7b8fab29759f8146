#pragma once

#include <QString>

// Number texts of the fiscal job: amounts with two decimals and general numbers, both
// with the decimal comma, and the lossless text form that the receipt rows keep.
namespace ElamiNumeri {

// Two decimals, rounded half away from zero, decimal comma, no thousands separator.
QString Importo(long double valore);
// Shortest general form with the decimal comma: 2 -> "2", 1.5 -> "1,5".
QString Generale(double valore);

// The decimals of a quantity the fiscal printer takes.
constexpr int DecimaliQuantita = 3;
// A quantity as the fiscal printer prints it: rounded to its decimals, none when whole,
// no trailing zeros, decimal comma: 2 -> "2", 1.5 -> "1,5", 1/6 -> "0,167".
QString Quantita(double valore);

// Text that reads back as exactly the same value (decimal point, C form).
QString Testo(long double valore);
QString Testo(double valore);
// Reads Testo() back; an empty or unreadable text gives 0.
long double Valore(const QString &testo);
// Integer read of a stored text; not a number gives def.
int Intero(const QString &testo, int def = 0);

} // namespace ElamiNumeri
