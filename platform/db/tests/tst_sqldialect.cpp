/*
 * Fixes the SQL text and the values that SqlDialect produces for SQLite and PostgreSQL, without
 * opening a database. The first tests follow a statement on its way to the engine: local SQL is
 * translated for the driver, named parameters become positional ones, and values are converted
 * going in and coming out. The others deal with schemas: a field kind written as a column type
 * must be read back as the same kind, and the DDL must match literal statements. Statements are
 * compared as whole strings, so even a change of spacing or letter case in the output fails here.
 */
#include "DbError.h"
#include "SqlDialect.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {
// The callback that translate() uses to write a table qualified by an alias. Only the alias is
// lowered: CUVOMATEURO and T_TAVOLO give cuvomateuro.T_TAVOLO.
QString qualify(const QString &alias, const QString &table)
{
    return alias.toLower() + QLatin1Char('.') + table;
}
} // namespace

// A name between two colons is an alias, with or without the double quotes, while :ID with its
// single colon must stay as it is for bindParameters(). A quoted table name loses both the quotes
// and its .db ending.
TEST(SqlDialect, TranslatesLocalSqlPerDriver)
{
    struct Case {
        const char *sql;
        DriverKind driver;
        const char *expected;
    };
    // SQLite has no EXTRACT, so it becomes strftime, whose text is cast to a number: for 1 March
    // '%d' gives '01' and the cast gives 1. PostgreSQL knows EXTRACT and gets it unchanged. The
    // max(T.DATA) row checks that the closing parenthesis is matched by nesting: stopping at the
    // first one would cut the argument short.
    const Case cases[] = {
        {"select EXTRACT(DAY FROM DATA) from T", DriverKind::Sqlite,
            "select CAST(strftime('%d', DATA) AS INTEGER) from T"},
        {"select extract(month from max(T.DATA)) from T", DriverKind::Sqlite,
            "select CAST(strftime('%m', max(T.DATA)) AS INTEGER) from T"},
        {"select EXTRACT(DAY FROM DATA) from T", DriverKind::Postgres,
            "select EXTRACT(DAY FROM DATA) from T"},
        {"select * from \"Venditat.db\" T", DriverKind::Postgres, "select * from Venditat T"},
        {"select * from VENDITAT T, \":CUVOMATEURO:T_TAVOLO\" C", DriverKind::Postgres,
            "select * from VENDITAT T, cuvomateuro.T_TAVOLO C"},
        {"select * from :CUVOMATEURO:T_TAVOLO C where C.ID = :ID", DriverKind::Sqlite,
            "select * from cuvomateuro.T_TAVOLO C where C.ID = :ID"},
        // Quoted text is never touched.
        {"select 'EXTRACT(DAY FROM x) \":A:B\"' from T", DriverKind::Sqlite,
            "select 'EXTRACT(DAY FROM x) \":A:B\"' from T"},
    };
    for (const Case &c : cases) {
        // Compared as std::string so that gtest prints both texts readably when they differ.
        EXPECT_EQ(SqlDialect::translate(QString::fromUtf8(c.sql), c.driver, qualify).toStdString(),
            std::string(c.expected))
            << c.sql;
    }
}

TEST(SqlDialect, BindsNamedParametersPositionally)
{
    QVariantList values;
    // Names match without regard to case, so :a and :A both take the value of A, and :b takes 'x'.
    // The ':not' inside quotes is plain text and ::text is a PostgreSQL cast, so neither counts as
    // a parameter.
    const QString sql = SqlDialect::bindParameters(
        QStringLiteral("select * from T where A = :a and B = ':not' and C = :A and D::text = :b"),
        {{QStringLiteral("A"), 1}, {QStringLiteral("b"), QStringLiteral("x")}}, &values);
    EXPECT_EQ(sql,
        QStringLiteral("select * from T where A = ? and B = ':not' and C = ? and D::text = ?"));
    // One value for each question mark, in the order of the marks: A is used twice and therefore
    // appears twice.
    EXPECT_EQ(values, (QVariantList {1, 1, QStringLiteral("x")}));
    // A parameter without a value is an error and not a NULL, so a misspelt name cannot quietly
    // change what a query finds.
    EXPECT_THROW(
        SqlDialect::bindParameters(QStringLiteral("select :MISSING"), {}, &values), DbError);
}

