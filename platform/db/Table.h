#pragma once

#include "ColumnInfo.h"
#include "Database.h"
#include "Dataset.h"

#include <QPointer>

// A dataset over one stored table. Ordered by its primary key unless index
// fields or a named index are set; edit() takes the row's record lock (see
// RecordLocks) and reads the row as stored now; post writes the changed
// fields; an equality range (and a master link) is read with SQL.
class Table : public Dataset {
    Q_OBJECT
public:
    explicit Table(
        Database *db = nullptr, const QString &tableName = {}, QObject *parent = nullptr);
    ~Table() override;

    void setDatabase(Database *db);
    Database *database() const { return m_db; }
    void setTableName(const QString &name);
    QString tableName() const { return m_tableName; }
    QStringList primaryKeyFields() const { return m_pk; }

    // Makes posted changes visible on disk at once (see Database::flushTable).
    void flush();
    // A fixed condition on the rows read, beside the range (the caller's own field names,
    // values bound in "?" order): a table that grows with the business is read in part.
    void setLoadCondition(const QString &condition, const QVariantList &values);
    // Deletes every row of the table (honouring other programs' locks).
    void deleteAllRecords();

protected:
    void loadRows(QList<FieldDef> *fields, std::vector<Row> *rows) override;
    void unloadRows() override;
    void writeInsert(Row &values) override;
    void writeUpdate(const Row &oldValues, Row &values) override;
    void writeDelete(const Row &values) override;
    void lockRow(Row &values) override;
    void unlockRow(const Row &values) override;
    QStringList indexFields(const QString &indexName) const override;
    QStringList defaultIndexFields() const override;
    QList<int> identityColumns() const override;
    void rangeChanged() override;
    void filterChanged() override;

private:
    Database &db(const QString &operation) const;
    void readStructure();
    QStringList columnNames() const;
    QStringList keyFields() const;
    QVariantList keyValues(const Row &values) const;
    QString whereKey(const Row &values, QVariantList *bind) const;
    Row toRow(const QVariantList &stored) const;
    [[noreturn]] void rethrowWrite(const class DbError &e, const QString &operation) const;

    QPointer<Database> m_db;
    QString m_tableName;
    QString m_storedName;
    QList<ColumnInfo> m_columns;
    QStringList m_pk;
    QList<QPair<QString, QVariant>> pushedDown() const;

    QString m_loadCondition;
    QVariantList m_loadValues;
    QList<QPair<QString, QVariant>> m_loadedRange;
};
