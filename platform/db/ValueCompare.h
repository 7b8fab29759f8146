#pragma once

#include <QVariant>

// Orders two field values the way indexes, ranges, key searches and filters
// of every dataset do: null first, numbers by value, dates and times in time
// order, text by character code or without regard to case.
int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive = false);

// A literal (text or number from a filter or a key) read as the type of a
// field value, so that '2024-03-01' compares with a QDate.
QVariant coerceLike(const QVariant &literal, const QVariant &sample);
