/*
 * Moves records from one table to another, reading the source row by row and inserting, updating
 * or deleting in the destination. A Mover serves one run: run() opens the destination transaction,
 * prepares the table and then the field pairs, and hands each row to moveRecord(), which fits the
 * values and writes through insert() or update(). Refused and replaced rows gather in memory and
 * reach the error database only after the destination's transaction has ended. Rows, keys and
 * field pairs are held by position, so the column order read during preparation must hold for the
 * whole run. The free functions at the end serve the options and the error database.
 */
#include "BatchMove.h"

#include "Database.h"
#include "DbError.h"
#include "SqlDialect.h"
#include "TableStructure.h"
#include "Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QSqlQuery>
#include <optional>

namespace quorlo {

namespace {

// Prefix for the one error built by hand, in keyViolation(), where the engine's native code is
// passed on with the message.
const QString Where = QStringLiteral("BatchMove.runBatchMove");

// Makes a name usable as an SQL identifier by doubling the quotes inside it: a"b becomes "a""b".
// The inner QString copy is needed because replace() changes the string it is called on.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

// Where a database lives, to tell two connections to the same one.
QString location(const Database &db)
{
    // SQLite is told apart by file, so two aliases of one file compare equal. PostgreSQL needs the
    // schema as well, since two schemas of one database can each hold a table of the same name;
    // host h, port 5432, database d and schema s give "pg:h:5432/d/s".
    const AliasParams &p = db.params();
    if (p.driver == DriverKind::Sqlite)
        return QStringLiteral("sqlite:") + db.filePath();
    return QStringLiteral("pg:%1:%2/%3/%4").arg(p.host).arg(p.port).arg(p.database, db.schema());
}

// A unique key met: PostgreSQL's unique violation, SQLite's primary key and unique
// constraints (the plain constraint code says which in its text).
bool isKeyViolation(const DbError &e)
{
    const QString c = e.nativeCode();
    return c == QLatin1String("23505") || c == QLatin1String("1555") || c == QLatin1String("2067")
        || (c == QLatin1String("19") && e.message().contains(QLatin1String("UNIQUE")));
}

struct Column {
    QString name;
    FieldKind kind;
    int size;
};

// The position of a column in this list is the index that the field pairs, the key columns and the
// row lists use.
QList<Column> columnsOf(Database &db, const QString &table)
{
    QList<Column> out;
    for (const ColumnInfo &c : db.columns(table))
        out << Column {c.name, c.kind, c.size};
    return out;
}

// Ignores case, so CITY in one database finds city in another. Gives -1 when nothing matches,
// which callers must test before indexing.
int indexOfName(const QList<Column> &cols, const QString &name)
{
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// A table with these fields and key, replacing one of the same name.
void recreateTable(
    Database &db, const QString &table, QList<ColumnInfo> columns, const QStringList &key)
{
    // Both callers have a transaction open on db before they get here, so the drop and the new
    // table stand or fall with the rows that follow.
    if (db.hasTable(table))
        db.execPositional(QStringLiteral("DROP TABLE ") + quoted(db.tableName(table)), {});
    for (const QString &s : SqlDialect::createTableStatements(db.driver(), table, columns, key))
        db.execPositional(s, {});
    // Callers ask for tableName() or columns() straight afterwards and must not get the dropped
    // table's answer.
    db.invalidateSchemaCache();
}

// Each row holds its values in the order of columns, because writeErrorTable() binds them by
// position.
struct ErrorRows {
    QList<ColumnInfo> columns;
    QList<QVariantList> rows;
};

void writeErrorTable(Database *db, const QString &name, const ErrorRows &rows)
{
    // With no rows the table of an earlier run stays as it was; it is neither emptied nor dropped.
    if (!db || name.isEmpty() || rows.rows.isEmpty())
        return;
    QList<ColumnInfo> cols = rows.columns;
    // The copies of the records are not numbered again.
    for (ColumnInfo &c : cols) {
        if (c.kind == FieldKind::AutoInc)
            c.kind = FieldKind::Long;
    }
    Transaction tx(*db);
    recreateTable(*db, name, cols, {});
    QStringList names, marks;
    for (const ColumnInfo &c : std::as_const(cols)) {
        // A quoted name keeps its case in PostgreSQL, so the lowering has to be done here, before
        // quoting.
        names << quoted(db->driver() == DriverKind::Postgres ? c.name.toLower() : c.name);
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoted(db->tableName(name)), names.join(QLatin1Char(',')),
                                marks.join(QLatin1Char(',')));
    for (const QVariantList &r : rows.rows) {
        QVariantList values;
        for (const QVariant &v : r)
            values << SqlDialect::toDb(v, db->driver());
        db->execPositional(sql, values);
    }
    // Committed only once every row is in, so the old table is not replaced by a half-filled one.
    tx.commit();
}

// A value for a destination field; nullopt when it does not fit (a problem).
std::optional<QVariant> fitted(const QVariant &value, const Column &dest)
{
    // Null passes for every kind of field. Whether the column accepts it is left to the engine,
    // whose refusal write() turns into a problem.
    if (value.isNull())
        return QVariant();
    if (dest.kind == FieldKind::Alpha) {
        // Fifteen significant digits keep binary rounding out of the text: 0.1 + 0.2 is stored as
        // "0.3" and not as 0.30000000000000004.
        const QString s = value.typeId() == QMetaType::Double
            ? QString::number(value.toDouble(), 'g', 15)
            : value.toString();
        // A size of 0 means no limit. With size 5, "abcde" passes and "abcdef" is refused rather
        // than cut short.
        if (dest.size > 0 && s.size() > dest.size)
            return std::nullopt;
        return s;
    }
    try {
        QVariant v = SqlDialect::convert(value, dest.kind, dest.size);
        // A null result from a value that was not null means the conversion failed. Only an empty
        // text may turn into null, so a blank goes into a number or date field as null and is no
        // problem.
        if (v.isNull() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            return std::nullopt;
        // A text that reads as no date or time is not one.
        const bool badDate = (dest.kind == FieldKind::Date && !v.toDate().isValid())
            || (dest.kind == FieldKind::Time && !v.toTime().isValid())
            || (dest.kind == FieldKind::Timestamp && !v.toDateTime().isValid());
        if (!v.isNull() && badDate)
            return std::nullopt;
        return v;
    } catch (const DbError &) {
        // No value of the field: the caller records the row as a problem.
        return std::nullopt;
    }
}

// Holds references to both databases, which must outlive it. The lists of rows and counters only
// grow and are never reset, so one object is good for a single run().
class Mover {
public:
    Mover(const BatchTable &source, const BatchTable &destination, const BatchMoveOptions &options)
        : m_src(*source.db)
        , m_dst(*destination.db)
        , m_options(options)
    {
        m_srcTable = m_src.tableName(source.table);
        if (m_srcTable.isEmpty())
            throwDbFailure(QStringLiteral("BatchMove"), QStringLiteral("runBatchMove"),
                QStringLiteral("tabella di origine \"%1\" non trovata").arg(source.table));
        // Kept as the caller spelled it, because in Copy mode the table may not exist yet;
        // prepareDestination() replaces it with the stored name.
        m_dstTable = destination.table;
    }

    BatchMoveResult run(Database *errorDb);

private:
    void prepareDestination();
    void prepareMapping();
    void moveRecord(const QVariantList &sourceRow);
    QVariantList keyValues(const QVariantList &destRow) const;
    std::optional<QVariantList> currentDestination(const QVariantList &key);
    void insert(const QVariantList &destRow, const QVariantList &sourceRow);
    void update(
        const QVariantList &destRow, const QVariantList &key, const QVariantList &sourceRow);
    void write(const QString &sql, const QVariantList &values, const QVariantList &destRow,
        const QVariantList &sourceRow);
    void keyViolation(const QVariantList &destRow, const DbError &e);
    void problem(const QVariantList &sourceRow, const QString &why);
    QString whereKey() const;
    bool sameValues(const QVariantList &current, const QVariantList &destRow) const;
    void commitEvery();

    Database &m_src;
    Database &m_dst;
    BatchMoveOptions m_options;
    QString m_srcTable;
    QString m_dstTable;
    QList<Column> m_srcCols;
    QList<Column> m_dstCols;
    QList<QPair<int, int>> m_pairs; // destination column, source column
    QList<int> m_keyCols; // destination columns of the primary key
    BatchMoveResult m_result;
    // The first and third keep rows in the destination's columns, m_problems in the source's,
    // since a value that did not fit has no destination form.
    ErrorRows m_keyViols, m_problems, m_changed;
    // Records handled since the last commit; it stays at 0 when commitCount is not positive.
    int m_sinceCommit = 0;
};

void Mover::prepareDestination()
{
    m_srcCols = columnsOf(m_src, m_srcTable);
    // Must come before the Copy branch, which would otherwise drop the very table that is about to
    // be read. A destination that does not exist yet has an empty stored name and so cannot match.
    if (location(m_src) == location(m_dst)
        && m_srcTable.compare(m_dst.tableName(m_dstTable), Qt::CaseInsensitive) == 0)
        throwDbFailure(QStringLiteral("BatchMove"), QStringLiteral("runBatchMove"),
            QStringLiteral("la tabella di origine e quella di destinazione sono la stessa (%1)")
                .arg(m_srcTable));
    if (m_options.mode == BatchMode::Copy) {
        if (!SqlDialect::isIdentifier(m_dstTable))
            throwDbFailure(QStringLiteral("BatchMove"), QStringLiteral("runBatchMove"),
                QStringLiteral("nome tabella non valido \"%1\"").arg(m_dstTable));
        QList<ColumnInfo> cols;
        for (const Column &c : std::as_const(m_srcCols))
            cols << ColumnInfo {c.name, c.kind, c.size};
        recreateTable(m_dst, m_dstTable, cols,
            m_options.copyKey ? m_src.primaryKey(m_srcTable) : QStringList());
    }
    // Looked up after the Copy branch, so that a table just created is found, and under the
    // spelling the database gave it.
    const QString stored = m_dst.tableName(m_dstTable);
    if (stored.isEmpty())
        throwDbFailure(QStringLiteral("BatchMove"), QStringLiteral("runBatchMove"),
            QStringLiteral("tabella di destinazione \"%1\" non trovata").arg(m_dstTable));
    m_dstTable = stored;
    m_dstCols = columnsOf(m_dst, m_dstTable);
    // The order set here is followed by both whereKey() and keyValues(), which is what keeps each
    // "?" paired with its value.
    for (const QString &k : m_dst.primaryKey(m_dstTable))
        m_keyCols << indexOfName(m_dstCols, k);
    // Append and Copy only insert and leave duplicates to the engine; the other modes look records
    // up by key and cannot work without one.
    const bool needsKey = m_options.mode == BatchMode::Update
        || m_options.mode == BatchMode::AppendUpdate || m_options.mode == BatchMode::Delete;
    if (needsKey && m_keyCols.isEmpty())
        throwDbFailure(QStringLiteral("BatchMove"), QStringLiteral("runBatchMove"),
            QStringLiteral("la tabella \"%1\" non ha chiave primaria: modo non applicabile")
                .arg(m_dstTable));
}

void Mover::prepareMapping()
{
    if (m_options.mapping.isEmpty()) {
        // Pairs are (destination, source) positions. A destination of ID, NAME, NOTE and a source
        // of NAME, ID give (0,1) and (1,0); NOTE gets no pair and is not written at all.
        for (int d = 0; d < m_dstCols.size(); ++d) {
            const int s = indexOfName(m_srcCols, m_dstCols[d].name);
            if (s >= 0)
                m_pairs << qMakePair(d, s);
        }
    } else {
        for (const FieldMapping &m : std::as_const(m_options.mapping)) {
            const int d = indexOfName(m_dstCols, m.destination);
            const int s = indexOfName(m_srcCols, m.source);
            if (d < 0)
                throwDbFailure(QStringLiteral("BatchMove"), QStringLiteral("runBatchMove"),
                    QStringLiteral("campo \"%1\" non trovato nella tabella %2")
                        .arg(m.destination, m_dstTable));
            if (s < 0)
                throwDbFailure(QStringLiteral("BatchMove"), QStringLiteral("runBatchMove"),
                    QStringLiteral("campo \"%1\" non trovato nella tabella %2")
                        .arg(m.source, m_srcTable));
            m_pairs << qMakePair(d, s);
        }
    }
    if (m_pairs.isEmpty())
        throwDbFailure(QStringLiteral("BatchMove"), QStringLiteral("runBatchMove"),
            QStringLiteral("nessun campo in comune tra %1 e %2").arg(m_srcTable, m_dstTable));
    // An unmapped key field would be null in every record, and "field = NULL" matches no row in
    // SQL, so a lookup would silently find nothing.
    for (const int k : std::as_const(m_keyCols)) {
        const bool mapped = std::any_of(
            m_pairs.cbegin(), m_pairs.cend(), [k](const auto &p) { return p.first == k; });
        if (!mapped && m_options.mode != BatchMode::Append && m_options.mode != BatchMode::Copy)
            throwDbFailure(QStringLiteral("BatchMove"), QStringLiteral("runBatchMove"),
                QStringLiteral("il campo chiave \"%1\" non ha un campo di origine")
                    .arg(m_dstCols[k].name));
    }
    // Set before the first record is read, so that whatever rows are set aside later already have
    // their columns.
    for (const Column &c : std::as_const(m_dstCols))
        m_keyViols.columns << ColumnInfo {c.name, c.kind, c.size};
    m_changed.columns = m_keyViols.columns;
    for (const Column &c : std::as_const(m_srcCols))
        m_problems.columns << ColumnInfo {c.name, c.kind, c.size};
}

QString Mover::whereKey() const
{
    QStringList parts;
    for (const int k : m_keyCols)
        parts << quoted(m_dstCols[k].name) + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

QVariantList Mover::keyValues(const QVariantList &destRow) const
{
    QVariantList values;
    for (const int k : m_keyCols)
        values << SqlDialect::toDb(destRow[k], m_dst.driver());
    return values;
}

// Reads the stored record with this key, or nullopt. All destination columns are fetched, in
// m_dstCols order, because the row serves both sameValues() and, once replaced, the changed table.
std::optional<QVariantList> Mover::currentDestination(const QVariantList &key)
{
    QStringList names;
    for (const Column &c : std::as_const(m_dstCols))
        names << quoted(c.name);
    QSqlQuery q = m_dst.execPositional(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(names.join(QLatin1Char(',')), quoted(m_dstTable), whereKey()),
        key);
    if (!q.next())
        return std::nullopt;
    QVariantList row;
    for (int i = 0; i < m_dstCols.size(); ++i)
        row << SqlDialect::fromDb(q.value(i), m_dstCols[i].kind);
    return row;
}

void Mover::keyViolation(const QVariantList &destRow, const DbError &e)
{
    // Counted and kept before the throw: when the move stops here, run() still writes this row to
    // its error table.
    ++m_result.keyViolations;
    m_keyViols.rows << destRow;
    if (m_options.abortOnKeyViol)
        throw DbError(Where
                + QStringLiteral(": violazione di chiave nella tabella %1: %2")
                      .arg(m_dstTable, e.message()),
            e.nativeCode());
}

void Mover::problem(const QVariantList &sourceRow, const QString &why)
{
    ++m_result.problems;
    m_problems.rows << sourceRow;
    if (m_options.abortOnProblem)
        throwDbFailure(QStringLiteral("BatchMove"), QStringLiteral("runBatchMove"),
            QStringLiteral("record non trasferibile nella tabella %1: %2").arg(m_dstTable, why));
}

// Names only the paired fields, so an unpaired column takes the table's own default instead of an
// explicit null.
void Mover::insert(const QVariantList &destRow, const QVariantList &sourceRow)
{
    QStringList names, marks;
    QVariantList values;
    for (const auto &p : std::as_const(m_pairs)) {
        names << quoted(m_dstCols[p.first].name);
        marks << QStringLiteral("?");
        values << SqlDialect::toDb(destRow[p.first], m_dst.driver());
    }
    write(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(quoted(m_dstTable), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
        values, destRow, sourceRow);
}

void Mover::update(
    const QVariantList &destRow, const QVariantList &key, const QVariantList &sourceRow)
{
    QStringList sets;
    QVariantList values;
    // Paired key fields are set too, to the same values the WHERE clause looks for.
    for (const auto &p : std::as_const(m_pairs)) {
        sets << quoted(m_dstCols[p.first].name) + QStringLiteral(" = ?");
        values << SqlDialect::toDb(destRow[p.first], m_dst.driver());
    }
    // The key goes last because the WHERE placeholders follow those of SET: three paired fields
    // and a two-field key bind five values.
    values << key;
    write(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
              .arg(quoted(m_dstTable), sets.join(QLatin1Char(',')), whereKey()),
        values, destRow, sourceRow);
}

// A record written, or set aside: a duplicate key in the key-violation table, any other
// refusal in the problems table.
void Mover::write(const QString &sql, const QVariantList &values, const QVariantList &destRow,
    const QVariantList &sourceRow)
{
    // A refusal ends here unless an abort option is set. keyViolation() and problem() are called
    // from the handler, outside the try, so what they throw goes on up to run().
    try {
        m_dst.execPositional(sql, values);
        ++m_result.moved;
    } catch (const DbError &e) {
        if (isKeyViolation(e))
            keyViolation(destRow, e);
        else
            problem(sourceRow, e.message());
    }
}

bool Mover::sameValues(const QVariantList &current, const QVariantList &destRow) const
{
    // Only paired fields are compared. The others are null in destRow and would make nearly any
    // record look different. Two nulls count as equal.
    for (const auto &p : std::as_const(m_pairs)) {
        const QVariant &a = current[p.first];
        const QVariant &b = destRow[p.first];
        if (a.isNull() != b.isNull() || (!a.isNull() && a != b))
            return false;
    }
    return true;
}

void Mover::moveRecord(const QVariantList &sourceRow)
{
    // Starts with one null for each destination column, so destRow can be indexed by destination
    // position even where no source field fills it.
    QVariantList destRow;
    for (int i = 0; i < m_dstCols.size(); ++i)
        destRow << QVariant();
    for (const auto &p : std::as_const(m_pairs)) {
        // All values are fitted before any statement runs; a single one that does not fit sets the
        // whole record aside, so no record is written in part.
        const std::optional<QVariant> v = fitted(sourceRow[p.second], m_dstCols[p.first]);
        if (!v) {
            problem(sourceRow,
                QStringLiteral("il valore \"%1\" non entra nel campo %2")
                    .arg(sourceRow[p.second].toString(), m_dstCols[p.first].name));
            return;
        }
        destRow[p.first] = *v;
    }
    if (m_options.mode == BatchMode::Append || m_options.mode == BatchMode::Copy) {
        insert(destRow, sourceRow);
        return;
    }
    // Built from the fitted values and not the source's, so the lookup compares in the
    // destination's own types.
    const QVariantList key = keyValues(destRow);
    const std::optional<QVariantList> current = currentDestination(key);
    switch (m_options.mode) {
    case BatchMode::Delete:
        // A source key with no destination record is passed over uncounted, so moved can be less
        // than read: 10 records read with 7 matches give 7.
        if (current) {
            m_dst.execPositional(
                QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(m_dstTable), whereKey()), key);
            ++m_result.moved;
        }
        break;
    case BatchMode::Update:
    case BatchMode::AppendUpdate:
        if (current && sameValues(*current, destRow)) {
            ++m_result.moved; // already as the source has it: nothing is replaced
        } else if (current) {
            // write() reports a refusal only through the counters, hence the comparison. With 3
            // refusals so far, a refused update makes 4, and the record is neither counted as
            // changed nor kept.
            const int before = m_result.keyViolations + m_result.problems;
            update(destRow, key, sourceRow);
            if (m_result.keyViolations + m_result.problems == before) {
                ++m_result.changed;
                m_changed.rows << *current;
            }
        } else if (m_options.mode == BatchMode::AppendUpdate) {
            // Reached only when no record has this key. In Update mode the same case does nothing
            // and raises no counter.
            insert(destRow, sourceRow);
        }
        break;
    default:
        break;
    }
}

void Mover::commitEvery()
{
    // Counts source records, including those set aside, not statements. With commitCount 100 the
    // first 99 calls return and the 100th commits and opens the next transaction, which run()
    // relies on being open.
    if (m_options.commitCount <= 0 || ++m_sinceCommit < m_options.commitCount)
        return;
    m_dst.commit();
    m_dst.startTransaction();
    m_sinceCommit = 0;
}

BatchMoveResult Mover::run(Database *errorDb)
{
    // Checked before anything is touched, since these tables are written last and a bad name would
    // otherwise surface after the move was done.
    for (const QString &name :
        {m_options.keyViolTableName, m_options.changedTableName, m_options.problemTableName}) {
        if (!name.isEmpty() && !SqlDialect::isIdentifier(name))
            throwDbFailure(QStringLiteral("BatchMove"), QStringLiteral("runBatchMove"),
                QStringLiteral("nome tabella errori non valido \"%1\"").arg(name));
    }
    // A new table and its records come in one transaction: a failure leaves the old one.
    m_dst.startTransaction();
    try {
        // The order matters: the mapping needs the columns and key positions that
        // prepareDestination() fills in.
        prepareDestination();
        prepareMapping();
        QStringList names;
        // Columns are listed by name rather than with "*", so that q.value(i) belongs to
        // m_srcCols[i].
        for (const Column &c : std::as_const(m_srcCols))
            names << quoted(c.name);
        QStringList order;
        // Key order makes recordCount repeatable: a limit of 50 takes the 50 lowest keys. A source
        // without a key comes in whatever order the engine gives.
        for (const QString &k : m_src.primaryKey(m_srcTable))
            order << quoted(k);
        QString sql = QStringLiteral("SELECT %1 FROM %2")
                          .arg(names.join(QLatin1Char(',')), quoted(m_srcTable));
        if (!order.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(','));
        if (m_options.recordCount > 0)
            sql += QStringLiteral(" LIMIT %1").arg(m_options.recordCount);
        QSqlQuery q = m_src.execPositional(sql, {});
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < m_srcCols.size(); ++i)
                row << SqlDialect::fromDb(q.value(i), m_srcCols[i].kind);
            ++m_result.read;
            moveRecord(row);
            commitEvery();
        }
        // Closes the source cursor before the final commit, so no read is still open on it.
        q.finish();
        m_dst.commit();
    } catch (const std::exception &e) {
        if (m_dst.inTransaction())
            m_dst.rollback();
        // After the rollback, a table recreated by this run may be gone again, while the cache
        // could still describe it.
        m_dst.invalidateSchemaCache();
        // What went wrong is kept even when the move stops; the stop's own error comes first.
        QString tablesError;
        // Done after the rollback, which would otherwise undo these rows too if errorDb were the
        // destination itself. An exception here is held back so that it does not hide the one that
        // stopped the move.
        try {
            writeErrorTable(errorDb, m_options.keyViolTableName, m_keyViols);
            writeErrorTable(errorDb, m_options.problemTableName, m_problems);
        } catch (const std::exception &w) {
            // Joined to the stop's own error below.
            tablesError = QString::fromUtf8(w.what());
        }
        // The inner handler has ended by now, so the bare throw passes on the move's own exception
        // with its type and native code intact.
        if (tablesError.isEmpty())
            throw;
        throw DbError(QString::fromUtf8(e.what())
            + QStringLiteral("; tabelle degli errori non scritte: ") + tablesError);
    }
    writeErrorTable(errorDb, m_options.keyViolTableName, m_keyViols);
    writeErrorTable(errorDb, m_options.problemTableName, m_problems);
    writeErrorTable(errorDb, m_options.changedTableName, m_changed);
    return m_result;
}

} // namespace

BatchMoveResult runBatchMove(const BatchTable &source, const BatchTable &destination,
    const BatchMoveOptions &options, Database *errorDb)
{
    // Mover's initialisers dereference both pointers, so the test has to come before it is built.
    if (!source.db || !destination.db)
        throwDbFailure(QStringLiteral("BatchMove"), QStringLiteral("runBatchMove"),
            QStringLiteral("tabella non aperta"));
    Mover mover(source, destination, options);
    return mover.run(errorDb);
}

void openErrorDatabase(Database &db, const QString &folder)
{
    QDir dir(folder);
    // The blank test is needed on its own: QDir takes an empty path as the current directory,
    // which exists.
    if (folder.trimmed().isEmpty() || !dir.exists())
        throw DbError(QStringLiteral("BatchMove.openErrorDatabase: la cartella \"%1\" non esiste")
                          .arg(folder));
    // Sorted without regard to case, so a.sqlite comes before B.sqlite and is the one opened.
    const QStringList files
        = dir.entryList({QStringLiteral("*.sqlite")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    AliasParams p;
    p.name = QStringLiteral("QUORLOERRORI");
    p.driver = DriverKind::Sqlite;
    p.path = dir.absolutePath();
    p.fileName = files.isEmpty() ? QStringLiteral("Quorlo.sqlite") : files.first();
    db.open(p);
}

QStringList CreaMapping(
    Database &localDb, const QString &localTable, Database &remoteDb, const QString &remoteTable)
{
    const QList<Column> remote = columnsOf(remoteDb, remoteTable);
    QStringList lines;
    for (const Column &c : columnsOf(localDb, localTable)) {
        // Both sides carry the first table's spelling even if the second writes it differently;
        // prepareMapping() ignores case, so the line still finds its field.
        if (indexOfName(remote, c.name) >= 0)
            lines << c.name + QLatin1Char('=') + c.name;
    }
    return lines;
}

QList<FieldMapping> parseMapping(const QStringList &lines)
{
    QList<FieldMapping> out;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // "CITY" alone gives CITY on both sides and " A = B " gives A and B. "A=" has an empty
        // source and "A=B=C" has three parts, so both are refused.
        const QStringList parts = line.split(QLatin1Char('='));
        const QString dest = parts.value(0).trimmed();
        const QString src = parts.size() > 1 ? parts.value(1).trimmed() : dest;
        if (parts.size() > 2 || dest.isEmpty() || src.isEmpty())
            throw DbError(
                QStringLiteral("BatchMove.parseMapping: riga di mapping non valida \"%1\"")
                    .arg(line));
        out << FieldMapping {dest, src};
    }
    return out;
}

// Negative numbers and those too large for an int also give 0: "12" gives 12, "-3" and
// "3000000000" give 0. As recordCount or commitCount, 0 sets no limit.
int numberOrZero(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace quorlo
