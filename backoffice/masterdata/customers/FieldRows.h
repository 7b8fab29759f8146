#pragma once

#include "FormBase.h"

#include <QString>

// The rows of a form's field table by kind, each naming only what it sets: the table of
// FormBase::FormField then reads as the form does, row by row.
namespace FieldRows {

// A line edit spanning span columns, capped at width when width > 0; name replaces the
// default object name.
inline FormBase::FormField Text(int row, int column, const QString &label, const QString &field,
    int span = 1, int width = 0, const QString &name = {})
{
    return {row, column, label, field, FormBase::FieldKind::Text, span, width, 0, 0, name, {}};
}

inline FormBase::FormField Check(int row, int column, const QString &caption, const QString &field)
{
    FormBase::FormField f = Text(row, column, caption, field);
    f.kind = FormBase::FieldKind::Check;
    return f;
}

// FIELD_DECOD<n> with its button and the description from catalogue table.
inline FormBase::FormField Decode(
    int row, const QString &label, const QString &field, int n, int table)
{
    FormBase::FormField f = Text(row, 0, label, field);
    f.kind = FormBase::FieldKind::Decode;
    f.decode = n;
    f.table = table;
    return f;
}

// An amount that may be negative.
inline FormBase::FormField SignedMoney(
    int row, int column, const QString &label, const QString &field)
{
    FormBase::FormField f = Text(row, column, label, field);
    f.kind = FormBase::FieldKind::SignedMoney;
    return f;
}

} // namespace FieldRows
