#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The text of a query macro (%NAME). It can only be built from SQL written in
// the program (string literals: the constructor is consteval), table and field
// names that the query checks against the database's own names and its allow
// list, and bound parameters for every value:
//
//   SqlFragment where("T.DATAINSERIMENTO >= ");
//   where.param("INIZIO", start) << " AND T.CASSA = ";
//   where.param("CASSA", cassa);
//   SqlFragment from(", ");
//   from.name(":CUVOMATEURO:T_TAVOLO") << " C";
class SqlFragment {
public:
    struct Fixed {
        consteval Fixed(const char *t)
            : text(t)
        {
        }
        const char *text;
    };

    SqlFragment() = default;
    SqlFragment(Fixed text);

    SqlFragment &operator<<(Fixed text);
    SqlFragment &append(const SqlFragment &other);
    // A table or field name: NAME, QUALIFIER.NAME or :ALIAS:TABLE. Checked by
    // the query against its whitelist when it runs.
    SqlFragment &name(const QString &identifier);
    // Appends :PARAM and binds the value to it.
    SqlFragment &param(const QString &paramName, const QVariant &value);

    QString text() const { return m_text; }
    QVariantMap params() const { return m_params; }
    QStringList names() const { return m_names; }
    bool isEmpty() const { return m_text.trimmed().isEmpty(); }

private:
    QString m_text;
    QStringList m_names;
    QVariantMap m_params;
};
