/*
 * Exports a table either as a text file of comma-separated values or as a copy in another
 * database. EsportaCopia() chooses the path: text goes to writeAsciiTable() in the target
 * database's folder, while the other formats go through runBatchMove() in Copy mode. The copy's
 * indexes are built afterwards from the source's structure, because they need the new table to
 * exist. The format also decides whether the copy gets a primary key and which index options
 * survive.
 */
#include "TableExport.h"

#include "CodePage.h"
#include "Database.h"
#include "DbError.h"
#include "FieldKind.h"
#include "FieldTypeNames.h"
#include "SqlDialect.h"
#include "TableStructure.h"
#include "Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QSqlQuery>
#include <stdexcept>

namespace quorlo {

namespace {

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

// The name of an index of the copy: the source table's name in it becomes the
// new table's (index names are shared by the whole database); an unnamed index
// is the new table's name and "0".
QString copyIndexName(const QString &indexName, const QString &sourceTable, const QString &newTable)
{
    // Copying ORDERS to ORD2 turns ORDERS_CITY into ORD2_CITY. ORDERSX lacks the underscore after
    // the table name, so it is not taken for a prefixed name and becomes ORD2_ORDERSX.
    QString name;
    if (indexName.isEmpty())
        name = newTable + QLatin1Char('0');
    else if (indexName.startsWith(sourceTable + QLatin1Char('_'), Qt::CaseInsensitive))
        name = newTable + indexName.mid(sourceTable.size());
    else
        name = newTable + QLatin1Char('_') + indexName;
    return name.left(63);
}

void createIndex(Database &db, const QString &table, const QString &name, const StructureIndex &ix,
    const TableStructure &fields)
{
    QStringList cols;
    for (const QString &f : ix.fields) {
        const StructureField *field = fields.field(f);
        if (!field)
            return; // an expression index has no field to rebuild it on
        // The field name is lowered before quoting because PostgreSQL matches quoted names by
        // exact case.
        QString col = quoted(db.driver() == DriverKind::Postgres ? f.toLower() : f);
        const bool text = field->kind == FieldKind::Alpha || field->kind == FieldKind::Memo;
        // Ignoring case only makes sense for text, so the option is passed over for other kinds.
        // SQLite does it with a collation, PostgreSQL by indexing the lowered value: a descending
        // NAME becomes lower("name") DESC.
        if ((ix.options & IndiceMaiuscMinusc) && text)
            col = db.driver() == DriverKind::Sqlite ? col + QStringLiteral(" COLLATE NOCASE")
                                                    : QStringLiteral("lower(%1)").arg(col);
        if (ix.options & IndiceDiscendente)
            col += QStringLiteral(" DESC");
        cols << col;
    }
    db.execPositional(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg((ix.options & IndiceUnico) ? QStringLiteral("UNIQUE ") : QString(),
                              quoted(db.driver() == DriverKind::Postgres ? name.toLower() : name),
                              quoted(db.tableName(table)), cols.join(QLatin1Char(','))),
        {});
}

QString asciiValue(const QVariant &value, FieldKind kind)
{
    // A null text is written as an empty pair of quotes and any other null as nothing between the
    // commas, so the number of values on a line stays the same.
    if (value.isNull())
        return kind == FieldKind::Alpha || kind == FieldKind::Memo ? QStringLiteral("\"\"")
                                                                   : QString();
    // Kinds with a calendar text are settled here and never reach the switch.
    if (const std::optional<QString> calendar = fieldCalendarText(value, kind))
        return *calendar;
    switch (kind) {
    case FieldKind::Alpha:
    case FieldKind::Memo:
        // Quotes inside the text are doubled, so a comma or quote in it does not end the value:
        // say "hi" becomes "say ""hi""".
        return QLatin1Char('"') + value.toString().replace(QLatin1Char('"'), QStringLiteral("\"\""))
            + QLatin1Char('"');
    case FieldKind::Number:
    case FieldKind::Money:
        return QString::number(value.toDouble(), 'g', 15);
    case FieldKind::Logical:
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    // Binary content is left out, but its empty place keeps the later columns in position.
    case FieldKind::Blob:
        return QString();
    default:
        return value.toString();
    }
}

} // namespace

QString EstensioneFormato(TableFormat format)
{
    switch (format) {
    case TableFormat::DBase:
        return QStringLiteral(".dbf");
    case TableFormat::Ascii:
        return QStringLiteral(".txt");
    // Leaves the switch for the return below. With no default label, a compiler can warn when a
    // format is added and not handled.
    case TableFormat::Paradox:
        break;
    }
    return QStringLiteral(".db");
}

QString databaseFolder(const Database &db)
{
    // Only an SQLite database lies in a folder, so a text export towards PostgreSQL ends here
    // before any file is opened.
    if (db.driver() != DriverKind::Sqlite)
        throw DbError(QStringLiteral("TableExport.databaseFolder: il database %1 è su PostgreSQL e "
                                     "non ha una cartella per le tabelle di testo")
                          .arg(db.alias()));
    return db.params().path;
}

int writeAsciiTable(
    Database &db, const QString &table, const QString &path, int recordCount, bool transliterate)
{
    const QString stored = db.tableName(table);
    if (stored.isEmpty())
        throw DbError(
            QStringLiteral("TableExport.writeAsciiTable: tabella \"%1\" non trovata").arg(table));
    const QList<ColumnInfo> cols = db.columns(stored);
    QStringList names;
    for (const ColumnInfo &c : cols)
        names << quoted(c.name);
    // Sorted by primary key where there is one, so that a recordCount limit picks the same first
    // records each time.
    QStringList order;
    for (const QString &k : db.primaryKey(stored))
        order << quoted(k);
    QString sql
        = QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1Char(',')), quoted(stored));
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(','));
    if (recordCount > 0)
        sql += QStringLiteral(" LIMIT %1").arg(recordCount);
    // QSaveFile writes to a temporary file and puts it in place only at commit(). If the query or
    // a conversion throws before that, an existing file at this path stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw OperationError(QStringLiteral("TableExport.writeAsciiTable: impossibile scrivere "
                                            "%1: %2")
                                 .arg(path, file.errorString()));
    QSqlQuery q = db.execPositional(sql, {});
    int written = 0;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < cols.size(); ++i)
            values << asciiValue(SqlDialect::fromDb(q.value(i), cols[i].kind), cols[i].kind);
        // Lines end in CR LF whatever the platform, and no line of field names comes first.
        const QString line = values.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        file.write(transliterate ? CodePage::toSingleByte(line) : line.toUtf8());
        ++written;
    }
    // The single check for the whole file: QSaveFile remembers a failed write, and commit() then
    // returns false and discards the temporary file.
    if (!file.commit())
        throw OperationError(QStringLiteral("TableExport.writeAsciiTable: impossibile scrivere "
                                            "%1: %2")
                                 .arg(path, file.errorString()));
    return written;
}

