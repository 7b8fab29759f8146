/*
 * Adds amounts under their names; a name not yet present starts from zero.
 */
#include "ReportTotals.h"

void ReportTotals::add(const QString &name, double value)
{
    m_values[name] += value;
}

void ReportTotals::add(const ReportTotals &other)
{
    for (auto it = other.m_values.cbegin(); it != other.m_values.cend(); ++it)
        m_values[it.key()] += it.value();
}
