/*
 * Runs a typed statement and loads its rows as a read-only dataset. loadRows executes the text
 * through runAsTyped, settles one field kind per column and then converts each value to that kind.
 * The write methods refuse with an error, so nothing edited here reaches the database.
 */
#include "SqlResultSet.h"

#include "Database.h"
#include "DbError.h"
#include "SqlDialect.h"

#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The fallback for columns that cannot be traced to a table's field; types not named here are
// shown as text.
FieldKind kindOfType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldKind::Long;
    case QMetaType::Short:
        return FieldKind::Short;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldKind::Number;
    case QMetaType::QDate:
        return FieldKind::Date;
    case QMetaType::QTime:
        return FieldKind::Time;
    case QMetaType::QDateTime:
        return FieldKind::Timestamp;
    case QMetaType::Bool:
        return FieldKind::Logical;
    case QMetaType::QByteArray:
        return FieldKind::Blob;
    default:
        return FieldKind::Alpha;
    }
}

} // namespace

void SqlResultSet::runAsTyped(
    Database &db, QSqlQuery &query, const QString &sql, const QString &operation)
{
    // PostgreSQL accepts a savepoint only inside a transaction, and there an error blocks further
    // statements until a rollback. Going back to the savepoint undoes the failed statement alone
    // and keeps the earlier work.
    const bool savepoint = db.driver() == DriverKind::Postgres && db.inAnyTransaction();
    QSqlQuery control(db.connection());
    if (savepoint && !control.exec(QStringLiteral("SAVEPOINT quorlo_sql")))
        throw DbError(operation + QStringLiteral(": ") + control.lastError().text());
    if (!query.exec(sql)) {
        const QString error = query.lastError().text();
        if (savepoint)
            (void)control.exec(QStringLiteral("ROLLBACK TO SAVEPOINT quorlo_sql"));
        throw DbError(operation + QStringLiteral(": ") + error);
    }
    // Released so that repeated statements do not pile up savepoints. The result is ignored
    // because a typed COMMIT or ROLLBACK has already ended the savepoint.
    if (savepoint)
        (void)control.exec(QStringLiteral("RELEASE SAVEPOINT quorlo_sql"));
}

SqlResultSet::SqlResultSet(QObject *parent)
    : Dataset(parent)
{
}

void SqlResultSet::loadRows(QList<FieldDef> *fields, std::vector<Row> *rows)
{
    if (!m_db || !m_db->isOpen())
        fail(QStringLiteral("open"), QStringLiteral("nessun database aperto"));
    QSqlQuery q(m_db->connection());
    // The rows are read once from first to last, so the driver need not keep those already passed.
    q.setForwardOnly(true);
    runAsTyped(*m_db, q, m_sql, className() + QStringLiteral(".open"));
    // This is known only after execution: a statement without rows has already run when the error
    // is raised.
    if (!q.isSelect())
        fail(QStringLiteral("open"), QStringLiteral("l'istruzione non restituisce righe"));
    const QSqlRecord rec = q.record();
    QVector<FieldKind> kinds;
    // Filled once per table, so a result with twenty columns of one table reads its definition a
    // single time. A table the database does not know gets an empty entry and is not looked up
    // again.
    QHash<QString, QHash<QString, ColumnInfo>> tableColumns;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        FieldDef def;
        def.name = f.name();
        def.kind = kindOfType(f.metaType());
        const QString table = f.tableName();
        if (!table.isEmpty()) {
            auto it = tableColumns.find(table);
            if (it == tableColumns.end()) {
                QHash<QString, ColumnInfo> byName;
                if (m_db->hasTable(table))
                    for (const ColumnInfo &c : m_db->columns(table))
                        byName.insert(c.name.toUpper(), c);
                it = tableColumns.insert(table, byName);
            }
            const auto c = it->constFind(f.name().toUpper());
            // The search goes by the column's name in the result. With PREZZO AS P the name P is
            // not found among the table's fields, and the kind taken from the driver's type stays.
            if (c != it->constEnd()) {
                def.kind = c->kind;
                def.size = c->size;
            }
        }
        kinds << def.kind;
        fields->append(def);
    }
    while (q.next()) {
        Row row(kinds.size());
        for (int i = 0; i < kinds.size(); ++i)
            row[i] = SqlDialect::fromDb(q.value(i), kinds.at(i));
        rows->push_back(std::move(row));
    }
}

void SqlResultSet::writeInsert(Row &)
{
    fail(QStringLiteral("post"), QStringLiteral("risultato in sola lettura"));
}

void SqlResultSet::writeUpdate(const Row &, Row &)
{
    fail(QStringLiteral("post"), QStringLiteral("risultato in sola lettura"));
}

void SqlResultSet::writeDelete(const Row &)
{
    fail(QStringLiteral("delete"), QStringLiteral("risultato in sola lettura"));
}
