#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

// The current row of a statement keyed by its column names in upper case, as the table
// catalogue spells them (PostgreSQL gives them in lower case).
inline QVariantMap upperCaseRow(const QSqlQuery &query)
{
    const QSqlRecord r = query.record();
    QVariantMap row;
    for (int i = 0; i < r.count(); ++i)
        row.insert(r.fieldName(i).toUpper(), r.value(i));
    return row;
}
