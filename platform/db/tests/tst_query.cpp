#include "Database.h"
#include "DbError.h"
#include "DbFixture.h"
#include "Query.h"
#include "RowWrite.h"
#include "SqlDialect.h"
#include "SqlFragment.h"
#include "Table.h"

#include <QSqlQuery>
#include <tuple>

class QueryTest : public SeededDbFixture { };

TEST_P(QueryTest, BindsParametersAndRunsTheLocalSqlOnBothDrivers)
{
    Query q(m_db.get());
    q.setSql(QStringLiteral("select A.CODICE, A.DESCRIZIONE, A.DATAINS from Tab_Arti A "
                            "where A.DATAINS >= :DA and EXTRACT(MONTH FROM A.DATAINS) = :MESE "
                            "order by A.CODICE"));
    q.setParam(QStringLiteral("DA"), QDate(2024, 3, 2));
    q.setParam(QStringLiteral("mese"), 3);
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.fieldByName(QStringLiteral("codice")).asInteger(), 2);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATAINS")).asDate(), QDate(2024, 3, 2));
    // A column read from a table keeps its kind: a date is a QDate on both drivers.
    EXPECT_EQ(q.value(QStringLiteral("DATAINS")).typeId(), QMetaType::QDate);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATAINS")).kind(), FieldKind::Date);
    EXPECT_THROW(q.edit(), DbError); // queries are read-only

    // A value that looks like SQL stays a value.
    Query injection(m_db.get());
    injection.setSql(QStringLiteral("select CODICE from TAB_ARTI where DESCRIZIONE = :D"));
    injection.setParam(QStringLiteral("D"), QStringLiteral("x' or '1'='1"));
    injection.open();
    EXPECT_TRUE(injection.isEmpty());

    // Implicit join, names in any letter case, a day extracted from a date.
    Query join(m_db.get());
    join.setSql(QStringLiteral("select T.PROGRESSIVO, count(*) as RIGHE, sum(a.prezzo) as TOTALE "
                               "from ORDT T, ordd D, TAB_ARTI A "
                               "where D.PROGRESSIVO = T.PROGRESSIVO and A.CODICE = D.ARTICOLO "
                               "and EXTRACT(DAY FROM A.DATAINS) <= :GIORNO "
                               "group by T.PROGRESSIVO order by T.PROGRESSIVO"));
    join.setParam(QStringLiteral("GIORNO"), 3);
    join.open();
    ASSERT_EQ(join.recordCount(), 2);
    EXPECT_EQ(join.fieldByName(QStringLiteral("righe")).asInteger(), 2);
    EXPECT_DOUBLE_EQ(join.fieldByName(QStringLiteral("TOTALE")).asFloat(), 8.0);
    join.next();
    EXPECT_EQ(join.fieldByName(QStringLiteral("PROGRESSIVO")).asInteger(), 2);

    Query update(m_db.get());
    update.setSql(QStringLiteral("update TAB_ARTI set ATTIVO = :A where GRUPPO = :G"));
    update.setParam(QStringLiteral("A"), QStringLiteral("N"));
    update.setParam(QStringLiteral("G"), 1);
    EXPECT_EQ(update.execSql(), 2);
}

TEST_P(QueryTest, NamedParametersBindEachRunOfTheSameText)
{
    // Each name in any case, a name used twice, and a text run again with other values.
    const QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM TAB_ARTI WHERE CODICE >= :Da AND CODICE <= :A AND :da > 0");
    for (const auto &[da, a, expected] : {std::tuple {1, 5, 5}, {2, 3, 2}, {4, 4, 1}}) {
        const QVariantMap p {{QStringLiteral("DA"), da}, {QStringLiteral("a"), a}};
        Database::Statement kept = m_db->execCached(sql, p);
        EXPECT_TRUE(kept->next());
        EXPECT_EQ(kept->value(0).toInt(), expected) << da << ".." << a << " kept";
        QSqlQuery once = m_db->exec(sql, p);
        EXPECT_TRUE(once.next());
        EXPECT_EQ(once.value(0).toInt(), expected) << da << ".." << a;
    }
    // A missing value is refused every time, not only when the text is new.
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(m_db->exec(sql, {{QStringLiteral("DA"), 1}}), DbError);
}

