#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class MemTable;

// The list of the set-menu choice: one row per menu row, CODICE (the article),
// DESCRIZIONE and SCELTA ("S" chosen, "N" not). The choice dialog shows it; the order
// module fills it and reads the chosen articles back.
class TScegliArticoloMenuList {
public:
    // The article's description, or a null text when the article does not exist.
    using DescriptionLookup = std::function<QString(int article)>;

    TScegliArticoloMenuList();
    ~TScegliArticoloMenuList();

    // Empties the list and appends one row per article, not chosen ("<vuoto>" for an
    // article that no longer exists); then goes to the first row.
    void Carica(const QList<int> &articles, const DescriptionLookup &describe);
    // "N" becomes "S", any other value "N".
    void Toggle(int row);
    void ToggleCorrente();
    int count() const;
    int codice(int row) const;
    QString descrizione(int row) const;
    bool scelto(int row) const;
    // The chosen articles as text, in list order.
    QStringList Scelti() const;
    MemTable &table() { return *m_table; }

private:
    std::unique_ptr<MemTable> m_table;
};
