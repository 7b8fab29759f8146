/*
 * Turns SQL with alias-qualified tables and named parameters into text for SQLite or PostgreSQL,
 * converts values on their way to and from the engine, and builds the statements that create
 * schemas, tables, columns and indexes. translate and bindOrList each walk the text from left to
 * right and use skipQuoted to step over quoted parts, so that the content of a literal is not
 * taken for SQL. columnType and kindComment write a field's kind into the database and
 * kindFromDeclared reads it back, so the type words on one side must match the tests on the other.
 * No state is kept between calls except constant patterns and the word list.
 */
#include "SqlDialect.h"

#include "DbError.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

// Returns the index just past the closing quote; `from` must be the index of the opening one,
// whose character decides which quote closes. A doubled quote belongs to the content: in 'a''b'
// from 0, the pair at 2 and 3 is stepped over and the result is 6. Without a closing quote the
// result is the end of the text, so the scanning loops still end.
qsizetype SqlDialect::skipQuoted(const QString &s, qsizetype from)
{
    const QChar q = s.at(from);
    qsizetype i = from + 1;
    while (i < s.size()) {
        if (s.at(i) == q) {
            if (i + 1 < s.size() && s.at(i + 1) == q) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

namespace {

using SqlDialect::skipQuoted;

// Decides where a name starts and stops in the scans below. Letters of any script count, while the
// patterns that then check a name take ASCII only.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index of the parenthesis closing the one at `open`, or -1.
qsizetype matchParen(const QString &s, qsizetype open)
{
    // Quoted parts are skipped whole, so a parenthesis in a literal does not change the depth: for
    // (a, ')') from 0 the result is 7, not 5.
    int depth = 0;
    for (qsizetype i = open; i < s.size();) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = skipQuoted(s, i);
            continue;
        }
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth == 0)
            return i;
        ++i;
    }
    return -1;
}

QString qualifiedName(const QString &text, const SqlDialect::AliasQualifier &qualifier, bool *ok)
{
    // ":ALIAS:TABLE"
    static const QRegularExpression re(
        QStringLiteral("^:([A-Za-z_][A-Za-z0-9_]*):([A-Za-z_][A-Za-z0-9_]*)(\\.[Dd][Bb])?$"));
    // A text of another form and a missing qualifier both give ok false, and the caller then goes
    // on with the text it has. A .DB ending is matched but not passed on: ":WORK:ITEMS.DB" calls
    // the qualifier with WORK and ITEMS.
    const auto m = re.match(text);
    *ok = m.hasMatch() && qualifier;
    if (!*ok)
        return {};
    return qualifier(m.captured(1), m.captured(2));
}

// Gives the strftime code of a date part, in any letter case. An empty result tells translate not
// to rewrite that EXTRACT; its text is then copied as ordinary SQL, and alias names inside it are
// still replaced.
QString extractFormat(const QString &part)
{
    const QString p = part.toUpper();
    if (p == QLatin1String("DAY"))
        return QStringLiteral("%d");
    if (p == QLatin1String("MONTH"))
        return QStringLiteral("%m");
    if (p == QLatin1String("YEAR"))
        return QStringLiteral("%Y");
    if (p == QLatin1String("HOUR"))
        return QStringLiteral("%H");
    if (p == QLatin1String("MINUTE"))
        return QStringLiteral("%M");
    if (p == QLatin1String("SECOND"))
        return QStringLiteral("%S");
    return {};
}

} // namespace

