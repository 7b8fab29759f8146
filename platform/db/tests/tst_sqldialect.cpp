#include "DbError.h"
#include "SqlDialect.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {
QString qualify(const QString &alias, const QString &table)
{
    return alias.toLower() + QLatin1Char('.') + table;
}
} // namespace

TEST(SqlDialect, TranslatesLocalSqlPerDriver)
{
    struct Case {
        const char *sql;
        DriverKind driver;
        const char *expected;
    };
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
        EXPECT_EQ(SqlDialect::translate(QString::fromUtf8(c.sql), c.driver, qualify).toStdString(),
            std::string(c.expected))
            << c.sql;
    }
}

TEST(SqlDialect, BindsNamedParametersPositionally)
{
    QVariantList values;
    const QString sql = SqlDialect::bindParameters(
        QStringLiteral("select * from T where A = :a and B = ':not' and C = :A and D::text = :b"),
        {{QStringLiteral("A"), 1}, {QStringLiteral("b"), QStringLiteral("x")}}, &values);
    EXPECT_EQ(sql,
        QStringLiteral("select * from T where A = ? and B = ':not' and C = ? and D::text = ?"));
    EXPECT_EQ(values, (QVariantList {1, 1, QStringLiteral("x")}));
    EXPECT_THROW(
        SqlDialect::bindParameters(QStringLiteral("select :MISSING"), {}, &values), DbError);
}

TEST(SqlDialect, StoresTemporalValuesAsSortableIsoTextOnSqlite)
{
    EXPECT_EQ(SqlDialect::toDb(QDate(2024, 3, 1), DriverKind::Sqlite).toString(),
        QStringLiteral("2024-03-01"));
    EXPECT_EQ(SqlDialect::toDb(QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7)), DriverKind::Sqlite)
                  .toString(),
        QStringLiteral("2024-03-01T09:05:07.000"));
    EXPECT_EQ(SqlDialect::toDb(QDate(2024, 3, 1), DriverKind::Postgres).typeId(), QMetaType::QDate);
    EXPECT_EQ(SqlDialect::fromDb(QStringLiteral("2024-03-01 09:05:07"), FieldKind::Timestamp)
                  .toDateTime(),
        QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7)));
    EXPECT_EQ(
        SqlDialect::fromDb(QStringLiteral("2024-03-01T09:05:07.000"), FieldKind::Date).toDate(),
        QDate(2024, 3, 1));
    EXPECT_EQ(SqlDialect::fromDb(QStringLiteral("2024-03-01 09:05:07"), FieldKind::Time).toTime(),
        QTime(9, 5, 7));
    EXPECT_EQ(SqlDialect::fromDb(QStringLiteral("09:05"), FieldKind::Time).toTime(), QTime(9, 5));
    EXPECT_TRUE(SqlDialect::fromDb(QStringLiteral("rubbish"), FieldKind::Time).toTime().isNull());
}

TEST(SqlDialect, DeclaredTypesGiveBackTheFieldKind)
{
    for (DriverKind d : {DriverKind::Sqlite, DriverKind::Postgres}) {
        for (FieldKind k : {FieldKind::Alpha, FieldKind::Number, FieldKind::Money, FieldKind::Short,
                 FieldKind::Long, FieldKind::AutoInc, FieldKind::Date, FieldKind::Time,
                 FieldKind::Timestamp, FieldKind::Logical, FieldKind::Memo, FieldKind::Blob}) {
            // PostgreSQL's column comment carries the kind; its type alone cannot tell Money.
            const QString comment = d == DriverKind::Postgres ? fieldKindName(k) : QString();
            int size = 0;
            EXPECT_EQ(
                SqlDialect::kindFromDeclared(d, SqlDialect::columnType(d, k, 12), &size, comment),
                k)
                << fieldKindName(k).toStdString();
            if (k == FieldKind::Alpha) {
                EXPECT_EQ(size, 12);
            }
        }
    }
}
