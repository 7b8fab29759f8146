/*
 * Lets GoogleTest print Qt strings and string lists readably; a list of a and b shows as { "a" "b"
 * }.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Failure messages show texts as text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *os)
{
    *os << '{';
    for (const QString &text : texts)
        *os << " \"" << text.toStdString() << '"';
    *os << " }";
}
