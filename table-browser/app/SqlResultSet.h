#pragma once

#include "Database.h"
#include "Dataset.h"

#include <QPointer>
#include <QSqlQuery>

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

    // Runs a statement as typed on the database's connection. Inside a transaction on
    // PostgreSQL it runs under a savepoint, so that a failed statement leaves the
    // transaction usable. Throws DbError with the engine's message.
    static void runAsTyped(
        Database &db, QSqlQuery &query, const QString &sql, const QString &operation);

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