TEST_P(QueryTest, MacrosCarryOnlyFixedTextAndWhitelistedNames)
{
    Query q(m_db.get());
    q.setSql(QStringLiteral("select * from %TABELLA where %CONDIZIONE order by CODICE"));
    SqlFragment where("GRUPPO = ");
    where.param(QStringLiteral("G"), 2) << " and ";
    where.name(QStringLiteral("A.ATTIVO")) << " = ";
    where.param(QStringLiteral("ATT"), QStringLiteral("S"));
    SqlFragment table;
    table.name(QStringLiteral("tab_arti")) << " A";
    q.setMacro(QStringLiteral("TABELLA"), table);
    q.setMacro(QStringLiteral("CONDIZIONE"), where);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODICE")).asInteger(), 4);
    q.close();

    // Anything but a known or allowed name is refused before the SQL runs.
    const char *refused[] = {"TAB_ARTI; DROP TABLE TAB_ARTI", "NESSUNA_TABELLA", "A.CODICE OR 1=1",
        "':x'", ":NOALIAS:TAB_ARTI"};
    for (const char *name : refused) {
        SqlFragment bad;
        bad.name(QString::fromUtf8(name));
        q.setMacro(QStringLiteral("TABELLA"), bad);
        EXPECT_THROW(q.open(), DbError) << name;
    }
    SqlFragment allowed;
    allowed.name(QStringLiteral("ARTICOLI_VISTA"));
    q.setMacro(QStringLiteral("TABELLA"), allowed);
    EXPECT_THROW(q.expandedSql(), DbError);
    q.allowNames({QStringLiteral("articoli_vista")});
    EXPECT_NO_THROW(q.expandedSql());

    Query unset(m_db.get());
    unset.setSql(QStringLiteral("select * from TAB_ARTI where %COND"));
    EXPECT_THROW(unset.open(), DbError);
    EXPECT_TRUE(m_db->hasTable(QStringLiteral("TAB_ARTI")));
}

TEST_P(QueryTest, JoinsAcrossAliasesWithQualifiedNames)
{
    addAlias(QStringLiteral("PROVADB"));
    auto prova = openDb(QStringLiteral("PROVADB"));
    prova->exec(QStringLiteral("CREATE TABLE VENDITAT (PROGRESSIVO INTEGER, NTAVOLO INTEGER)"));
    prova->exec(QStringLiteral("INSERT INTO VENDITAT VALUES (7, 12)"));
    prova->exec(QStringLiteral("INSERT INTO VENDITAT VALUES (8, 99)"));

    Query q(prova.get());
    q.setSql(
        QStringLiteral("select T.PROGRESSIVO from VENDITAT T %TABELLA where T.NTAVOLO = C.TAVOLO"));
    SqlFragment from(", ");
    from.name(QStringLiteral(":TESTDB:ORDT")) << " C";
    q.setMacro(QStringLiteral("TABELLA"), from);
    q.allowNames({QStringLiteral("ORDT")});
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("PROGRESSIVO")).asInteger(), 7);

    Query quoted(prova.get());
    quoted.setSql(QStringLiteral("select count(*) as N from VENDITAT T, \":TESTDB:ORDT\" C "
                                 "where T.NTAVOLO = C.TAVOLO"));
    quoted.open();
    EXPECT_EQ(quoted.fieldByName(QStringLiteral("N")).asInteger(), 1);
}

// A statement kept prepared between runs holds no rows and no read snapshot
// once its run is over: another connection's commit shows at the next run, a
// run of the same text while the first is still read gets its own rows, and a
// change of structure is seen.
TEST_P(QueryTest, KeptStatementsReadFreshRowsNestAndFollowStructureChanges)
{
    const QString sql = QStringLiteral("select PREZZO from TAB_ARTI where CODICE = :C");
    const auto price = [&](int codice) {
        Query q(m_db.get());
        q.setSql(sql);
        q.setParam(QStringLiteral("C"), codice);
        q.open();
        return q.isEmpty() ? -1.0 : q.fieldByName(QStringLiteral("PREZZO")).asFloat();
    };
    const double before = price(1);
    std::unique_ptr<Database> other = openDb();
    other->exec(QStringLiteral("update TAB_ARTI set PREZZO = :P where CODICE = 1"),
        {{QStringLiteral("P"), before + 10}});
    EXPECT_DOUBLE_EQ(price(1), before + 10);

    // Nested runs of one text, the outer one read after the inner one.
    {
        Database::Statement outer = m_db->execCached(sql, {{QStringLiteral("C"), 1}});
        {
            Database::Statement inner = m_db->execCached(sql, {{QStringLiteral("C"), 2}});
            ASSERT_TRUE(inner->next());
            EXPECT_NE(inner->value(0).toDouble(), before + 10);
        }
        ASSERT_TRUE(outer->next());
        EXPECT_DOUBLE_EQ(outer->value(0).toDouble(), before + 10);
    }
    // The writer is not held up by the reads kept prepared (SQLite: no read
    // lock left behind), and a failed statement leaves the next run usable.
    other->exec(QStringLiteral("update TAB_ARTI set PREZZO = 1 where CODICE = 1"));
    EXPECT_DOUBLE_EQ(price(1), 1.0);
    EXPECT_THROW(m_db->execCached(QStringLiteral("select NONESISTE from TAB_ARTI")), DbError);
    EXPECT_DOUBLE_EQ(price(1), 1.0);

    Query all(m_db.get());
    all.setSql(QStringLiteral("select * from TAB_ARTI where CODICE = :C"));
    all.setParam(QStringLiteral("C"), 1);
    all.open();
    EXPECT_EQ(all.fieldIndex(QStringLiteral("EXTRA")), -1);
    all.close();
    m_db->exec(QStringLiteral("alter table TAB_ARTI add column EXTRA integer"));
    m_db->exec(QStringLiteral("update TAB_ARTI set EXTRA = 7"));
    all.open();
    EXPECT_EQ(all.fieldByName(QStringLiteral("EXTRA")).asInteger(), 7);
}

