#pragma once

#include "Database.h"
#include "Dataset.h"
#include "SqlFragment.h"

#include <QHash>
#include <QPointer>
#include <QVariantMap>

// A read-only dataset over a SELECT, or a statement run with execSql().
// Values go in :NAME parameters, always bound. %NAME macros take SqlFragments
// whose names must be tables or fields of the database or in allowNames();
// a macro left without a value is refused. The SQL is the original engine's
// local SQL, translated per driver (SqlDialect).
class Query : public Dataset {
    Q_OBJECT
public:
    explicit Query(Database *db = nullptr, QObject *parent = nullptr);
    ~Query() override;

    void setDatabase(Database *db);
    Database *database() const { return m_db; }
    void setSql(const QString &sql);
    QString sql() const { return m_sql; }

    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams() { m_params.clear(); }
    void setMacro(const QString &name, const SqlFragment &fragment);
    // Extra names a macro may carry (a table of another alias, a column alias).
    void allowNames(const QStringList &names);

    // The SQL with the macros put in; throws DbError for a name not allowed.
    QString expandedSql() const;
    // Runs a statement that returns no rows; returns the rows affected.
    int execSql();

protected:
    void loadRows(QList<FieldDef> *fields, std::vector<Row> *rows) override;
    void writeInsert(Row &values) override;
    void writeUpdate(const Row &oldValues, Row &values) override;
    void writeDelete(const Row &values) override;
    bool readOnly() const override { return true; }

private:
    Database &db(const QString &operation) const;
    void checkName(const QString &name) const;
    bool isKnownName(const QString &name) const;
    QVariantMap allParams() const;

    QPointer<Database> m_db;
    QString m_sql;
    QVariantMap m_params;
    QHash<QString, SqlFragment> m_macros;
    QStringList m_allowed;
};
