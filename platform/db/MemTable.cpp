/*
 * Supplies a dataset with fields and indexes declared in code and with no storage behind it. The
 * definitions outlive closing, but loadRows() hands over no rows, so each load starts empty. The
 * write hooks store nothing themselves: they number auto-increment fields and refuse duplicate
 * keys before a row is accepted.
 */
#include "MemTable.h"

#include "DbError.h"
#include "NamedLookup.h"
#include "ValueCompare.h"

MemTable::MemTable(QObject *parent)
    : Dataset(parent)
{
}

MemTable::~MemTable() = default;

void MemTable::addField(const QString &name, FieldKind kind, int size)
{
    if (active())
        fail(QStringLiteral("addField"), QStringLiteral("la tabella in memoria è aperta"));
    m_defs << FieldDef::of(name, kind, size);
}

void MemTable::addIndex(const QString &name, const QString &fields, bool unique, bool primary)
{
    // Field names are separated by semicolons, as in "ANNO;NUMERO". A primary index is made unique
    // whatever the flag says.
    m_indexes << Index {
        name, fields.split(QLatin1Char(';'), Qt::SkipEmptyParts), unique || primary, primary};
}

void MemTable::clearDefinitions()
{
    if (active())
        fail(QStringLiteral("clearDefinitions"), QStringLiteral("la tabella in memoria è aperta"));
    m_defs.clear();
    m_indexes.clear();
}

void MemTable::emptyTable()
{
    checkActive(QStringLiteral("emptyTable"));
    // A pending edit is dropped first, so that it doesn't outlive the rows it belongs to.
    if (isEditing())
        cancel();
    reloadRows();
    first();
}

bool MemTable::locate(const QString &fields, const QVariantList &values, LocateOptions options)
{
    checkActive(QStringLiteral("locate"));
    if (events().beforeScroll)
        events().beforeScroll(*this);
    return Dataset::locate(fields, values, options);
}

void MemTable::loadRows(QList<FieldDef> *fields, std::vector<Row> *rows)
{
    Q_UNUSED(rows);
    *fields = m_defs;
    // Numbering restarts with every load: the next blank auto-increment field gets 0 + 1 = 1.
    m_lastAutoInc.clear();
}

QStringList MemTable::indexFields(const QString &indexName) const
{
    if (const Index *ix = findByName(m_indexes, indexName))
        return ix->fields;
    fail(
        QStringLiteral("setIndexName"), QStringLiteral("indice \"%1\" non trovato").arg(indexName));
}

QStringList MemTable::defaultIndexFields() const
{
    for (const Index &ix : m_indexes) {
        if (ix.primary)
            return ix.fields;
    }
    return {};
}

// self holds the old values on an update and is null on an insert, where every row counts as
// another one.
void MemTable::checkUnique(const Row &values, const Row *self) const
{
    for (const Index &ix : m_indexes) {
        if (!ix.unique)
            continue;
        const QVector<int> cols
            = resolveFields(ix.fields.join(QLatin1Char(';')), QStringLiteral("post"));
        bool skippedSelf = false;
        for (const Row &row : rows()) {
            bool same = true;
            for (int c : cols)
                same = same && compareValues(row.value(c), values.value(c)) == 0;
            if (!same)
                continue;
            // The row being updated is found by its values. Only one such match is forgiven, so a
            // second identical row still breaks the key.
            if (self && !skippedSelf && row == *self) {
                skippedSelf = true;
                continue;
            }
            throw KeyViolationError(
                QStringLiteral("%1.post: violazione di chiave sull'indice %2: esiste già un record "
                               "con questo codice")
                    .arg(className(), ix.name));
        }
    }
}

void MemTable::writeInsert(Row &values)
{
    for (int i = 0; i < dataFieldCount(); ++i) {
        if (fieldDef(i).kind != FieldKind::AutoInc)
            continue;
        if (values.value(i).isNull())
            values[i] = m_lastAutoInc.value(i) + 1;
        // A number given by hand raises the counter but never lowers it: after 10 the next blank
        // gets 11, and a later 3 leaves the counter at 10.
        m_lastAutoInc[i] = std::max(m_lastAutoInc.value(i), values.value(i).toInt());
    }
    // Checked after numbering, so that an index on an auto-increment field sees the final value.
    checkUnique(values, nullptr);
}

void MemTable::writeUpdate(const Row &oldValues, Row &values)
{
    checkUnique(values, &oldValues);
}

void MemTable::writeDelete(const Row &values)
{
    Q_UNUSED(values);
}
