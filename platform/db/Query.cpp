/*
 * Runs an SQL text and presents its result as a read-only dataset. In AsTyped mode the text goes
 * to the driver unchanged, with no macros or parameters; otherwise macros are checked and
 * expanded, parameters are gathered, and the statement runs through the database's execCached().
 * Both routes of loadRows() end in readRows(), which works out the field kinds and copies every
 * row. execSql() takes the same two routes but returns a row count.
 */
#include "Query.h"

#include "Database.h"
#include "DbEngineConfig.h"
#include "DbError.h"
#include "Session.h"
#include "SqlDialect.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtGlobal>

namespace {
// A first guess from the driver's type, which readRows() replaces when it can trace the column to
// a table. Types not listed become Alpha.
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

Query::Query(Database *db, QObject *parent)
    : Dataset(parent)
    , m_db(db)
{
}

Query::~Query()
{
    // Closing has to happen while this is still a Query: in the base destructor, virtual calls no
    // longer reach this class.
    closeInDestructor("Query", [this] { close(); });
}

// Checked again at every use, because the pointer may be null or the database closed since it was
// set.
Database &Query::db(const QString &operation) const
{
    if (!m_db || !m_db->isOpen())
        fail(operation, QStringLiteral("database non aperto"));
    return *m_db;
}

void Query::setDatabase(Database *db)
{
    if (active())
        fail(QStringLiteral("setDatabase"), QStringLiteral("la query è aperta"));
    m_db = db;
}

void Query::setSql(const QString &sql)
{
    // Open rows never belong to a text other than m_sql, so changing it closes the query, whereas
    // setDatabase() refuses while open.
    if (active())
        close();
    m_sql = sql;
}

void Query::setParam(const QString &name, const QVariant &value)
{
    // Parameter and macro names are stored and looked up in upper case, so their letter case
    // doesn't matter.
    m_params.insert(name.toUpper(), value);
}

QVariant Query::param(const QString &name) const
{
    return m_params.value(name.toUpper());
}

void Query::setMacro(const QString &name, const SqlFragment &fragment)
{
    m_macros.insert(name.toUpper(), fragment);
}

void Query::allowNames(const QStringList &names)
{
    m_allowed += names;
}

// Goes from the cheapest test to the dearest: the allowed list, the tables, then the columns of
// every table. Listing a name with allowNames() spares that last scan.
bool Query::isKnownName(const QString &name) const
{
    for (const QString &a : m_allowed) {
        if (a.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    Database &d = db(QStringLiteral("open"));
    if (d.hasTable(name))
        return true;
    for (const QString &table : d.tableNames()) {
        for (const ColumnInfo &c : d.columns(table)) {
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

void Query::checkName(const QString &name) const
{
    // Three shapes are tried in turn. :ALIAS:TABELLA needs a configured alias and a known name
    // after it, T.CODICE looks up CODICE, and anything else must be a plain identifier that is
    // known.
    static const QRegularExpression aliased(
        QStringLiteral("^:([A-Za-z_][A-Za-z0-9_]*):([A-Za-z_][A-Za-z0-9_]*)$"));
    static const QRegularExpression qualified(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*)$"));
    bool ok = false;
    if (const auto m = aliased.match(name); m.hasMatch()) {
        ok = DbEngineConfig(db(QStringLiteral("open")).session().configFileName())
                 .hasAlias(m.captured(1))
            && isKnownName(m.captured(2));
    } else if (const auto q = qualified.match(name); q.hasMatch()) {
        ok = isKnownName(q.captured(2));
    } else {
        ok = SqlDialect::isIdentifier(name) && isKnownName(name);
    }
    if (!ok)
        fail(QStringLiteral("open"),
            QStringLiteral("nome \"%1\" non ammesso in una macro").arg(name));
}

QString Query::expandedSql() const
{
    QString out;
    qsizetype i = 0;
    while (i < m_sql.size()) {
        const QChar c = m_sql.at(i);
        // Quoted stretches are copied whole, so the percent sign of LIKE 'A%B' is not taken for a
        // macro.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype j = SqlDialect::skipQuoted(m_sql, i);
            out += m_sql.mid(i, j - i);
            i = j;
            continue;
        }
        // A percent sign starts a macro only when a letter or underscore follows; in 10 % 3 it is
        // copied as it is.
        if (c == QLatin1Char('%') && i + 1 < m_sql.size()
            && (m_sql.at(i + 1).isLetter() || m_sql.at(i + 1) == QLatin1Char('_'))) {
            qsizetype j = i + 1;
            while (j < m_sql.size()
                && (m_sql.at(j).isLetterOrNumber() || m_sql.at(j) == QLatin1Char('_')))
                ++j;
            const QString name = m_sql.mid(i + 1, j - i - 1).toUpper();
            const auto it = m_macros.constFind(name);
            if (it == m_macros.constEnd())
                fail(QStringLiteral("open"), QStringLiteral("macro %%1 senza valore").arg(name));
            // Names are checked before the fragment's text is added, and one refusal stops the
            // whole expansion.
            for (const QString &n : it->names())
                checkName(n);
            // The blanks keep the fragment from running into its neighbours. The scan goes on in
            // m_sql after the macro name, so a percent sign inside the fragment is not expanded
            // again.
            out += QLatin1Char(' ') + it->text() + QLatin1Char(' ');
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QVariantMap Query::allParams() const
{
    QVariantMap all;
    for (const SqlFragment &f : m_macros) {
        const QVariantMap p = f.params();
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            all.insert(it.key(), it.value());
    }
    // Inserted last, so a value from setParam() replaces a macro's parameter with the same key.
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

void Query::execAsTyped(
    Database &db, QSqlQuery &query, const QString &sql, const QString &operation)
{
    // In PostgreSQL a failed statement blocks the rest of its transaction. Rolling back to a
    // savepoint undoes only this statement and leaves the caller's transaction usable.
    const bool savepoint = db.driver() == DriverKind::Postgres && db.inAnyTransaction();
    // A separate query object, so that the savepoint commands don't replace the result held in
    // query.
    QSqlQuery control(db.connection());
    if (savepoint && !control.exec(QStringLiteral("SAVEPOINT quorlo_sql")))
        throw DbError(operation + QStringLiteral(": ") + control.lastError().text());
    if (!query.exec(sql)) {
        const QString error = query.lastError().text();
        if (savepoint)
            (void)control.exec(QStringLiteral("ROLLBACK TO SAVEPOINT quorlo_sql"));
        throw DbError(operation + QStringLiteral(": ") + error);
    }
    // Released after success, so that savepoints don't pile up in a long transaction.
    if (savepoint)
        (void)control.exec(QStringLiteral("RELEASE SAVEPOINT quorlo_sql"));
}

void Query::loadRows(QList<FieldDef> *fields, std::vector<Row> *rows)
{
    Database &d = db(QStringLiteral("open"));
    if (m_mode == Mode::AsTyped) {
        QSqlQuery q(d.connection());
        // The rows are read once from start to end, so the driver needn't keep them for moving
        // back.
        q.setForwardOnly(true);
        execAsTyped(d, q, m_sql, className() + QStringLiteral(".open"));
        // The statement has already run at this point, so one that changes data has taken effect
        // even though this throws. Such statements belong in execSql().
        if (!q.isSelect())
            fail(QStringLiteral("open"), QStringLiteral("l'istruzione non restituisce righe"));
        readRows(d, q, true, fields, rows);
        return;
    }
    Database::Statement st = d.execCached(expandedSql(), allParams());
    readRows(d, st.query(), false, fields, rows);
}

void Query::readRows(Database &d, QSqlQuery &q, bool columnsNow, QList<FieldDef> *fields,
    std::vector<Row> *rows) const
{
    const QSqlRecord rec = q.record();
    QVector<FieldKind> kinds;
    // Used when columnsNow is set: column definitions are read afresh but once per table in this
    // call. An unknown table is kept as an empty entry, so it isn't asked for again.
    QHash<QString, QHash<QString, ColumnInfo>> readNow;
    const auto columnsOf = [&](const QString &table) -> const QHash<QString, ColumnInfo> & {
        if (!columnsNow)
            return d.columnsByUpperName(table);
        auto it = readNow.find(table);
        if (it == readNow.end()) {
            QHash<QString, ColumnInfo> byName;
            if (d.hasTable(table)) {
                for (const ColumnInfo &c : d.columns(table))
                    byName.insert(c.name.toUpper(), c);
            }
            it = readNow.insert(table, byName);
        }
        // The reference points into readNow and may not survive the next insertion, so the loop
        // below uses it only within one column.
        return *it;
    };
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        FieldDef def;
        def.name = f.name();
        def.kind = kindOfType(f.metaType());
        // A column read straight from a table keeps that table's field kind,
        // so dates are dates on SQLite too.
        const QString table = f.tableName();
        // A computed column has no table name and keeps the kind guessed from its type.
        if (!table.isEmpty()) {
            const QHash<QString, ColumnInfo> &byName = columnsOf(table);
            const auto c = byName.constFind(f.name().toUpper());
            if (c != byName.constEnd()) {
                def.kind = c->kind;
                def.size = c->size;
            }
        }
        kinds << def.kind;
        fields->append(def);
    }
    while (q.next()) {
        // kinds follows the column order of the result, so position i gives both the value and the
        // kind it is converted to.
        Row row(kinds.size());
        for (int i = 0; i < kinds.size(); ++i)
            row[i] = SqlDialect::fromDb(q.value(i), kinds.at(i));
        rows->push_back(std::move(row));
    }
}

int Query::execSql()
{
    Database &d = db(QStringLiteral("execSql"));
    if (m_mode == Mode::AsTyped) {
        QSqlQuery q(d.connection());
        execAsTyped(d, q, m_sql, className() + QStringLiteral(".execSql"));
        // Qt gives -1 when the driver can't tell the number of rows.
        return q.numRowsAffected();
    }
    Database::Statement st = d.execCached(expandedSql(), allParams());
    return st->numRowsAffected();
}

// Together with the two hooks below, this makes the dataset read-only: each one throws, naming the
// operation the caller asked for.
void Query::writeInsert(Row &)
{
    fail(QStringLiteral("post"), QStringLiteral("query di sola lettura"));
}
void Query::writeUpdate(const Row &, Row &)
{
    fail(QStringLiteral("post"), QStringLiteral("query di sola lettura"));
}
void Query::writeDelete(const Row &)
{
    fail(QStringLiteral("deleteRecord"), QStringLiteral("query di sola lettura"));
}
