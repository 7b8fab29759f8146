#pragma once

#include <QString>

// The number fields of the order export files read by the order-printing program.

// "+" for amounts not below 0 ("-" for negative ones), nine integer digits, the
// locale's decimal separator and two decimals: -1.5 gives -000000001,50.
QString FormatPrezzoExport(double importo);
// The number zero-padded to width. With a table display name (T_tavolo.ID_ALTERNATIVO,
// empty for none) the name with its leading number replaced, at its first occurrence,
// by that number zero-padded: "12B" at width 3 gives "012B".
QString FormatNumeroExport(int numero, int width, const QString &nomeTavolo = QString());
