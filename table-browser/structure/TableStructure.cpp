#include "TableStructure.h"

#include "Database.h"
#include "DbError.h"
#include "FieldTypeNames.h"
#include "SqlDialect.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace quorlo {

namespace {

struct ColumnExtra {
    bool notNull = false;
    QString defaultExpr; // as the engine keeps it; empty: none
};

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

// PRAGMA takes no bound values: the names come from the engine's own catalogue, quoted.
QHash<QString, ColumnExtra> sqliteColumns(Database &db, const QString &table)
{
    QHash<QString, ColumnExtra> out;
    QSqlQuery q
        = db.execPositional(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table)), {});
    while (q.next()) {
        ColumnExtra c;
        c.notNull = q.value(QStringLiteral("notnull")).toInt() != 0;
        const QVariant dflt = q.value(QStringLiteral("dflt_value"));
        c.defaultExpr = dflt.isNull() ? QString() : dflt.toString();
        out.insert(q.value(QStringLiteral("name")).toString().toLower(), c);
    }
    return out;
}

QList<StructureIndex> sqliteIndexes(Database &db, const QString &table)
{
    QList<StructureIndex> out;
    QSqlQuery q
        = db.execPositional(QStringLiteral("PRAGMA index_list(%1)").arg(quotedName(table)), {});
    while (q.next()) {
        if (q.value(QStringLiteral("origin")).toString() == QLatin1String("pk"))
            continue; // the key, listed as the primary index
        StructureIndex ix;
        ix.name = q.value(QStringLiteral("name")).toString();
        if (q.value(QStringLiteral("unique")).toInt() != 0)
            ix.options |= IndiceUnico;
        out << ix;
    }
    q.finish();
    for (StructureIndex &ix : out) {
        QSqlQuery x = db.execPositional(
            QStringLiteral("PRAGMA index_xinfo(%1)").arg(quotedName(ix.name)), {});
        while (x.next()) {
            if (x.value(QStringLiteral("key")).toInt() == 0)
                continue; // the row id kept beside the key columns
            if (x.value(QStringLiteral("cid")).toInt() == -2) {
                ix.options |= IndiceEspressione;
                ix.fields << QStringLiteral("<espressione>");
            } else {
                ix.fields << x.value(QStringLiteral("name")).toString();
            }
            if (x.value(QStringLiteral("desc")).toInt() != 0)
                ix.options |= IndiceDiscendente;
            if (x.value(QStringLiteral("coll"))
                    .toString()
                    .compare(QLatin1String("NOCASE"), Qt::CaseInsensitive)
                == 0)
                ix.options |= IndiceMaiuscMinusc;
        }
    }
    return out;
}

QHash<QString, ColumnExtra> postgresColumns(Database &db, const QString &table)
{
    QHash<QString, ColumnExtra> out;
    QSqlQuery q = db.execPositional(
        QStringLiteral("SELECT a.attname, a.attnotnull, a.attidentity, "
                       "coalesce(pg_get_expr(d.adbin, d.adrelid), '') AS predefinito "
                       "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                       "JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                       "WHERE n.nspname = ? AND c.relname = ? AND a.attnum > 0 "
                       "AND NOT a.attisdropped"),
        {db.schema(), table});
    while (q.next()) {
        ColumnExtra c;
        c.notNull = q.value(QStringLiteral("attnotnull")).toBool();
        const QString identity = q.value(QStringLiteral("attidentity")).toString();
        const QString expr = q.value(QStringLiteral("predefinito")).toString();
        // An identity or sequence numbers the row when it is posted: no default in a new record.
        const bool counted = (!identity.isEmpty() && identity != QLatin1String("\0", 1))
            || expr.startsWith(QLatin1String("nextval("));
        c.defaultExpr = counted ? QString() : expr;
        out.insert(q.value(QStringLiteral("attname")).toString().toLower(), c);
    }
    return out;
}

