#pragma once

#include "MemTable.h"

#include <QList>
#include <QString>

// One INI section as one record of an in-memory dataset, so that a page's controls edit
// the keys as fields. The first field, nr_sezione, is the index of the record's section
// in the section list its owner keeps; every further field is one key, named exactly
// as the key. A key's kind decides how it is read and written; its tag is the default
// of an integer key and, when 1, makes a boolean key default to true. Keys whose name
// begins with "_int_" are never written.
class SectionDataset : public MemTable {
    Q_OBJECT
public:
    enum class KeyKind { String, Integer, Boolean };
    struct Key {
        QString name;
        KeyKind kind = KeyKind::String;
        int tag = 0;
    };

    explicit SectionDataset(QObject *parent = nullptr);

    // While closed, in the order the keys are written.
    void addKey(const QString &name, KeyKind kind, int tag = 0, int size = 0);
    const QList<Key> &keys() const { return m_keys; }
    // The key is written to its file.
    static bool isWritten(const QString &name) { return !name.startsWith(QLatin1String("_int_")); }

    // The current record's section index (-1 when null).
    int section();
    // Opens the dataset when closed and empties it.
    void reset();
    // Posts the record when it is being edited or inserted.
    void postIfEditing();

private:
    QList<Key> m_keys;
};
