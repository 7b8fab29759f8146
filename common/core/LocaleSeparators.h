#pragma once

#include <QChar>

// The decimal, date and time separators of the current regional settings (the
// default QLocale, which the programs set at start), read at each call.
namespace LocaleSeparators {

QChar decimalSeparator();
QChar dateSeparator();
QChar timeSeparator();

} // namespace LocaleSeparators