TEST(SqlDialect, StoresTemporalValuesAsSortableIsoTextOnSqlite)
{
    // SQLite has no date type of its own. ISO text padded with zeros, year first, sorts as the
    // dates do, so comparisons and ORDER BY work on the stored text.
    EXPECT_EQ(SqlDialect::toDb(QDate(2024, 3, 1), DriverKind::Sqlite).toString(),
        QStringLiteral("2024-03-01"));
    EXPECT_EQ(SqlDialect::toDb(QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7)), DriverKind::Sqlite)
                  .toString(),
        QStringLiteral("2024-03-01T09:05:07.000"));
    // PostgreSQL has a real date type, so the value stays a QDate.
    EXPECT_EQ(SqlDialect::toDb(QDate(2024, 3, 1), DriverKind::Postgres).typeId(), QMetaType::QDate);
    // Reading accepts more than toDb() writes: here a space in place of the T, and no
    // milliseconds.
    EXPECT_EQ(SqlDialect::fromDb(QStringLiteral("2024-03-01 09:05:07"), FieldKind::Timestamp)
                  .toDateTime(),
        QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7)));
    // The kind asked for picks the part of a full timestamp: Date drops the time of day, and Time
    // below drops the date.
    EXPECT_EQ(
        SqlDialect::fromDb(QStringLiteral("2024-03-01T09:05:07.000"), FieldKind::Date).toDate(),
        QDate(2024, 3, 1));
    EXPECT_EQ(SqlDialect::fromDb(QStringLiteral("2024-03-01 09:05:07"), FieldKind::Time).toTime(),
        QTime(9, 5, 7));
    EXPECT_EQ(SqlDialect::fromDb(QStringLiteral("09:05"), FieldKind::Time).toTime(), QTime(9, 5));
    // Unreadable text gives a null time and no exception, so one bad value does not stop the
    // reading of a row.
    EXPECT_TRUE(SqlDialect::fromDb(QStringLiteral("rubbish"), FieldKind::Time).toTime().isNull());
}

TEST(SqlDialect, DeclaredTypesGiveBackTheFieldKind)
{
    // What columnType() writes, kindFromDeclared() must read back: 2 drivers by 12 kinds make 24
    // round trips. A kind added to FieldKind is not tested until it is added to this list too.
    for (DriverKind d : {DriverKind::Sqlite, DriverKind::Postgres}) {
        for (FieldKind k : {FieldKind::Alpha, FieldKind::Number, FieldKind::Money, FieldKind::Short,
                 FieldKind::Long, FieldKind::AutoInc, FieldKind::Date, FieldKind::Time,
                 FieldKind::Timestamp, FieldKind::Logical, FieldKind::Memo, FieldKind::Blob}) {
            // PostgreSQL's column comment carries the kind; its type alone cannot tell Money.
            const QString comment = d == DriverKind::Postgres ? fieldKindName(k) : QString();
            // Starts from 0 on each pass, so the 12 checked below can only have come from the
            // declared type.
            int size = 0;
            EXPECT_EQ(
                SqlDialect::kindFromDeclared(d, SqlDialect::columnType(d, k, 12), &size, comment),
                k)
                << fieldKindName(k).toStdString();
            // The length 12 is passed for every kind, but it is checked only for Alpha, which is
            // declared with one, as in VARCHAR(30) below.
            if (k == FieldKind::Alpha) {
                EXPECT_EQ(size, 12);
            }
        }
    }
}

