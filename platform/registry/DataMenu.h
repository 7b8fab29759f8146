#pragma once

#include <QDateTime>

// The menu-of-the-day date, shared by the back office, the touch program, the
// handheld server and the handheld data loader: value "Data Menu" under the
// product's key of the machine-wide registry, a date-time stored as days since
// 30/12/1899.

// The stored date. *found is true only when the value was read and is not 0; a
// missing key or value, a value that cannot be read or 0 give found false and an
// invalid QDateTime. Never throws.
QDateTime LeggiDataMenu(bool *found = nullptr);

// Writes the date; an invalid QDateTime writes 0, which clears it.
// Throws std::runtime_error when the registry file cannot be written.
void ScriviDataMenu(const QDateTime &date);
