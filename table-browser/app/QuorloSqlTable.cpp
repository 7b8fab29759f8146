/*
 * Writes the rows posted in an editable result, either at once or held back until they are
 * applied. With cached edits the write methods only append to m_pending; ApplyUpdates sets
 * m_applying and sends each kept edit through the same methods, which then reach the database.
 * Inserts and updates pass through withinCondition, and updates in the two comparing modes build
 * their own UPDATE in writeUpdateWhere. Unloading the rows drops the pending edits, so they have
 * to be applied before the table closes.
 */
#include "QuorloSqlTable.h"

#include "DbError.h"
#include "SqlDialect.h"
#include "Transaction.h"
#include "ValueCompare.h"

namespace quorlo {

namespace {

// Null equals only null, so a null and an empty text count as different; compareValues is reached
// only when both sides hold a value.
bool sameValue(const QVariant &a, const QVariant &b)
{
    return a.isNull() == b.isNull() && (a.isNull() || compareValues(a, b) == 0);
}

} // namespace

QuorloSqlTable::QuorloSqlTable(Database *db, QObject *parent)
    : Table(db, QString(), parent)
{
}

void QuorloSqlTable::setCondizione(const QString &condition)
{
    // Kept here as well as in the base table, because withinCondition puts the same text into its
    // test query.
    m_condition = condition;
    setLoadCondition(condition, {});
}

void QuorloSqlTable::writeInsert(Row &values)
{
    // While ApplyUpdates runs, m_applying lets the call through to the database; without it the
    // edit would be appended to m_pending again.
    if (m_cached && !m_applying) {
        m_pending.push_back({Kind::Insert, {}, values});
        return;
    }
    withinCondition(values, [this](Row &v) { Table::writeInsert(v); });
}

void QuorloSqlTable::writeUpdate(const Row &oldValues, Row &values)
{
    if (m_cached && !m_applying) {
        m_pending.push_back({Kind::Update, oldValues, values});
        return;
    }
    withinCondition(values, [this, &oldValues](Row &v) {
        if (m_mode == UpdateMode::WhereKeyOnly)
            Table::writeUpdate(oldValues, v);
        else
            writeUpdateWhere(oldValues, v);
    });
}

void QuorloSqlTable::withinCondition(Row &values, const std::function<void(Row &)> &write)
{
    Database *d = database();
    if (!m_constrained || m_condition.isEmpty() || !d || !d->isOpen()) {
        write(values);
        return;
    }
    // The row as it would be written, as a row of the table itself (the empty read of
    // the table gives its values the columns' types), must meet the condition; it is
    // asked before anything is written, as the rows held in edit allow no transaction.
    QStringList names;
    QStringList marks;
    QVariantList bind;
    for (int i = 0; i < dataFieldCount(); ++i) {
        const QString name = fieldDef(i).name;
        if (!SqlDialect::isIdentifier(name))
            fail(QStringLiteral("post"),
                QStringLiteral("nome di campo \"%1\" non valido").arg(name));
        names << name;
        marks << QStringLiteral("?");
        bind << values.value(i);
    }
    if (!SqlDialect::isIdentifier(tableName()))
        fail(QStringLiteral("post"),
            QStringLiteral("nome di tabella \"%1\" non valido").arg(tableName()));
    int found = 0;
    {
        // For table T with fields A and B and the condition A > 5 this asks SELECT COUNT(*) AS
        // QUANTI FROM (SELECT A, B FROM T WHERE 1 = 0 UNION ALL SELECT ?, ?) T WHERE (A > 5),
        // which gives 1 or 0. The inner query bears the table's name so that a condition written
        // as T.A > 5 still resolves. All texts go in with a single arg call, so a "%1" inside the
        // condition is left alone.
        Database::Statement st = d->execPositionalCached(
            QStringLiteral("SELECT COUNT(*) AS QUANTI FROM (SELECT %1 FROM %2 WHERE 1 = 0 "
                           "UNION ALL SELECT %3) %2 WHERE (%4)")
                .arg(names.join(QStringLiteral(", ")), tableName(),
                    marks.join(QStringLiteral(", ")), m_condition),
            bind);
        if (st->next())
            found = st->value(QStringLiteral("QUANTI")).toInt();
    }
    if (found == 0)
        fail(QStringLiteral("post"),
            QStringLiteral("il record non soddisfa la condizione della query (%1)")
                .arg(m_condition));
    write(values);
}

void QuorloSqlTable::writeDelete(const Row &values)
{
    if (m_cached && !m_applying) {
        m_pending.push_back({Kind::Delete, {}, values});
        return;
    }
    Table::writeDelete(values);
}

void QuorloSqlTable::lockRow(Row &values)
{
    // A row edited in memory keeps its kept values: reading it again would lose them.
    if (m_cached)
        return;
    Table::lockRow(values);
}

void QuorloSqlTable::unlockRow(const Row &values)
{
    if (m_cached)
        return;
    Table::unlockRow(values);
}

void QuorloSqlTable::unloadRows()
{
    m_pending.clear();
    Table::unloadRows();
}

// With key K, a row read as K=1, A=2, B=null and A posted as 3, WhereChanged gives SET A = ? WHERE
// K = ? AND A = ?, and WhereAll adds AND B IS NULL.
void QuorloSqlTable::writeUpdateWhere(const Row &oldValues, const Row &values)
{
    Database *d = database();
    if (!d || !d->isOpen())
        fail(QStringLiteral("post"), QStringLiteral("nessun database aperto"));
    const QStringList key = primaryKeyFields();
    QStringList sets;
    QStringList where;
    QVariantList setValues;
    QVariantList whereValues;
    // A null needs IS NULL, since "= NULL" is true for no row; it adds no mark and therefore no
    // bound value.
    const auto compare = [&](const QString &name, const QVariant &old) {
        if (old.isNull()) {
            where << name + QStringLiteral(" IS NULL");
        } else {
            where << name + QStringLiteral(" = ?");
            whereValues << old;
        }
    };
    for (int i = 0; i < dataFieldCount(); ++i) {
        const QString name = fieldDef(i).name;
        if (!SqlDialect::isIdentifier(name))
            fail(QStringLiteral("post"),
                QStringLiteral("nome di campo \"%1\" non valido").arg(name));
        const bool changed = !sameValue(oldValues.value(i), values.value(i));
        if (changed) {
            sets << name + QStringLiteral(" = ?");
            setValues << values.value(i);
        }
        // Where all: every field as read. Where changed: the key (every field without one)
        // and the fields this post changes.
        const bool isKey = key.isEmpty() || key.contains(name, Qt::CaseInsensitive);
        if (m_mode == UpdateMode::WhereAll || changed || isKey)
            compare(name, oldValues.value(i));
    }
    if (sets.isEmpty())
        return;
    if (!SqlDialect::isIdentifier(tableName()))
        fail(QStringLiteral("post"),
            QStringLiteral("nome di tabella \"%1\" non valido").arg(tableName()));
    // The values are bound by position: those of SET come first, as their marks do in the text.
    Database::Statement st = d->execPositionalCached(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(tableName(), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
        setValues + whereValues);
    // The WHERE holds the values as they were read, so no row found means that the record is no
    // longer as this program saw it.
    if (st->numRowsAffected() == 0)
        fail(QStringLiteral("post"),
            QStringLiteral("il record è stato modificato o cancellato da un altro utente "
                           "(tabella %1)")
                .arg(tableName()));
}

void QuorloSqlTable::write(const Pending &p)
{
    // A copy, because the write methods may change the row they get; the kept edit stays as it was
    // posted if the whole run has to be repeated.
    Row values = p.values;
    switch (p.kind) {
    case Kind::Insert:
        writeInsert(values);
        break;
    case Kind::Update:
        writeUpdate(p.oldValues, values);
        break;
    case Kind::Delete:
        writeDelete(values);
        break;
    }
}

void QuorloSqlTable::ApplyUpdates()
{
    if (m_pending.empty())
        return;
    Database *d = database();
    if (!d || !d->isOpen())
        fail(QStringLiteral("ApplyUpdates"), QStringLiteral("nessun database aperto"));
    m_applying = true;
    try {
        // Leaving the block by an exception skips the commit; m_pending is cleared only after it,
        // which is why a failed run can be tried again.
        Transaction tx(*d, Transaction::joinCaller);
        for (const Pending &p : m_pending)
            write(p);
        tx.commit();
    } catch (...) {
        m_applying = false;
        throw;
    }
    m_applying = false;
    m_pending.clear();
    refresh();
}

void QuorloSqlTable::CancelUpdates()
{
    m_pending.clear();
    if (active())
        refresh();
}

} // namespace quorlo
