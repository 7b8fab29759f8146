#pragma once

#include <QDate>
#include <QString>

// Reads s as a date in the locale's short date order (ReadShortDate). A bad or empty
// date beeps and throws std::runtime_error "ATTENZIONE !!!\n\rData errata o mancante";
// it never returns false.
bool CheckedStrToDate(const QString &s, QDate &d);