// What the two engines write differently for a table, a column and an index.
TEST(SqlDialect, WritesEachEnginesDdl)
{
    // ORDER is an SQL keyword, so it must come out quoted. PostgreSQL folds unquoted names to
    // lower case but not quoted ones, hence "order" there: the quoted name has to be the folded
    // one.
    const QList<ColumnInfo> cols {{QStringLiteral("ID"), FieldKind::AutoInc, 0},
        {QStringLiteral("DESCRIZIONE"), FieldKind::Alpha, 30},
        {QStringLiteral("ORDER"), FieldKind::Money, 0}};
    // Ignoring case makes sense only for text: DESCRIZIONE gets COLLATE NOCASE or lower(), while
    // the Money column stays plain. The index holds only names, so the column list is passed along
    // to supply the kinds.
    const IndexInfo byName {QStringLiteral("CASSE_DESCR"),
        {QStringLiteral("DESCRIZIONE"), QStringLiteral("ORDER")}, true, false, true};
    // The got lists are computed while the array is built, so an exception from one generator ends
    // the test before the first comparison.
    struct Case {
        const char *name;
        DriverKind driver;
        QStringList got;
        QStringList expected;
    };
    // SQLite ignores the schema it is given, and PostgreSQL lowers it. SQLite allows AUTOINCREMENT
    // only on a single INTEGER PRIMARY KEY, so with a compound key the type name AUTOINC INTEGER
    // carries the kind and the key moves to a clause of its own. PostgreSQL adds a COMMENT for
    // each column, since DOUBLE PRECISION alone does not say Money.
    const Case cases[] = {
        {"sqlite table", DriverKind::Sqlite,
            SqlDialect::createTableStatements(DriverKind::Sqlite, QStringLiteral("CASSE"), cols,
                {QStringLiteral("ID")}, QStringLiteral("cuvomateuro")),
            {QStringLiteral("CREATE TABLE CASSE (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "DESCRIZIONE VARCHAR(30), \"ORDER\" MONEY DOUBLE)")}},
        {"postgres table", DriverKind::Postgres,
            SqlDialect::createTableStatements(DriverKind::Postgres, QStringLiteral("CASSE"), cols,
                {QStringLiteral("ID")}, QStringLiteral("CuvoMatEuro")),
            {QStringLiteral("CREATE TABLE cuvomateuro.CASSE (ID INTEGER GENERATED BY DEFAULT AS "
                            "IDENTITY PRIMARY KEY, DESCRIZIONE VARCHAR(30), \"order\" DOUBLE "
                            "PRECISION)"),
                QStringLiteral("COMMENT ON COLUMN cuvomateuro.CASSE.ID IS 'AutoInc'"),
                QStringLiteral("COMMENT ON COLUMN cuvomateuro.CASSE.DESCRIZIONE IS 'Alpha'"),
                QStringLiteral("COMMENT ON COLUMN cuvomateuro.CASSE.\"order\" IS 'Money'")}},
        {"sqlite compound key", DriverKind::Sqlite,
            SqlDialect::createTableStatements(DriverKind::Sqlite, QStringLiteral("CASSE"),
                cols.mid(0, 2), {QStringLiteral("ID"), QStringLiteral("DESCRIZIONE")}),
            {QStringLiteral("CREATE TABLE CASSE (ID AUTOINC INTEGER, DESCRIZIONE VARCHAR(30), "
                            "PRIMARY KEY (ID, DESCRIZIONE))")}},
        {"sqlite column", DriverKind::Sqlite,
            SqlDialect::addColumnStatements(DriverKind::Sqlite, QStringLiteral("CASSE"),
                {QStringLiteral("ATTIVO"), FieldKind::Logical, 0}),
            {QStringLiteral("ALTER TABLE CASSE ADD COLUMN ATTIVO BOOLEAN")}},
        {"postgres column", DriverKind::Postgres,
            SqlDialect::addColumnStatements(DriverKind::Postgres, QStringLiteral("CASSE"),
                {QStringLiteral("ORA"), FieldKind::Time, 0}, QStringLiteral("cuvomateuro")),
            {QStringLiteral("ALTER TABLE cuvomateuro.CASSE ADD COLUMN ORA TIME WITHOUT TIME ZONE"),
                QStringLiteral("COMMENT ON COLUMN cuvomateuro.CASSE.ORA IS 'Time'")}},
        {"sqlite case-insensitive index", DriverKind::Sqlite,
            {SqlDialect::createIndexStatement(
                DriverKind::Sqlite, QStringLiteral("CASSE"), byName, cols)},
            {QStringLiteral("CREATE UNIQUE INDEX CASSE_DESCR ON CASSE (DESCRIZIONE COLLATE "
                            "NOCASE, \"ORDER\")")}},
        {"postgres case-insensitive index", DriverKind::Postgres,
            {SqlDialect::createIndexStatement(DriverKind::Postgres, QStringLiteral("CASSE"), byName,
                cols, QStringLiteral("cuvomateuro"))},
            {QStringLiteral("CREATE UNIQUE INDEX CASSE_DESCR ON cuvomateuro.CASSE "
                            "(lower(DESCRIZIONE), \"order\")")}},
        {"schema", DriverKind::Postgres,
            SqlDialect::createSchemaStatements(DriverKind::Postgres, QStringLiteral("CUVOTAPEURO")),
            {QStringLiteral("CREATE SCHEMA IF NOT EXISTS cuvotapeuro")}},
        {"no schema on sqlite", DriverKind::Sqlite,
            SqlDialect::createSchemaStatements(DriverKind::Sqlite, QStringLiteral("CUVOTAPEURO")),
            {}},
    };
    // An empty list is a valid result: on SQLite there is no schema to create, so a caller that
    // runs the statements runs none.
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;

    EXPECT_EQ(SqlDialect::indexName(
                  DriverKind::Sqlite, QStringLiteral("Venditad"), QStringLiteral("ARTICOLO")),
        QStringLiteral("Venditad_ARTICOLO"));
    EXPECT_EQ(SqlDialect::indexName(
                  DriverKind::Postgres, QStringLiteral("Venditad"), QStringLiteral("ARTICOLO")),
        QStringLiteral("venditad_articolo"));
    // PostgreSQL cuts identifiers at 63 bytes. Joined by the underscore these names would take 40
    // + 1 + 40 = 81, so indexName() shortens the result itself and the name it returns is one the
    // server can keep whole.
    EXPECT_EQ(SqlDialect::indexName(DriverKind::Postgres, QString(40, QLatin1Char('T')),
                  QString(40, QLatin1Char('I')))
                  .size(),
        63);
    // Names that are not plain identifiers never reach the statement text.
    EXPECT_THROW(SqlDialect::createTableStatements(
                     DriverKind::Sqlite, QStringLiteral("CASSE; DROP TABLE X"), cols, {}),
        DbError);
    // Column names are checked as table names are. A space is enough for a refusal, whereas a
    // keyword such as ORDER is accepted and quoted.
    EXPECT_THROW(SqlDialect::addColumnStatements(DriverKind::Postgres, QStringLiteral("CASSE"),
                     {QStringLiteral("A B"), FieldKind::Long, 0}),
        DbError);
}
