#pragma once

#include <QString>

// The fields of the order file read by the outside order-printing program.
namespace ComandaFileFormat {

// "+" (or "-"), nine integer digits, the decimal comma and two decimals, whatever
// the machine's locale: 12.5 gives +000000012,50.
QString Prezzo(double valore);
// The article token with its quantity made at least three digits: "A012+2"
// gives "A012+002"; a token without "+" gets "+001".
QString ParteArticolo(const QString &token);
// The article number of an "A" token. An order reads the three characters
// after "A" (0 when they are not a number, as for "A12+1"); a test bill reads
// every digit before "+" ("A7+2" 7, "A1234" 1234).
int NumeroArticolo(const QString &token, bool contoProva);
// The sector ("%.2d") and group ("%.4d") fields.
QString Settore(int settore);
QString Gruppo(int gruppo);

} // namespace ComandaFileFormat
