#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// Print line, text, time and date routines shared by the back office's forms and
// data modules, and by the programs that link them. Positions are 1-based. The
// separators are those of the current locale (LocaleSeparators), read at each call.

// First character upper case, the rest lower case; only the letters a to z change.
QString Capitalize(const QString &s);

// Removes every character that is not a digit 0-9.
void DigitsOnly(QString &s);

// ch repeated n times, never more than 4 times; empty when n < 1.
QString RepeatChar(QChar ch, int n);

// Writes text into a print line around the 1-based column: align 0 starts it at
// column, 1 ends it there, 2 centres it there (starting length/2 before it). The
// line is first lengthened with fill up to the last position written; existing
// characters are overwritten. Nothing for an empty text, column 0 or another align.
// Characters that would fall before position 1 are dropped.
void PlaceText(QString &line, const QString &text, quint16 column, quint8 align, QChar fill);

// Display text of a time value: minutes (hours and minutes), or hundredths in modes
// 5, 6 and 7. 0 gives the empty text; a negative value gets a leading '-'.
QString MinutesToText(int value, unsigned mode);

// Reads a time value typed by the user ("12.30", "12.3", "1:5"): mode 0 minutes,
// modes 1 and 2 the number as hours and minutes digits (mode 2 times 100 first),
// any other mode 0. Texts that are empty or longer than 11 characters give 0.
// Throws std::runtime_error when the digits do not fit an integer.
int TextToMinutes(const QString &text, unsigned mode);

// Rewrites a compact date (patterns "GMA", "AMG", "GMAA", "AAMG") as day, month and
// two-digit year joined by the locale's date separator. A non-empty digitsFirst
// strips every non-digit from s first.
void FormatDatePattern(QString &s, const QString &pattern, const QString &digitsFirst);

// Reads s as a date in the locale's short date order (day and month alone: the current
// year; two-digit years within 50 years of today). False for a bad or empty date, d
// then unchanged. CheckedStrToDate (common/widgets) is the checked form that beeps.
[[nodiscard]] bool ReadShortDate(const QString &s, QDate &d);
