#include "SqlFragment.h"

SqlFragment::SqlFragment(Fixed text)
    : m_text(QString::fromUtf8(text.text))
{
}

SqlFragment &SqlFragment::operator<<(Fixed text)
{
    m_text += QString::fromUtf8(text.text);
    return *this;
}

SqlFragment &SqlFragment::append(const SqlFragment &other)
{
    m_text += other.m_text;
    m_names += other.m_names;
    for (auto it = other.m_params.cbegin(); it != other.m_params.cend(); ++it)
        m_params.insert(it.key(), it.value());
    return *this;
}

SqlFragment &SqlFragment::name(const QString &identifier)
{
    m_names << identifier;
    // Kept as written; the query refuses it before running if it is not a
    // plain, whitelisted name, so nothing else can reach the SQL text.
    m_text += identifier;
    return *this;
}

SqlFragment &SqlFragment::param(const QString &paramName, const QVariant &value)
{
    m_text += QLatin1Char(':') + paramName;
    m_params.insert(paramName.toUpper(), value);
    return *this;
}