QList<StructureIndex> postgresIndexes(Database &db, const QString &table)
{
    QList<StructureIndex> out;
    QSqlQuery q = db.execPositional(
        QStringLiteral("SELECT ic.relname, i.indisunique, i.indkey[k - 1] AS colonna, "
                       "i.indoption[k - 1] AS opzioni, pg_get_indexdef(i.indexrelid, k, true) AS "
                       "definizione "
                       "FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid "
                       "JOIN pg_class tc ON tc.oid = i.indrelid "
                       "JOIN pg_namespace n ON n.oid = tc.relnamespace "
                       "CROSS JOIN LATERAL generate_series(1, i.indnkeyatts) AS k "
                       "WHERE n.nspname = ? AND tc.relname = ? AND NOT i.indisprimary "
                       "ORDER BY ic.relname, k"),
        {db.schema(), table});
    static const QRegularExpression lowered(QStringLiteral("^lower\\(\\(?\"?([^\":)]+)"));
    while (q.next()) {
        const QString name = q.value(QStringLiteral("relname")).toString();
        if (out.isEmpty() || out.last().name != name) {
            StructureIndex ix;
            ix.name = name;
            if (q.value(QStringLiteral("indisunique")).toBool())
                ix.options |= IndiceUnico;
            out << ix;
        }
        StructureIndex &ix = out.last();
        QString column = q.value(QStringLiteral("definizione")).toString();
        if (q.value(QStringLiteral("colonna")).toInt() == 0) {
            // Our case-insensitive indexes are on lower(field); any other expression stays one.
            const auto m = lowered.match(column);
            if (m.hasMatch()) {
                ix.options |= IndiceMaiuscMinusc;
                column = m.captured(1);
            } else {
                ix.options |= IndiceEspressione;
            }
        }
        column.remove(QLatin1Char('"'));
        ix.fields << column;
        if (q.value(QStringLiteral("opzioni")).toInt() & 1)
            ix.options |= IndiceDiscendente;
    }
    return out;
}

// The default as a new record shows it: a literal becomes the field's value; an
// expression (the current date, a function) is shown as written.
void applyDefault(StructureField &f, QString expr)
{
    expr = expr.trimmed();
    if (expr.isEmpty() || expr.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return;
    static const QRegularExpression cast(QStringLiteral("::[A-Za-z_ ]+(\\(\\d+(,\\d+)?\\))?$"));
    for (;;) {
        QString stripped = expr;
        stripped.remove(cast);
        if (stripped.startsWith(QLatin1Char('(')) && stripped.endsWith(QLatin1Char(')')))
            stripped = stripped.mid(1, stripped.size() - 2).trimmed();
        if (stripped == expr)
            break;
        expr = stripped;
    }
    f.isNull = false;
    QVariant literal;
    if (expr.size() >= 2 && expr.startsWith(QLatin1Char('\'')) && expr.endsWith(QLatin1Char('\'')))
        literal = expr.mid(1, expr.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    else if (QRegularExpression(QStringLiteral("^[-+]?\\d+(\\.\\d+)?$")).match(expr).hasMatch()
        || expr.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || expr.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        literal = expr;
    if (literal.isNull()) {
        f.defaultText = expr;
        return;
    }
    QVariant value = SqlDialect::fromDb(literal, f.kind);
    if (f.kind == FieldKind::Logical && literal.toString() == QLatin1String("0"))
        value = false;
    const QString text = fieldValueText(value, f.kind);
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
    for (const StructureField &f : fields) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

const StructureIndex *TableStructure::index(const QString &name) const
{
    for (const StructureIndex &ix : indexes) {
        if (ix.name.compare(name, Qt::CaseInsensitive) == 0)
            return &ix;
    }
    return nullptr;
}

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
    const bool lite = db.driver() == DriverKind::Sqlite;
    const QHash<QString, ColumnExtra> extra
        = lite ? sqliteColumns(db, s.table) : postgresColumns(db, s.table);
    const QStringList key = db.primaryKey(s.table);
    int number = 0;
    for (const ColumnInfo &c : db.columns(s.table)) {
        StructureField f;
        f.number = ++number;
        f.name = c.name;
        f.kind = c.kind;
        f.size = c.kind == FieldKind::Alpha ? c.size : 0;
        const ColumnExtra e = extra.value(c.name.toLower());
        // A key field always needs a value; PostgreSQL says so itself, SQLite does not.
        f.required = e.notNull || key.contains(c.name, Qt::CaseInsensitive);
        if (c.kind != FieldKind::AutoInc)
            applyDefault(f, e.defaultExpr);
        s.fields << f;
    }
    if (!key.isEmpty()) {
        StructureIndex primary;
        primary.fields = key;
        primary.options = IndicePrimario | IndiceUnico;
        s.indexes << primary;
    }
    s.indexes << (lite ? sqliteIndexes(db, s.table) : postgresIndexes(db, s.table));
    return s;
}

QString fieldValueText(const QVariant &value, FieldKind kind)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (kind) {
    case FieldKind::Number:
    case FieldKind::Money: {
        QString t = QString::number(value.toDouble(), 'g', 15);
        return t.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case FieldKind::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldKind::Time:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldKind::Timestamp:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case FieldKind::Logical:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

} // namespace quorlo
