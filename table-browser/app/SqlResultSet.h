#pragma once

#include "Database.h"
#include "Dataset.h"

#include <QPointer>

// The rows of a statement run exactly as the user typed it (the SQL tab: the user is
// the database's operator here), read-only. A column read from a table keeps that
// table's field kind.
class SqlResultSet : public Dataset {
    Q_OBJECT
public:
    explicit SqlResultSet(QObject *parent = nullptr);

    void setDatabase(Database *db) { m_db = db; }
    void setSql(const QString &sql) { m_sql = sql; }
    QString sql() const { return m_sql; }

protected:
    void loadRows(QList<FieldDef> *fields, std::vector<Row> *rows) override;
    void writeInsert(Row &values) override;
    void writeUpdate(const Row &oldValues, Row &values) override;
    void writeDelete(const Row &values) override;
    bool readOnly() const override { return true; }

private:
    QPointer<Database> m_db;
    QString m_sql;
};
