#pragma once

#include <QMap>
#include <QString>

// Named sums that the layout carries along: what a band brings when it is placed, and
// the totals of a page, a group and the whole report built from them.
class ReportTotals {
public:
    void add(const QString &name, double value);
    void add(const ReportTotals &other);
    // 0 for a name that was never added.
    double value(const QString &name) const { return m_values.value(name, 0.0); }
    bool isEmpty() const { return m_values.isEmpty(); }
    void clear() { m_values.clear(); }
    const QMap<QString, double> &values() const { return m_values; }

private:
    QMap<QString, double> m_values;
};
