/*
 * Compares table definitions with the structure stored in a database and returns the mismatches as
 * records holding expected and actual text. check() walks the tables of one alias and joins the
 * lists that checkTable() returns. The dialect supplies both sides, the stored table and the names
 * and types its definition calls for, so the two follow the same driver rules. Names are compared
 * without regard to case, and an empty list means no difference was found.
 */
#include "SchemaChecker.h"

namespace {

// Order is kept, so the comparisons built on this ignore case but not position: (ID, SETT) equals
// (id, sett) but not (SETT, ID).
QStringList lowered(const QStringList &names)
{
    QStringList result;
    for (const QString &n : names)
        result << n.toLower();
    return result;
}

} // namespace

QString SchemaDifference::text() const
{
    switch (kind) {
    case MissingTable:
        return QStringLiteral("%1: tabella mancante").arg(table);
    case MissingColumn:
        return QStringLiteral("%1.%2: campo mancante (%3)").arg(table, item, expected);
    case WrongColumnType:
        return QStringLiteral("%1.%2: tipo %3 invece di %4").arg(table, item, actual, expected);
    case WrongPrimaryKey:
        return QStringLiteral("%1: chiave primaria (%2) invece di (%3)")
            .arg(table, actual, expected);
    case MissingIndex:
        return QStringLiteral("%1: indice %2 mancante (%3)").arg(table, item, expected);
    case WrongIndex:
        return QStringLiteral("%1: indice %2 su (%3) invece di (%4)")
            .arg(table, item, actual, expected);
    }
    return QString();
}

SchemaChecker::SchemaChecker(QSqlDatabase db, DriverKind driver, const QString &schema)
    : m_db(db)
    , m_dialect(driver, schema)
{
}

QList<SchemaDifference> SchemaChecker::check(const QString &alias, const Catalogue &catalogue) const
{
    QList<SchemaDifference> result;
    for (const TableDef *table : catalogue.tablesOf(alias))
        result += checkTable(*table);
    return result;
}

QList<SchemaDifference> SchemaChecker::checkTable(const TableDef &table) const
{
    QList<SchemaDifference> result;
    // Without a stored table there is nothing to compare, so a missing table gives one difference,
    // not one more for each column and index.
    const std::optional<StoredTable> info = m_dialect.describe(m_db, table.name);
    if (!info) {
        result.append(
            {SchemaDifference::MissingTable, table.name, QString(), QString(), QString()});
        return result;
    }
    for (const FieldDef &field : table.fields) {
        const QString expected = m_dialect.columnType(field);
        const StoredColumn *column = info->column(field.name);
        if (!column) {
            result.append(
                {SchemaDifference::MissingColumn, table.name, field.name, expected, QString()});
            continue;
        }
        // SQLite expects auto-increment only when the field is the whole primary key, PostgreSQL
        // for an AutoInc field in any position.
        const bool autoIncExpected = SchemaDialect::isSoleAutoIncKey(table, field)
            || (field.kind == FieldKind::AutoInc && m_dialect.driver() == DriverKind::Postgres);
        QString actual = column->type;
        QString wanted = expected;
        // The marker turns a lost auto-increment into a type mismatch: wanted "INTEGER AUTOINC"
        // against actual "INTEGER". The stored flag is read only when auto-increment is expected.
        if (autoIncExpected) {
            wanted += QStringLiteral(" AUTOINC");
            if (column->autoIncrement)
                actual += QStringLiteral(" AUTOINC");
        }
        // PostgreSQL keeps the kind in the column's comment (Money and Number share a type).
        if (m_dialect.driver() == DriverKind::Postgres) {
            wanted += QLatin1Char(' ') + fieldKindName(field.kind);
            actual += QLatin1Char(' ') + column->comment;
        }
        if (actual.compare(wanted, Qt::CaseInsensitive) != 0)
            result.append(
                {SchemaDifference::WrongColumnType, table.name, field.name, wanted, actual});
    }
    if (lowered(info->primaryKey) != lowered(table.primaryKey))
        result.append({SchemaDifference::WrongPrimaryKey, table.name, QString(),
            table.primaryKey.join(QLatin1Char(';')), info->primaryKey.join(QLatin1Char(';'))});
    for (const IndexDef &index : table.indexes) {
        const QString name = m_dialect.indexName(table, index);
        const StoredIndex *found = info->index(name);
        const QString expected = index.fields.join(QLatin1Char(';'));
        if (!found) {
            result.append({SchemaDifference::MissingIndex, table.name, name, expected, QString()});
            continue;
        }
        // Case-insensitivity has a meaning only for text, so the flag is expected in the database
        // only if at least one indexed field is Alpha or Memo. A caseInsensitive index on Long
        // fields alone must be stored without it.
        bool textField = false;
        for (const QString &f : index.fields) {
            const FieldDef *fd = table.field(f);
            textField = textField
                || (fd && (fd->kind == FieldKind::Alpha || fd->kind == FieldKind::Memo));
        }
        // The message shows only field lists, so a difference in uniqueness or case handling
        // prints the same fields on both sides.
        if (lowered(found->fields) != lowered(index.fields) || found->unique != index.unique
            || (index.caseInsensitive && textField) != found->caseInsensitive)
            result.append({SchemaDifference::WrongIndex, table.name, name, expected,
                found->fields.join(QLatin1Char(';'))});
    }
    return result;
}
