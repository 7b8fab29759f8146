#pragma once

#include "SerialPort.h"

#include <QByteArray>
#include <QString>

// Printer control codes as the printer models keep them (table Stampanti, the pole
// display's INI keys): text made of groups of three decimal digits, each group one byte
// ("027064" is ESC @). And the mappings of the port settings' INI texts.

// Groups of three characters from the first; a group that is not a number gives 0; each
// gives its value modulo 256. A last group of one or two characters counts as it is.
QByteArray DecodePrinterCodes(const QString &text);

// Bit i set when the character i places from the end is "1" ("0101" gives 5).
int BitStringToInt(const QString &text);

// The speed index of a timed port: 110 0, 300 1, ... 9600 6, ... 256000 14; any other
// value 6.
int BaudRateIndex(int baudRate);
// "4", "da4", "db4" 0 ... "7", "da7", "db7" 3 (letter case counts); anything else 4.
int DataBitsIndex(const QString &text);
// In lower case: "paeven", "even", "pteven" 2; "pamark", "mark", "ptmark" 3; "panone",
// "none", "ptnone", "n" 0; "paodd", "odd", "ptodd" 1; "paspace", "space", "ptspace" 4;
// anything else 0.
int ParityIndex(const QString &text);

// What the indexes stand for.
int BaudRateOfIndex(int index);
int DataBitsOfIndex(int index);
SerialParity ParityOfIndex(int index);

// A synchronous port's settings as written: the digits of the data-bits text ("da8" and
// "8" give 8), the parity named "ptNONE", "ptODD", "ptEVEN", "ptMARK" or "ptSPACE" in any
// letter case (another text: none).
int DataBitsDigits(const QString &text);
SerialParity ParityByName(const QString &text);