namespace SqlDialect {

bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

QString translate(const QString &sql, DriverKind driver, const AliasQualifier &qualifier)
{
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            // Literals are copied with their quotes before any other test, so a colon or the word
            // EXTRACT inside one stays as it is.
            const qsizetype end = skipQuoted(sql, i);
            out += sql.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char('"')) {
            const qsizetype end = skipQuoted(sql, i);
            const QString inner = sql.mid(i + 1, end - i - 2);
            bool ok = false;
            const QString q = qualifiedName(inner, qualifier, &ok);
            if (ok) {
                out += q;
            } else {
                // A quoted plain name loses its quotes and its .DB ending, so "Items.DB" becomes
                // Items and PostgreSQL folds its case as it does for unquoted names. A name that
                // is not a plain identifier, such as "Order Lines", is copied as written, quotes
                // included.
                QString plain = inner;
                if (plain.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
                    plain.chop(3);
                out += isIdentifier(plain) ? plain : sql.mid(i, end - i);
            }
            i = end;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < sql.size() && sql.at(i + 1).isLetter() && qualifier
            && (i == 0 || !isWordChar(sql.at(i - 1)))) {
            // :ALIAS:TABLE unquoted (a parameter has no second colon)
            qsizetype j = i + 1;
            while (j < sql.size() && isWordChar(sql.at(j)))
                ++j;
            if (j < sql.size() && sql.at(j) == QLatin1Char(':') && j + 1 < sql.size()
                && (sql.at(j + 1).isLetter() || sql.at(j + 1) == QLatin1Char('_'))) {
                // j stands on the second colon and k runs to the end of the table name. In
                // :WORK:ITEMS.CODE it stops at the dot, so only :WORK:ITEMS is replaced and .CODE
                // is copied by the following turns of the loop.
                qsizetype k = j + 1;
                while (k < sql.size() && isWordChar(sql.at(k)))
                    ++k;
                bool ok = false;
                const QString q = qualifiedName(sql.mid(i, k - i), qualifier, &ok);
                if (ok) {
                    out += q;
                    i = k;
                    continue;
                }
            }
        }
        // PostgreSQL has EXTRACT itself; SQLite does not, so only there it is rewritten. The
        // checks on the characters before and after keep longer names such as MYEXTRACT or
        // EXTRACTED from matching.
        if (driver == DriverKind::Sqlite && c.isLetter() && (i == 0 || !isWordChar(sql.at(i - 1)))
            && sql.mid(i, 7).compare(QLatin1String("EXTRACT"), Qt::CaseInsensitive) == 0
            && (i + 7 >= sql.size() || !isWordChar(sql.at(i + 7)))) {
            qsizetype open = i + 7;
            while (open < sql.size() && sql.at(open).isSpace())
                ++open;
            const qsizetype close = open < sql.size() && sql.at(open) == QLatin1Char('(')
                ? matchParen(sql, open)
                : -1;
            if (close > open) {
                const QString inner = sql.mid(open + 1, close - open - 1);
                static const QRegularExpression re(
                    QStringLiteral("^\\s*([A-Za-z]+)\\s+FROM\\s+(.*)$"),
                    QRegularExpression::CaseInsensitiveOption
                        | QRegularExpression::DotMatchesEverythingOption);
                const auto m = re.match(inner);
                const QString fmt = m.hasMatch() ? extractFormat(m.captured(1)) : QString();
                if (!fmt.isEmpty()) {
                    // The operand goes through translate again because it may hold alias names or
                    // another EXTRACT. strftime returns text, hence the cast: EXTRACT(YEAR FROM D)
                    // becomes CAST(strftime('%Y', D) AS INTEGER). Both texts go into a single arg
                    // call, which substitutes in one pass, so a %1 inside the operand is not
                    // filled in by mistake.
                    out += QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)")
                               .arg(fmt, translate(m.captured(2), driver, qualifier));
                    i = close + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// The one scan behind bindParameters and parameterNames, so both agree on what a parameter is; a
// null pointer switches off the part not wanted. Values are added once for each use, in order,
// because every ? takes its own; names are listed once. For "A = :x OR B = :X OR C = :y" that
// makes three values but only the names X and Y.
static QString bindOrList(
    const QString &sql, const QVariantMap *params, QVariantList *values, QStringList *names)
{
    // Names are compared in upper case, so :Code finds the key "code". Keys that differ only in
    // case fall together, and the later one in map order stays.
    QVariantMap upper;
    if (params) {
        for (auto it = params->cbegin(); it != params->cend(); ++it)
            upper.insert(it.key().toUpper(), it.value());
    }
    QString out;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = skipQuoted(sql, i);
            out += sql.mid(i, end - i);
            i = end;
            continue;
        }
        // The test on the preceding character keeps a PostgreSQL cast from being read as a
        // parameter: in A::text the first colon has no letter after it and the second follows a
        // colon. A colon right after a word character is not a parameter either.
        if (c == QLatin1Char(':') && i + 1 < sql.size()
            && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))
            && (i == 0 || (sql.at(i - 1) != QLatin1Char(':') && !isWordChar(sql.at(i - 1))))) {
            qsizetype j = i + 1;
            while (j < sql.size() && isWordChar(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            if (names && !names->contains(name))
                names->append(name);
            // A missing key throws, but a key whose value is null is present and is bound as null.
            if (values) {
                if (!upper.contains(name))
                    throw DbError(
                        QStringLiteral("SqlDialect.bindParameters: parametro :%1 senza valore")
                            .arg(name));
                values->append(upper.value(name));
            }
            out += QLatin1Char('?');
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString bindParameters(const QString &sql, const QVariantMap &params, QVariantList *values)
{
    return bindOrList(sql, &params, values, nullptr);
}

QStringList parameterNames(const QString &sql)
{
    QStringList names;
    bindOrList(sql, nullptr, nullptr, &names);
    return names;
}

// SQLite has no storage class for dates, times or booleans, so they are stored as ISO text and as
// 1 or 0. The fixed width, as in 07:08:09.000, makes text order the same as time order. Nulls
// leave first, since formatting one would turn it into an empty string.
QVariant toDb(const QVariant &value, DriverKind driver)
{
    if (driver != DriverKind::Sqlite || value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

// Tries the ISO form with milliseconds, then plain ISO, then just the first ten characters as a
// date at midnight; if none fits, the result is invalid. An offset is dropped without converting
// the clock time: 12:00+02:00 stays 12:00, now as local time.
static QDateTime parseDateTime(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    // Local time without an offset, as the original stored it.
    if (dt.isValid() && dt.timeSpec() != Qt::LocalTime)
        dt = QDateTime(dt.date(), dt.time());
    return dt;
}

static QTime parseTime(const QString &text)
{
    // The size is tested before characters 4 and 10 are read, so a short text such as 12:30:00
    // goes straight to parsing. In a full timestamp the time starts at index 11, after the T or
    // the blank.
    QString t = text.trimmed();
    // A full timestamp gives its time of day.
    if (t.size() > 10 && t.at(4) == QLatin1Char('-')
        && (t.at(10) == QLatin1Char('T') || t.at(10) == QLatin1Char(' ')))
        t = t.mid(11);
    QTime time = QTime::fromString(t, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QTime::fromString(t, Qt::ISODate);
    return time;
}

// The field's kind, not the type the driver delivered, decides the type of the result. This evens
// out the engines: what arrives as a QDate from one may be text from the other. Null gives an
// invalid QVariant for every kind.
QVariant fromDb(const QVariant &value, FieldKind kind)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (kind) {
    case FieldKind::Alpha:
    case FieldKind::Memo:
        return value.toString();
    case FieldKind::Number:
    case FieldKind::Money:
        return value.toDouble();
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::AutoInc:
        return value.toInt();
    case FieldKind::Date:
        if (value.typeId() == QMetaType::QDate)
            return value;
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        {
            // The first ten characters are the date both in a plain date and in a full timestamp.
            // parseDateTime is the second try; it also trims, so leading blanks are accepted
            // there.
            const QString text = value.toString();
            const QDate d = QDate::fromString(QStringView(text).left(10), Qt::ISODate);
            return d.isValid() ? d : parseDateTime(text).date();
        }
    case FieldKind::Time:
        if (value.typeId() == QMetaType::QTime)
            return value;
        return parseTime(value.toString());
    case FieldKind::Timestamp:
        if (value.typeId() == QMetaType::QDateTime) {
            // Rebuilding from date and time keeps the clock reading and drops any zone, which
            // matches what parseDateTime does with text.
            const QDateTime dt = value.toDateTime();
            return QDateTime(dt.date(), dt.time());
        }
        if (value.typeId() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        return parseDateTime(value.toString());
    case FieldKind::Logical:
        if (value.typeId() == QMetaType::QString) {
            // Only these five spellings, in either case and with blanks around them, count as
            // true; other text, the empty one included, is false.
            const QString s = value.toString().trimmed().toUpper();
            return s == QLatin1String("1") || s == QLatin1String("T") || s == QLatin1String("TRUE")
                || s == QLatin1String("S") || s == QLatin1String("Y");
        }
        return value.toBool();
    case FieldKind::Blob:
        return value.toByteArray();
    }
    return value;
}

QVariant convert(const QVariant &value, FieldKind kind, int size)
{
    if (value.isNull() || !value.isValid())
        return {};
    // Empty text in a number, date or similar field means no value, so it becomes null instead of
    // failing as a bad number below. Alpha and Memo keep it, since there an empty string is a
    // value.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()
        && kind != FieldKind::Alpha && kind != FieldKind::Memo)
        return {};
    switch (kind) {
    case FieldKind::Alpha: {
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written 0.3, not
        // 0.30000000000000004. The text is then cut to the field size, where 0 means no limit:
        // with size 5, ABCDEFG becomes ABCDE.
        QString s = value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 15)
                                                        : value.toString();
        if (size > 0 && s.size() > size)
            s.truncate(size);
        return s;
    }
    case FieldKind::Number:
    case FieldKind::Money:
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::AutoInc: {
        bool ok = false;
        const double d = value.typeId() == QMetaType::QString
            ? value.toString().trimmed().toDouble(&ok)
            : value.toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("Field.setValue: \"%1\" non è un numero valido")
                              .arg(value.toString()));
        if (kind == FieldKind::Number || kind == FieldKind::Money)
            return d;
        // The cast drops the fraction and does not round: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int>(d);
    }
    default:
        return fromDb(value, kind);
    }
}

// SQLite keeps a declared type word for word, so MONEY DOUBLE and AUTOINC INTEGER carry the kind
// in the extra word while DOUB and INT still give the column its real or integer affinity.
// kindFromDeclared looks for these same words.
QString columnType(DriverKind driver, FieldKind kind, int size)
{
    const bool lite = driver == DriverKind::Sqlite;
    switch (kind) {
    case FieldKind::Alpha:
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    case FieldKind::Number:
        return lite ? QStringLiteral("DOUBLE") : QStringLiteral("DOUBLE PRECISION");
    case FieldKind::Money:
        return lite ? QStringLiteral("MONEY DOUBLE") : QStringLiteral("DOUBLE PRECISION");
    case FieldKind::Short:
        return QStringLiteral("SMALLINT");
    case FieldKind::Long:
        return QStringLiteral("INTEGER");
    case FieldKind::AutoInc:
        return lite ? QStringLiteral("AUTOINC INTEGER")
                    : QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY");
    case FieldKind::Date:
        return QStringLiteral("DATE");
    case FieldKind::Time:
        return lite ? QStringLiteral("TIME") : QStringLiteral("TIME WITHOUT TIME ZONE");
    case FieldKind::Timestamp:
        return lite ? QStringLiteral("TIMESTAMP") : QStringLiteral("TIMESTAMP WITHOUT TIME ZONE");
    case FieldKind::Logical:
        return QStringLiteral("BOOLEAN");
    case FieldKind::Memo:
        return QStringLiteral("TEXT");
    case FieldKind::Blob:
        return lite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
    }
    return QStringLiteral("TEXT");
}

FieldKind kindFromDeclared(
    DriverKind driver, const QString &declared, int *size, const QString &comment)
{
    *size = 0;
    const QString d = declared.trimmed().toUpper();
    static const QRegularExpression sizeRe(QStringLiteral("\\((\\d+)\\)"));
    const auto m = sizeRe.match(d);
    const int declaredSize = m.hasMatch() ? m.captured(1).toInt() : 0;
    FieldKind fromComment;
    // A comment that names a known kind wins over the declared type, because on PostgreSQL Money
    // and Number are both DOUBLE PRECISION. Only Alpha reports a size: VARCHAR(30) gives 30, while
    // other kinds leave *size at 0.
    if (!comment.isEmpty() && fieldKindFromName(comment.trimmed(), &fromComment)) {
        if (fromComment == FieldKind::Alpha)
            *size = declaredSize;
        return fromComment;
    }
    if (d.contains(QLatin1String("CHAR"))) {
        *size = declaredSize;
        return FieldKind::Alpha;
    }
    // The order of these tests matters, as the words contain one another. AUTOINC INTEGER and
    // SMALLINT also contain INT, and MONEY DOUBLE also contains DOUB, so the narrower word must be
    // tried first; in the same way TIMESTAMP comes before TIME and DATETIME before DATE.
    if (d.contains(QLatin1String("AUTOINC")) || d.contains(QLatin1String("IDENTITY"))
        || d.contains(QLatin1String("SERIAL")))
        return FieldKind::AutoInc;
    if (d.contains(QLatin1String("MONEY")))
        return FieldKind::Money;
    if (d.startsWith(QLatin1String("SMALLINT")) || d == QLatin1String("INT2"))
        return FieldKind::Short;
    if (d.contains(QLatin1String("INT")))
        return FieldKind::Long;
    if (d.contains(QLatin1String("DOUB")) || d.contains(QLatin1String("REAL"))
        || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("NUMERIC")))
        return FieldKind::Number;
    if (d.startsWith(QLatin1String("TIMESTAMP")) || d == QLatin1String("DATETIME"))
        return FieldKind::Timestamp;
    if (d.startsWith(QLatin1String("TIME")))
        return FieldKind::Time;
    if (d.startsWith(QLatin1String("DATE")))
        return FieldKind::Date;
    if (d.startsWith(QLatin1String("BOOL")))
        return FieldKind::Logical;
    if (d.contains(QLatin1String("BLOB")) || d.contains(QLatin1String("BYTEA")))
        return FieldKind::Blob;
    if (d.contains(QLatin1String("TEXT")) || d.contains(QLatin1String("CLOB")))
        return FieldKind::Memo;
    Q_UNUSED(driver);
    // A column declared without a type is read as Memo; an unknown type is read as Alpha with size
    // 0, which convert takes as no limit.
    return d.isEmpty() ? FieldKind::Memo : FieldKind::Alpha;
}

namespace {

// Names that one of the two engines will not take unquoted as a column or table.
const QSet<QString> &reservedWords()
{
    // identifier looks names up in upper case, so an entry added here in lower case would never
    // match.
    static const QSet<QString> words = {"ALL", "ANALYSE", "ANALYZE", "AND", "ANY", "ARRAY", "AS",
        "ASC", "ASYMMETRIC", "AUTHORIZATION", "BINARY", "BOTH", "CASE", "CAST", "CHECK", "COLLATE",
        "COLLATION", "COLUMN", "CONCURRENTLY", "CONSTRAINT", "CREATE", "CROSS", "CURRENT_CATALOG",
        "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_TIME", "CURRENT_TIMESTAMP",
        "CURRENT_USER", "DEFAULT", "DEFERRABLE", "DELETE", "DESC", "DISTINCT", "DO", "DROP", "ELSE",
        "END", "EXCEPT", "EXISTS", "FALSE", "FETCH", "FOR", "FOREIGN", "FREEZE", "FROM", "FULL",
        "GRANT", "GROUP", "HAVING", "ILIKE", "IN", "INDEX", "INITIALLY", "INNER", "INSERT",
        "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "LATERAL", "LEADING", "LEFT", "LIKE", "LIMIT",
        "LOCALTIME", "LOCALTIMESTAMP", "NATURAL", "NOT", "NOTNULL", "NULL", "OFFSET", "ON", "ONLY",
        "OR", "ORDER", "OUTER", "OVERLAPS", "PLACING", "PRIMARY", "REFERENCES", "RETURNING",
        "RIGHT", "SELECT", "SESSION_USER", "SET", "SIMILAR", "SOME", "SYMMETRIC", "TABLE",
        "TABLESAMPLE", "THEN", "TO", "TRAILING", "TRUE", "UNION", "UNIQUE", "UPDATE", "USER",
        "USING", "VALUES", "VARIADIC", "VERBOSE", "WHEN", "WHERE", "WINDOW", "WITH"};
    return words;
}

// A table or column name cannot be bound like a value; it goes into the statement as text and
// therefore has to pass isIdentifier first. `operation` and `what` serve only to word the error.
void checkName(const char *operation, const char *what, const QString &name)
{
    if (!SqlDialect::isIdentifier(name))
        throw DbError(QStringLiteral("SqlDialect.%1: nome %2 non valido \"%3\"")
                          .arg(QLatin1String(operation), QLatin1String(what), name));
}

QString kindComment(
    DriverKind driver, const QString &table, const ColumnInfo &c, const QString &schema)
{
    return QStringLiteral("COMMENT ON COLUMN %1.%2 IS '%3'")
        .arg(SqlDialect::qualifiedTable(driver, table, schema),
            SqlDialect::identifier(driver, c.name), fieldKindName(c.kind));
}

} // namespace

// Only reserved words are quoted: ORDER becomes "order" on PostgreSQL and "ORDER" on SQLite, while
// ITEMS comes back unchanged. The name must already be a valid identifier, since a quote inside it
// would not be doubled.
QString identifier(DriverKind driver, const QString &name)
{
    if (!reservedWords().contains(name.toUpper()))
        return name;
    // Quoted, so spelt as the engine keeps unquoted names: PostgreSQL in lower case.
    const QString spelt = driver == DriverKind::Postgres ? name.toLower() : name;
    return QLatin1Char('"') + spelt + QLatin1Char('"');
}

QString qualifiedTable(DriverKind driver, const QString &table, const QString &schema)
{
    if (driver != DriverKind::Postgres || schema.isEmpty())
        return identifier(driver, table);
    return schema.toLower() + QLatin1Char('.') + identifier(driver, table);
}

QStringList createSchemaStatements(DriverKind driver, const QString &schema)
{
    if (driver != DriverKind::Postgres || schema.isEmpty())
        return {};
    checkName("createSchemaStatements", "schema", schema);
    return {QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + schema.toLower()};
}

QStringList createTableStatements(DriverKind driver, const QString &table,
    const QList<ColumnInfo> &columns, const QStringList &primaryKey, const QString &schema)
{
    checkName("createTableStatements", "tabella", table);
    QStringList defs;
    // A sole auto-increment key is the engine's own counter: on SQLite the row id, so
    // that any INSERT numbers it, never reusing a number.
    const bool soleKey = primaryKey.size() == 1;
    // Becomes true when the key is written into its column's own definition. The separate PRIMARY
    // KEY clause must then be left out, because the engines refuse a table with two. A key of
    // several fields, such as A and B, takes the other way and ends the list as PRIMARY KEY (A,
    // B).
    bool keyInline = false;
    for (const ColumnInfo &c : columns) {
        checkName("createTableStatements", "campo", c.name);
        const QString name = identifier(driver, c.name);
        if (soleKey && c.kind == FieldKind::AutoInc
            && c.name.compare(primaryKey.first(), Qt::CaseInsensitive) == 0) {
            defs << name
                    + (driver == DriverKind::Sqlite
                            ? QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")
                            : QStringLiteral(
                                " INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
            keyInline = true;
            continue;
        }
        // Other auto-increment fields still count by themselves on PostgreSQL (identity).
        defs << name + QLatin1Char(' ') + columnType(driver, c.kind, c.size);
    }
    if (!primaryKey.isEmpty() && !keyInline) {
        QStringList key;
        for (const QString &k : primaryKey)
            key << identifier(driver, k);
        defs << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", ")));
    }
    // The statements must be run in list order: the comments name columns that exist only after
    // CREATE TABLE.
    QStringList out;
    out << QStringLiteral("CREATE TABLE %1 (%2)")
               .arg(qualifiedTable(driver, table, schema), defs.join(QStringLiteral(", ")));
    if (driver == DriverKind::Postgres) {
        // The column type cannot tell Money from Number: the comment keeps the kind.
        for (const ColumnInfo &c : columns)
            out << kindComment(driver, table, c, schema);
    }
    return out;
}

QStringList addColumnStatements(
    DriverKind driver, const QString &table, const ColumnInfo &column, const QString &schema)
{
    checkName("addColumnStatements", "tabella", table);
    checkName("addColumnStatements", "campo", column.name);
    QStringList out {
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
            .arg(qualifiedTable(driver, table, schema), identifier(driver, column.name),
                columnType(driver, column.kind, column.size))};
    if (driver == DriverKind::Postgres)
        out << kindComment(driver, table, column, schema);
    return out;
}

// An index name must be unique beyond its table, in the schema on PostgreSQL and in the database
// on SQLite, so the table name goes in front: ITEMS and ByCode give items_bycode or ITEMS_ByCode.
// PostgreSQL keeps at most 63 bytes of a name by default, hence the cut. createIndexStatement does
// not call this; it uses index.name as given.
QString indexName(DriverKind driver, const QString &table, const QString &name)
{
    const QString full = table + QLatin1Char('_') + name;
    return driver == DriverKind::Postgres ? full.toLower().left(63) : full;
}

QString createIndexStatement(DriverKind driver, const QString &table, const IndexInfo &index,
    const QList<ColumnInfo> &columns, const QString &schema)
{
    checkName("createIndexStatement", "tabella", table);
    checkName("createIndexStatement", "indice", index.name);
    QStringList cols;
    for (const QString &f : index.fields) {
        checkName("createIndexStatement", "campo", f);
        // Stays null when the field is not in `columns`; the field is then indexed under the name
        // given and without case folding.
        const ColumnInfo *column = nullptr;
        for (const ColumnInfo &c : columns) {
            if (c.name.compare(f, Qt::CaseInsensitive) == 0)
                column = &c;
        }
        const bool text
            = column && (column->kind == FieldKind::Alpha || column->kind == FieldKind::Memo);
        QString col = identifier(driver, column ? column->name : f);
        // Folding applies to text only, as lower() on a number fails on PostgreSQL. NAME becomes
        // NAME COLLATE NOCASE or lower(NAME), and a query has to compare in that same form for the
        // engine to use the index. With a unique index, Ab and AB then count as duplicates.
        if (index.caseInsensitive && text)
            col = driver == DriverKind::Sqlite ? col + QStringLiteral(" COLLATE NOCASE")
                                               : QStringLiteral("lower(%1)").arg(col);
        cols << col;
    }
    // On PostgreSQL the index goes into the table's schema by itself.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name,
            qualifiedTable(driver, table, schema), cols.join(QStringLiteral(", ")));
}

QString createIndexStatement(const QString &table, const IndexInfo &index)
{
    // Without case-insensitive columns the statement is the same on both engines.
    IndexInfo plain = index;
    plain.caseInsensitive = false;
    return createIndexStatement(DriverKind::Sqlite, table, plain, {});
}

// Builds an SQL expression, not a number: both arguments are pasted in as SQL, and the result is
// positive when the first is the later one. julianday counts in days, so half a day, 0.5, times
// 86400 gives 43200 seconds.
QString secondsBetween(const QString &later, const QString &earlier, DriverKind driver)
{
    if (driver == DriverKind::Postgres)
        return QStringLiteral("EXTRACT(EPOCH FROM (%1 - %2))").arg(later, earlier);
    // Timestamps are ISO text on SQLite.
    return QStringLiteral("((julianday(%1) - julianday(%2)) * 86400.0)").arg(later, earlier);
}

} // namespace SqlDialect
