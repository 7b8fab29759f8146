#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

// Reads a result's columns by name, the names looked up once in the statement's record
// (the record of a query is built anew at every call, which a listing of thousands of
// rows would pay for each value).
class QueryColumns {
public:
    explicit QueryColumns(const QSqlQuery &query)
        : m_query(query)
        , m_record(query.record())
    {
    }

    QVariant value(const QString &name)
    {
        auto it = m_index.constFind(name);
        if (it == m_index.cend())
            it = m_index.insert(name, m_record.indexOf(name));
        return *it < 0 ? QVariant() : m_query.value(*it);
    }

private:
    const QSqlQuery &m_query;
    QSqlRecord m_record;
    QHash<QString, int> m_index;
};
