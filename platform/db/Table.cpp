/*
 * Holds the rows of one database table in memory as a Dataset and writes changes back with SQL
 * built from the table's own columns. Opening reads the structure first, because the stored name,
 * the columns and the key found there shape the later statements, and a row's values follow the
 * column order. Equality terms of the range and filter narrow the SELECT and are remembered, so a
 * new range or filter reads the table again only when those terms differ. An edit locks the row
 * and takes its stored values; the update then writes just the fields that changed, finding the
 * row by its old key.
 */
#include "Table.h"

#include "Database.h"
#include "DbError.h"
#include "FilterExpression.h"
#include "RecordLocks.h"
#include "SqlDialect.h"
#include "Transaction.h"
#include "ValueCompare.h"

#include <QSqlQuery>
#include <QtGlobal>
#include <optional>

namespace {
// Whether the SQLite library takes INSERT ... RETURNING (3.35 and later).
bool sqliteReturning(Database &db)
{
    // Worked out once, from the first connection asked, and kept for the life of the process; the
    // captured reference is used only during that first call.
    static const bool supported = [&db] {
        // A missing or non-numeric part counts as 0. "3.34.1" gives 3 and 34, so no RETURNING;
        // "3.35.0" and "4.0" both pass.
        const QStringList parts = db.serverVersion().split(QLatin1Char('.'));
        const int major = parts.value(0).toInt();
        const int minor = parts.value(1).toInt();
        return major > 3 || (major == 3 && minor >= 35);
    }();
    return supported;
}

// Native codes are compared as text: 23505 is PostgreSQL's unique violation, 1555 and 2067 are
// SQLite's extended codes for primary key and unique constraints, 19 its plain constraint code.
bool isKeyViolation(const DbError &e)
{
    const QString c = e.nativeCode();
    return c == QLatin1String("23505") || c == QLatin1String("19") || c == QLatin1String("1555")
        || c == QLatin1String("2067");
}
} // namespace

Table::Table(Database *db, const QString &tableName, QObject *parent)
    : Dataset(parent)
    , m_db(db)
    , m_tableName(tableName)
{
}

Table::~Table()
{
    // Closing has to happen here: once this destructor has ended, virtual calls from the base
    // class no longer reach the overrides of Table.
    closeInDestructor("Table", [this] { close(); });
}

void Table::setDatabase(Database *db)
{
    // Refused while open, because the loaded rows, the columns and any record lock belong to the
    // present connection.
    if (active())
        fail(QStringLiteral("setDatabase"), QStringLiteral("la tabella è aperta"));
    m_db = db;
}

void Table::setTableName(const QString &name)
{
    if (active())
        fail(QStringLiteral("setTableName"), QStringLiteral("la tabella è aperta"));
    m_tableName = name;
}

// Gives the open connection or fails in the name of the operation. The pointer is a QPointer, so a
// Database destroyed before the table reads as null here instead of dangling.
Database &Table::db(const QString &operation) const
{
    if (!m_db || !m_db->isOpen())
        fail(operation, QStringLiteral("database non aperto (tabella %1)").arg(m_tableName));
    return *m_db;
}

// Resolves the caller's table name to the one the database keeps; an empty answer means there is
// no such table. The order of m_columns set here is the order of the values in each Row.
void Table::readStructure()
{
    Database &d = db(QStringLiteral("open"));
    m_storedName = d.tableName(m_tableName);
    if (m_storedName.isEmpty())
        fail(QStringLiteral("open"), QStringLiteral("tabella \"%1\" non trovata").arg(m_tableName));
    m_columns = d.columns(m_storedName);
    m_pk = d.primaryKey(m_storedName);
}

QStringList Table::defaultIndexFields() const
{
    // Before the first open the key has not been read yet, so it is asked of the database without
    // being stored; a closed connection or unknown table gives an empty list.
    if (m_pk.isEmpty() && m_db && m_db->isOpen() && m_db->hasTable(m_tableName))
        return m_db->primaryKey(m_tableName);
    return m_pk;
}

QStringList Table::columnNames() const
{
    QStringList names;
    for (const ColumnInfo &c : m_columns)
        names << c.name;
    return names;
}

