#pragma once

#include "FieldKind.h"

#include <QString>
#include <QVariant>

// How a field's value reads as text on screen and how typed text becomes a value again:
// dates dd/MM/yyyy, timestamps with the time, numbers with the Italian decimal comma.
namespace DatasetValueText {

// The text a grid cell or a bound label shows; null gives "".
QString display(const QVariant &value, FieldKind kind);
// The text put into an edit box (numbers without thousands separators).
QString edit(const QVariant &value, FieldKind kind);
// The value of typed text for a field kind: "" gives null for every kind but text;
// numbers accept the decimal comma or point; dates dd/MM/yyyy (also with two-digit
// years and "." or "-" separators) or ISO. Throws RefusedError naming the text when it
// cannot be read.
QVariant parse(const QString &text, FieldKind kind);

bool isNumeric(FieldKind kind);

// Whether two values read the same (a check box's checked value against a field's, a
// combo item's data against it): nulls only match nulls, booleans by truth, the rest
// by their text.
bool sameValue(const QVariant &a, const QVariant &b);

} // namespace DatasetValueText