BatchMoveResult EsportaCopia(const BatchTable &local, Database &remoteDb, const QString &newName,
    TableFormat format, BatchMoveOptions options, Database *errorDb)
{
    if (!local.db)
        throw DbError(QStringLiteral("TableExport.EsportaCopia: tabella locale non aperta"));
    // Tested before the format is looked at, because the name becomes a file name in one case and
    // a table name in the other.
    if (!SqlDialect::isIdentifier(newName))
        throw DbError(QStringLiteral("TableExport.EsportaCopia: nome tabella non valido \"%1\"")
                          .arg(newName));
    if (format == TableFormat::Ascii) {
        const QString path
            = QDir(databaseFolder(remoteDb)).filePath(newName + EstensioneFormato(format));
        BatchMoveResult r;
        // Every record read is written or the call throws, so one number serves both counters.
        r.read = r.moved = writeAsciiTable(
            *local.db, local.table, path, options.recordCount, options.transliterate);
        return r;
    }
    // options is a copy, so these changes do not reach the caller. They override any mode, mapping
    // or copyKey that was passed in.
    options.mode = BatchMode::Copy;
    options.mapping.clear();
    options.copyKey = format == TableFormat::Paradox;
    const BatchMoveResult r
        = runBatchMove(local, BatchTable {&remoteDb, newName}, options, errorDb);

    // The indexes of the local table on the copy; a dBASE table has no primary
    // index and no case-insensitive one.
    const TableStructure s = readTableStructure(*local.db, local.table);
    {
        // The move has committed by now, so a failure while building indexes does not take the
        // copied records with it.
        Transaction tx(remoteDb);
        // Taken by value because the dBASE case clears option bits, which must not alter the
        // structure s that createIndex() also reads.
        for (StructureIndex ix : s.indexes) {
            if (format == TableFormat::Paradox && (ix.options & IndicePrimario))
                continue; // the key of the new table already
            // With its primary bit cleared, the source's key index is still built, as an ordinary
            // one; it stays unique only if its unique bit is set.
            if (format == TableFormat::DBase)
                ix.options &= ~(IndicePrimario | IndiceMaiuscMinusc);
            createIndex(remoteDb, newName, copyIndexName(ix.name, s.table, newName), ix, s);
        }
        tx.commit();
    }
    remoteDb.invalidateSchemaCache();
    return r;
}

} // namespace quorlo
