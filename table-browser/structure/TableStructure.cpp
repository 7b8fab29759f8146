/*
 * Turns the engine's catalogue entry for a table into the structure that the browser shows.
 * readTableStructure resolves the name, converts the columns in order and then lists the indexes,
 * key first. Each column default passes through applyDefault, which uses fieldValueText so that a
 * default reads like a stored value.
 */
#include "TableStructure.h"

#include "Database.h"
#include "DbError.h"
#include "FieldKind.h"
#include "FieldTypeNames.h"
#include "NamedLookup.h"
#include "SqlDialect.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QVariant>

namespace quorlo {

namespace {

// The default as a new record shows it: a literal becomes the field's value; an
// expression (the current date, a function) is shown as written.
void applyDefault(StructureField &f, QString expr)
{
    expr = expr.trimmed();
    // Returning here keeps isNull true and the text empty: a default of NULL counts as none.
    if (expr.isEmpty() || expr.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return;
    static const QRegularExpression cast(QStringLiteral("::[A-Za-z_ ]+(\\(\\d+(,\\d+)?\\))?$"));
    // PostgreSQL can nest casts and parentheses, so each pass takes off a trailing cast and one
    // outer pair until nothing changes: ('0'::numeric)::numeric(10,2) becomes '0'::numeric, then
    // '0'.
    for (;;) {
        QString stripped = expr;
        stripped.remove(cast);
        if (stripped.startsWith(QLatin1Char('(')) && stripped.endsWith(QLatin1Char(')')))
            stripped = stripped.mid(1, stripped.size() - 2).trimmed();
        if (stripped == expr)
            break;
        expr = stripped;
    }
    // An expression counts as a default too, so this is set before literals are told apart.
    f.isNull = false;
    QVariant literal;
    // The size check keeps a lone quote from serving as both ends. Doubled quotes become one, so
    // 'it''s' gives it's.
    if (expr.size() >= 2 && expr.startsWith(QLatin1Char('\'')) && expr.endsWith(QLatin1Char('\'')))
        literal = expr.mid(1, expr.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    else if (QRegularExpression(QStringLiteral("^[-+]?\\d+(\\.\\d+)?$")).match(expr).hasMatch()
        || expr.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || expr.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        literal = expr;
    // Still null when no literal form matched, as with CURRENT_TIMESTAMP.
    if (literal.isNull()) {
        f.defaultText = expr;
        return;
    }
    QVariant value = SqlDialect::fromDb(literal, f.kind);
    if (f.kind == FieldKind::Logical && literal.toString() == QLatin1String("0"))
        value = false;
    const QString text = fieldValueText(value, f.kind);
    // An empty text is a real value for Alpha and Memo. For other kinds it means the literal gave
    // no value, so the expression is shown instead.
    f.defaultText
        = text.isEmpty() && f.kind != FieldKind::Alpha && f.kind != FieldKind::Memo ? expr : text;
}

} // namespace

int StructureField::typeCode() const
{
    return fieldTypeCode(kind);
}

int StructureField::dataSize() const
{
    return fieldDataSize(kind, size);
}

QString StructureIndex::displayName() const
{
    return name.isEmpty() ? QStringLiteral("<indice primario>") : name;
}

const StructureField *TableStructure::field(const QString &name) const
{
    return findByName(fields, name);
}

const StructureIndex *TableStructure::index(const QString &name) const
{
    return findByName(indexes, name);
}

// False for every field when currentIndex names no index of the table.
bool TableStructure::isIndexField(const QString &name) const
{
    const StructureIndex *ix = index(currentIndex);
    return ix && ix->fields.contains(name, Qt::CaseInsensitive);
}

TableStructure readTableStructure(Database &db, const QString &table, const QString &currentIndex)
{
    TableStructure s;
    s.table = db.tableName(table);
    if (s.table.isEmpty())
        throw DbError(
            QStringLiteral("TableStructure.readTableStructure: tabella \"%1\" non trovata")
                .arg(table));
    s.currentIndex = currentIndex;
    const StoredTable stored = db.structure(s.table);
    int number = 0;
    for (const StoredColumn &c : stored.columns) {
        StructureField f;
        f.number = ++number;
        f.name = c.name;
        f.kind = c.kind;
        f.size = c.kind == FieldKind::Alpha ? c.size : 0;
        // A key field always needs a value; PostgreSQL says so itself, SQLite does not.
        f.required = c.notNull || stored.primaryKey.contains(c.name, Qt::CaseInsensitive);
        // An autoincrement column may carry a sequence call as its default; skipping it leaves the
        // field null in a new record.
        if (c.kind != FieldKind::AutoInc)
            applyDefault(f, c.defaultExpr);
        s.fields << f;
    }
    // The name stays empty, which is how an empty currentIndex finds the key. A table without a
    // key gets no such entry.
    if (!stored.primaryKey.isEmpty()) {
        StructureIndex primary;
        primary.fields = stored.primaryKey;
        primary.options = IndicePrimario | IndiceUnico;
        s.indexes << primary;
    }
    for (const StoredIndex &i : stored.indexes) {
        if (i.primary)
            continue; // the key, listed as the primary index
        StructureIndex ix;
        ix.name = i.name;
        ix.fields = i.fields;
        // The options are independent bits: a unique descending index carries both.
        if (i.unique)
            ix.options |= IndiceUnico;
        if (i.expression)
            ix.options |= IndiceEspressione;
        if (i.descending)
            ix.options |= IndiceDiscendente;
        if (i.caseInsensitive)
            ix.options |= IndiceMaiuscMinusc;
        s.indexes << ix;
    }
    return s;
}

// Null gives an empty text before any conversion, so a null Logical does not read as False.
// Calendar kinds are settled before the switch.
QString fieldValueText(const QVariant &value, FieldKind kind)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (const std::optional<QString> calendar = fieldCalendarText(value, kind))
        return *calendar;
    switch (kind) {
    case FieldKind::Number:
    case FieldKind::Money: {
        // Fifteen significant digits hide the binary tail of a double, and 'g' drops trailing
        // zeros: 12.50 shows as 12,5.
        QString t = QString::number(value.toDouble(), 'g', 15);
        return t.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case FieldKind::Logical:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

} // namespace quorlo