// Expects the stored values in the order of m_columns. A list that is too short gives null for the
// columns it lacks.
Table::Row Table::toRow(const QVariantList &stored) const
{
    Row row(m_columns.size());
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        row[i] = SqlDialect::fromDb(stored.value(i), m_columns.at(i).kind);
    return row;
}

void Table::loadRows(QList<FieldDef> *fields, std::vector<Row> *rows)
{
    readStructure();
    for (const ColumnInfo &c : std::as_const(m_columns))
        fields->append(FieldDef::of(c.name, c.kind, c.size));
    QVariantList bind;
    QStringList where;
    // Must follow readStructure, as the filter's field names are looked up in m_columns. The terms
    // are kept to tell later whether the rows in memory still fit.
    m_loadedRange = pushedDown();
    for (const auto &part : std::as_const(m_loadedRange)) {
        where << part.first + QStringLiteral(" = ?");
        bind << part.second;
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(columnNames().join(QStringLiteral(", ")), m_storedName);
    // A detail whose master has no row must show nothing; without any equality term the SELECT
    // would otherwise read the whole table.
    if (detailOfEmptyMaster() && where.isEmpty())
        where << QStringLiteral("1 = 0");
    // The brackets keep an OR inside the condition from escaping the other terms: with a range on
    // F it reads F = ? AND (A = ? OR B = ?). Its values are bound after the range's because the
    // marks are positional.
    if (!m_loadCondition.isEmpty()) {
        where << QStringLiteral("(%1)").arg(m_loadCondition);
        bind << m_loadValues;
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // A table without a key gets no ORDER BY, so its rows come in whatever order the engine gives.
    if (!m_pk.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_pk.join(QStringLiteral(", "));
    Database::Statement st = db(QStringLiteral("open")).execPositionalCached(sql, bind);
    QSqlQuery &q = st.query();
    const int n = int(m_columns.size());
    QVector<FieldKind> kinds;
    for (const ColumnInfo &c : std::as_const(m_columns))
        kinds << c.kind;
    while (q.next()) {
        Row row(n);
        for (int i = 0; i < n; ++i)
            row[i] = SqlDialect::fromDb(q.value(i), kinds.at(i));
        rows->push_back(std::move(row));
    }
}

// Only stores the condition: it takes effect at the next load. It is not part of m_loadedRange, so
// changing it does not by itself make an open table read again.
void Table::setLoadCondition(const QString &condition, const QVariantList &values)
{
    m_loadCondition = condition;
    m_loadValues = values;
}

void Table::unloadRows()
{
    m_loadedRange.clear();
}

QList<QPair<QString, QVariant>> Table::pushedDown() const
{
    // The equality part of the range, and the "FIELD = value" terms every
    // filtered row must meet on text and number fields (the rows are still
    // checked in memory, so SQL only has to narrow, never to decide).
    QList<QPair<QString, QVariant>> out = equalityRange();
    // A filter that ignores case is left to memory: SQL's "=" could drop rows the filter would
    // accept.
    if (!filtered() || filter().trimmed().isEmpty() || filterCaseInsensitive())
        return out;
    try {
        // Gives the parser a field's position in m_columns, or -1 for an unknown name; the same
        // position comes back in each term below.
        const FilterExpression expr(filter(), [this](const QString &name) {
            for (int i = 0; i < m_columns.size(); ++i) {
                if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                    return i;
            }
            return -1;
        });
        for (const auto &term : expr.requiredEqualities()) {
            const ColumnInfo &c = m_columns.at(term.first);
            const bool text = c.kind == FieldKind::Alpha || c.kind == FieldKind::Memo;
            const bool number = c.kind == FieldKind::Short || c.kind == FieldKind::Long
                || c.kind == FieldKind::AutoInc || c.kind == FieldKind::Number
                || c.kind == FieldKind::Money;
            const bool numericValue = term.second.typeId() == QMetaType::Double;
            const bool whole = c.kind == FieldKind::Short || c.kind == FieldKind::Long
                || c.kind == FieldKind::AutoInc;
            // A term is passed to SQL only when field and value are both text or both numeric; a
            // mixed comparison stays with the check in memory, so the engine's conversion rules
            // cannot lose rows.
            if (text && !numericValue) {
                out << qMakePair(c.name, term.second);
            } else if (number && numericValue) {
                const double d = term.second.toDouble();
                // Whole-number fields get a whole value: 5.0 is bound as 5, while 5.5 adds no term
                // and is left to the filter in memory.
                if (!whole)
                    out << qMakePair(c.name, term.second);
                else if (d == double(qint64(d)))
                    out << qMakePair(c.name, QVariant(qint64(d)));
            }
        }
    } catch (const DbError &) {
        // A filter that does not parse is reported when it is applied.
    }
    return out;
}

void Table::rangeChanged()
{
    // Rows left out by the old equality terms are not in memory, so new terms need a new SELECT.
    // When the terms are the same, the base class works on the rows already loaded.
    if (pushedDown() != m_loadedRange)
        reloadRows();
    else
        Dataset::rangeChanged();
}

void Table::filterChanged()
{
    // Adding "CASSA = 3" to a filter changes the terms and reads again; adding a "greater than"
    // condition does not, and is applied in memory.
    if (pushedDown() != m_loadedRange)
        reloadRows();
    else
        Dataset::filterChanged();
}

// Without a primary key all columns together identify a row, so locks and WHERE clauses then rest
// on the full set of values.
QStringList Table::keyFields() const
{
    return m_pk.isEmpty() ? columnNames() : m_pk;
}

// Values come in the order of keyFields(), one for each field; whereKey pairs the two lists by
// position.
QVariantList Table::keyValues(const Row &values) const
{
    QVariantList out;
    for (const QString &k : keyFields()) {
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            if (m_columns.at(i).name == k)
                out << values.value(i);
        }
    }
    return out;
}

// Builds the condition that finds a row and appends its values to *bind, so marks already in the
// statement must come before it. Null takes IS NULL, since "= ?" with null is never true: a key of
// 5 and null gives "A = ? AND B IS NULL" and binds only 5.
QString Table::whereKey(const Row &values, QVariantList *bind) const
{
    QStringList parts;
    const QStringList keys = keyFields();
    const QVariantList vals = keyValues(values);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (vals.at(i).isNull()) {
            parts << keys.at(i) + QStringLiteral(" IS NULL");
        } else {
            parts << keys.at(i) + QStringLiteral(" = ?");
            bind->append(vals.at(i));
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

// Positions in a Row of the fields that identify it, in key order.
QList<int> Table::identityColumns() const
{
    QList<int> cols;
    for (const QString &k : keyFields()) {
        for (int i = 0; i < m_columns.size(); ++i) {
            if (m_columns.at(i).name == k)
                cols << i;
        }
    }
    return cols;
}

// Adds class, operation and table to the message while keeping the exception's kind, so callers
// can still catch a key violation or an archive file error by type, with its fault and native
// code.
void Table::rethrowWrite(const DbError &e, const QString &operation) const
{
    if (isKeyViolation(e))
        throw KeyViolationError(
            QStringLiteral("%1.%2: violazione di chiave nella tabella %3: esiste già un record con "
                           "questo codice")
                .arg(className(), operation, m_tableName),
            e.nativeCode());
    const QString message
        = QStringLiteral("%1.%2 (%3): %4").arg(className(), operation, m_tableName, e.message());
    if (const auto *file = dynamic_cast<const ArchiveFileError *>(&e))
        throw ArchiveFileError(file->fault(), message, e.nativeCode());
    throw DbError(message, e.nativeCode());
}

void Table::writeInsert(Row &values)
{
    Database &d = db(QStringLiteral("post"));
    const bool lite = d.driver() == DriverKind::Sqlite;
    // On SQLite an empty auto-increment field takes the next number under the
    // write lock; PostgreSQL's identity column fills it.
    bool ownTransaction = false;
    try {
        QList<int> autoCols;
        for (int i = 0; i < m_columns.size(); ++i) {
            // A row-id key is numbered by SQLite itself.
            const bool rowIdKey = m_pk.size() == 1 && m_pk.first() == m_columns.at(i).name;
            // Only an empty auto-increment field outside a single-column key needs a number from
            // here; a value set by the caller is kept.
            if (m_columns.at(i).kind == FieldKind::AutoInc && values.value(i).isNull() && !rowIdKey)
                autoCols << i;
        }
        // The write lock is taken before MAX is read, so two programs cannot draw the same number.
        // Inside a transaction already open no BEGIN is sent, as SQLite does not nest them, and
        // the commit stays with its owner.
        if (lite && !autoCols.isEmpty() && !d.inAnyTransaction()) {
            d.execPositional(QStringLiteral("BEGIN IMMEDIATE"), {});
            ownTransaction = true;
        }
        if (lite) {
            for (int i : std::as_const(autoCols)) {
                // A highest number of 41 gives 42; on an empty table COALESCE turns the null into
                // 0, giving 1.
                QSqlQuery q
                    = d.execPositional(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2")
                                           .arg(m_columns.at(i).name, m_storedName),
                        {});
                values[i] = q.next() ? q.value(0).toInt() : 1;
            }
        }
        QStringList cols, marks;
        QVariantList bind;
        for (int i = 0; i < m_columns.size(); ++i) {
            // Null fields are left out rather than written as NULL, so that column defaults and
            // the engine's own counters can fill them.
            if (values.value(i).isNull())
                continue;
            cols << m_columns.at(i).name;
            marks << QStringLiteral("?");
            bind << values.value(i);
        }
        // With every field null there is no column to list, and an empty list is not valid SQL.
        QString sql = cols.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_storedName)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(m_storedName, cols.join(QStringLiteral(", ")),
                      marks.join(QStringLiteral(", ")));
        // The stored row comes back with the insert (SQLite from 3.35 on), else it is
        // read again by its row id.
        const bool returning = !lite || sqliteReturning(d);
        if (returning)
            sql += QStringLiteral(" RETURNING ") + columnNames().join(QStringLiteral(", "));
        // The stored row, its columns in the table's order, when the statement gives it.
        auto takeStored = [&](QSqlQuery &read) {
            // When no row comes back, the values stay as they were posted.
            if (!read.next())
                return;
            QVariantList stored;
            for (int i = 0; i < m_columns.size(); ++i)
                stored << read.value(i);
            values = toRow(stored);
        };
        Database::Statement st = d.execPositionalCached(sql, bind);
        QSqlQuery &q = st.query();
        if (returning) {
            takeStored(q);
            // Done with before the write lock's commit below.
            if (lite)
                q.finish();
        } else {
            // The row id is taken before the statement is finished and before another one runs on
            // the connection.
            const QVariant rowid = q.lastInsertId();
            q.finish();
            Database::Statement rs = d.execPositionalCached(
                QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                    .arg(columnNames().join(QStringLiteral(", ")), m_storedName),
                {rowid});
            takeStored(rs.query());
        }
        if (ownTransaction)
            d.execPositional(QStringLiteral("COMMIT"), {});
    } catch (const DbError &e) {
        // Only a transaction begun here is rolled back; one opened by the caller is left for the
        // caller to end.
        if (ownTransaction)
            d.execPositional(QStringLiteral("ROLLBACK"), {});
        rethrowWrite(e, QStringLiteral("post"));
    }
}

void Table::writeUpdate(const Row &oldValues, Row &values)
{
    Database &d = db(QStringLiteral("post"));
    QStringList sets;
    QVariantList bind;
    for (int i = 0; i < m_columns.size(); ++i) {
        const QVariant &a = oldValues.value(i);
        const QVariant &b = values.value(i);
        // Null and a value always differ, so clearing a field or turning null into 0 is written;
        // the values are compared only when neither is null. Unchanged fields stay out of the
        // UPDATE.
        if (a.isNull() == b.isNull() && (a.isNull() || compareValues(a, b) == 0))
            continue;
        sets << m_columns.at(i).name + QStringLiteral(" = ?");
        bind << b;
    }
    // An edit whose record lock did not survive a lost connection writes nothing.
    d.locks().checkHeld(m_storedName, keyValues(oldValues));
    // Placed after the lock check, so an edit that changed nothing still fails if its lock was
    // lost.
    if (sets.isEmpty())
        return;
    // The old values find the row, as the edit may have changed the key itself: a code going from
    // 7 to 9 gives SET code = ? WHERE code = ?, bound 9 then 7.
    const QString where = whereKey(oldValues, &bind);
    try {
        Database::Statement st
            = d.execPositionalCached(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                         .arg(m_storedName, sets.join(QStringLiteral(", ")), where),
                bind);
        // The WHERE holds only the key, so no affected row means the record is no longer there
        // under that key.
        if (st->numRowsAffected() == 0)
            fail(QStringLiteral("post"),
                QStringLiteral("il record è stato cancellato da un altro utente (tabella %1)")
                    .arg(m_tableName));
    } catch (const KeyViolationError &) {
        throw;
    } catch (const DbError &e) {
        // Only a key violation is reworded with the table's name; other errors go on unchanged,
        // with their type.
        if (isKeyViolation(e))
            rethrowWrite(e, QStringLiteral("post"));
        throw;
    }
}

void Table::writeDelete(const Row &values)
{
    Database &d = db(QStringLiteral("deleteRecord"));
    QVariantList fresh;
    // The lock comes first, so a row locked elsewhere is not deleted under its holder. Only the
    // key fields are read back, as the rest of the row is not needed.
    const bool exists
        = d.locks().acquire(m_storedName, keyFields(), keyValues(values), keyFields(), &fresh);
    // A row already gone counts as deleted, not as an error.
    if (!exists)
        return;
    try {
        QVariantList bind;
        const QString where = whereKey(values, &bind);
        d.execPositionalCached(
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_storedName, where), bind);
    } catch (...) {
        // The lock is given back on failure too, or the row would stay locked after the exception.
        d.locks().release(m_storedName, keyValues(values));
        throw;
    }
    d.locks().release(m_storedName, keyValues(values));
}

void Table::lockRow(Row &values)
{
    Database &d = db(QStringLiteral("edit"));
    QVariantList fresh;
    // All columns are asked for in table order, as toRow expects. The edit thus starts from the
    // row as stored now, and writeUpdate does not mistake another user's earlier change for one of
    // this edit.
    if (!d.locks().acquire(m_storedName, keyFields(), keyValues(values), columnNames(), &fresh))
        fail(QStringLiteral("edit"),
            QStringLiteral("il record è stato cancellato da un altro utente (tabella %1)")
                .arg(m_tableName));
    values = toRow(fresh);
}

void Table::unlockRow(const Row &values)
{
    // Tested directly rather than through db(), which would throw: with the connection gone,
    // unlocking simply does nothing.
    if (m_db && m_db->isOpen())
        m_db->locks().release(m_storedName, keyValues(values));
}

QStringList Table::indexFields(const QString &indexName) const
{
    Database &d = db(QStringLiteral("setIndexName"));
    for (const IndexInfo &ix : d.indexes(m_tableName)) {
        if (ix.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return ix.fields;
    }
    // Tried after the named indexes, so an index really called PRIMARY wins over the key.
    if (indexName.compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) == 0)
        return d.primaryKey(m_tableName);
    fail(QStringLiteral("setIndexName"),
        QStringLiteral("indice \"%1\" non trovato sulla tabella %2").arg(indexName, m_tableName));
}

void Table::flush()
{
    // Before the first open there is no stored name yet, so the name given by the caller is used.
    if (m_db)
        m_db->flushTable(m_storedName.isEmpty() ? m_tableName : m_storedName);
}

void Table::deleteAllRecords()
{
    checkActive(QStringLiteral("deleteAllRecords"));
    // On SQLite each row's lock, delete and release would be a write of its own:
    // one transaction takes them all. Rows deleted before a row held elsewhere stay
    // deleted, as they would row by row.
    std::optional<Transaction> tx;
    Database &d = db(QStringLiteral("deleteAllRecords"));
    // The transaction is opened only when none is running and no record lock is held on the
    // connection.
    if (d.driver() == DriverKind::Sqlite && !d.inAnyTransaction() && d.locks().count() == 0)
        tx.emplace(d);
    disableControls();
    try {
        first();
        // Ends when no row is left in the dataset; a row that cannot be deleted leaves the loop
        // through its exception, so it is not tried forever.
        while (!isEmpty())
            deleteRecord();
    } catch (...) {
        enableControls();
        // Committed even after a failure, to keep the rows already deleted. A failing commit is
        // only logged, so that the first exception is the one the caller receives.
        if (tx) {
            try {
                tx->commit();
            } catch (const std::exception &e) {
                qWarning("Table: cancellazione di %s non confermata: %s", qPrintable(m_tableName),
                    e.what());
            }
        }
        throw;
    }
    enableControls();
    // Here a failing commit does reach the caller, since no earlier error would be hidden by it.
    if (tx)
        tx->commit();
}
