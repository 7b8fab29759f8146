#pragma once

#include <QString>
#include <QStringList>

class TKvoElami;

// What the connected fiscal printer is: one "name=value" line per TCrfInfoItems item.
// It counts as empty while ciiModuloVersione has no value.
class TCrfInfo {
public:
    QString Value(const QString &nome) const;
    QString Value(int item) const;
    void SetValue(int item, const QString &valore);
    bool IsEmpty() const { return Value(QStringLiteral("ciiModuloVersione")).isEmpty(); }
    void Clear() { m_righe.clear(); }
    const QStringList &Righe() const { return m_righe; }

    // Fills an empty list from the printer (a null driver leaves every value unknown).
    static void Init(TCrfInfo &info, TKvoElami *driver);

private:
    QStringList m_righe;
};
