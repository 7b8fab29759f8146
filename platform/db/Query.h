#pragma once

#include "Database.h"
#include "Dataset.h"
#include "SqlFragment.h"

#include <QHash>
#include <QPointer>
#include <QSqlQuery>
#include <QVariantMap>

// A read-only dataset over a SELECT, or a statement run with execSql().
// Values go in :NAME parameters, always bound. %NAME macros take SqlFragments
// whose names must be tables or fields of the database or in allowNames();
// a macro left without a value is refused. The SQL is the original engine's
// local SQL, translated per driver (SqlDialect).
class Query : public Dataset {
    Q_OBJECT
public:
    // How the statement runs. Translated: as above. AsTyped: exactly as written, with no
    // parameter, macro or dialect processing, for the database's operator typing SQL
    // (the table browser's SQL tab); a column read from a table keeps that table's field
    // kind as the schema is at that moment.
    enum class Mode { Translated, AsTyped };

    explicit Query(Database *db = nullptr, QObject *parent = nullptr);
    ~Query() override;

    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }

    // Runs a statement as typed on the database's connection. Inside a transaction on
    // PostgreSQL it runs under a savepoint, so that a failed statement leaves the
    // transaction usable. Throws DbError "operation: the engine's message".
    static void execAsTyped(
        Database &db, QSqlQuery &query, const QString &sql, const QString &operation);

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
    // The fields and rows of an executed SELECT; columnsNow reads the table columns
    // afresh instead of from the database's cache.
    void readRows(Database &d, QSqlQuery &q, bool columnsNow, QList<FieldDef> *fields,
        std::vector<Row> *rows) const;
    void checkName(const QString &name) const;
    bool isKnownName(const QString &name) const;
    QVariantMap allParams() const;

    QPointer<Database> m_db;
    Mode m_mode = Mode::Translated;
    QString m_sql;
    QVariantMap m_params;
    QHash<QString, SqlFragment> m_macros;
    QStringList m_allowed;
};
