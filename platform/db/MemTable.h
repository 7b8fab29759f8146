#pragma once

#include "Dataset.h"

#include <QHash>

// An in-memory dataset (the original's memory tables and client datasets):
// fields declared in code, closing and opening empties it, indexes by name
// (unique ones refuse a second row with the same key), auto-increment fields
// numbered from 1 at each open.
class MemTable : public Dataset {
    Q_OBJECT
public:
    explicit MemTable(QObject *parent = nullptr);
    ~MemTable() override;

    // While closed.
    void addField(const QString &name, FieldKind kind, int size = 0);
    // A primary index orders the rows when no other order is set.
    void addIndex(
        const QString &name, const QString &fields, bool unique = false, bool primary = false);
    void clearDefinitions();

    // Removes every row, staying open.
    void emptyTable();

    // The before-scroll event runs before the search, found or not.
    bool locate(
        const QString &fields, const QVariantList &values, LocateOptions options = {}) override;

protected:
    void loadRows(QList<FieldDef> *fields, std::vector<Row> *rows) override;
    void writeInsert(Row &values) override;
    void writeUpdate(const Row &oldValues, Row &values) override;
    void writeDelete(const Row &values) override;
    QStringList indexFields(const QString &indexName) const override;
    QStringList defaultIndexFields() const override;

private:
    struct Index {
        QString name;
        QStringList fields;
        bool unique = false;
        bool primary = false;
    };
    void checkUnique(const Row &values, const Row *self) const;

    QList<FieldDef> m_defs;
    QList<Index> m_indexes;
    QHash<int, int> m_lastAutoInc;
};