TEST_P(QueryTest, RowsGoInTogetherWithTheirValuesAndNulls)
{
    // More rows than one statement takes, runs with other columns between them, a null,
    // a date: every row as given, none twice.
    QList<QVariantMap> rows;
    for (int n = 100; n < 500; ++n) {
        QVariantMap r {{QStringLiteral("CODICE"), n},
            {QStringLiteral("DESCRIZIONE"), QStringLiteral("Articolo %1").arg(n)},
            {QStringLiteral("PREZZO"), n / 4.0}};
        if (n % 150 == 0)
            r.insert(QStringLiteral("DATAINS"), QDate(2024, 5, 2));
        if (n == 300)
            r.insert(QStringLiteral("DESCRIZIONE"), QVariant());
        rows << r;
    }
    RowWrite::insertRows(*m_db, QStringLiteral("TAB_ARTI"), rows);
    RowWrite::insertRows(*m_db, QStringLiteral("TAB_ARTI"), {});
    QSqlQuery q = m_db->exec(QStringLiteral(
        "SELECT CODICE, DESCRIZIONE, PREZZO, DATAINS FROM TAB_ARTI WHERE CODICE >= 100 "
        "ORDER BY CODICE"));
    int n = 100;
    while (q.next()) {
        ASSERT_EQ(q.value(0).toInt(), n);
        if (n == 300)
            EXPECT_TRUE(q.value(1).isNull());
        else
            EXPECT_EQ(q.value(1).toString(), QStringLiteral("Articolo %1").arg(n));
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), n / 4.0);
        EXPECT_EQ(SqlDialect::fromDb(q.value(3), FieldKind::Date).toDate(),
            n % 150 == 0 ? QDate(2024, 5, 2) : QDate())
            << n;
        ++n;
    }
    EXPECT_EQ(n, 500);
    // A row the table refuses (a key given twice) fails the whole call.
    EXPECT_THROW(RowWrite::insertRows(*m_db, QStringLiteral("TAB_ARTI"),
                     {{{QStringLiteral("CODICE"), 600}}, {{QStringLiteral("CODICE"), 600}}}),
        DbError);
}

TEST_P(QueryTest, RefreshedStatisticsTellTheEngineATablesNewSize)
{
    QList<QVariantMap> rows;
    for (int n = 100; n < 400; ++n)
        rows << QVariantMap {{QStringLiteral("CODICE"), n}};
    RowWrite::insertRows(*m_db, QStringLiteral("TAB_ARTI"), rows);
    // A missing table is skipped; SQLite has nothing to refresh.
    m_db->refreshStatistics({QStringLiteral("tab_arti"), QStringLiteral("NO_SUCH_TABLE")});
    if (m_db->driver() != DriverKind::Postgres)
        return;
    QSqlQuery q
        = m_db->exec(QStringLiteral("SELECT c.reltuples FROM pg_class c JOIN pg_namespace n "
                                    "ON n.oid = c.relnamespace WHERE c.relname = 'tab_arti' "
                                    "AND n.nspname = current_schema()"));
    ASSERT_TRUE(q.next());
    QSqlQuery all = m_db->exec(QStringLiteral("SELECT COUNT(*) FROM TAB_ARTI"));
    ASSERT_TRUE(all.next());
    EXPECT_EQ(q.value(0).toInt(), all.value(0).toInt());
}

POS_DB_INSTANTIATE(QueryTest);
