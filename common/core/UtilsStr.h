#pragma once

#include <QChar>
#include <QString>

// Field strings: fields each followed by a separator (normally '|'), as kept in the
// cells of the tables view, the text form of fonts and pens and the comma lists of
// the invoicing units. Positions are 1-based, field numbers 0-based.

// Position of the first sep at or after start; s.size() + 1 when there is none
// (also when start lies past the end).
int NextSeparator(const QString &s, QChar sep, int start);

// Field n of s without its separator; empty for n < 0 or past the last field.
QString GetField(const QString &s, int n, QChar sep);

// s with field n replaced by value. Missing fields are added empty; the character
// written after value and when padding is always '|'. n < 0 gives an empty text.
QString SetField(const QString &s, const QString &value, int n, QChar sep);

// Cuts the next printable piece of at most width - 1 characters (or the whole text
// when it fits in width) off s, preferably at the last sep before position width;
// the separator at the cut is dropped. Callers loop until s is empty.
QString SplitAtWidth(QString &s, QChar sep, int width);
