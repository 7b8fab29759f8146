/*
 * Checks the way from a section of dbengine.ini to an open connection, and what that connection
 * reports about its tables. The plain tests write an ini file or a private directory into a
 * temporary folder and read the outcome back; the DbConfigTest cases run once per engine on
 * DbFixture's database. Tests that open a database go through TestSupport::session(), so the
 * config file or private directory has to be set there before the open. The structure tests change
 * a schema and compare the different views of it, and the last test covers the text form of dates
 * and times.
 */
#include "Database.h"
#include "DbEngineConfig.h"
#include "DbError.h"
#include "DbFixture.h"
#include "EngineInfo.h"
#include "FieldKind.h"
#include "Session.h"
#include "SqlDialect.h"
#include "Table.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTime>

TEST(DbEngineConfig, ReadsAddsAndRemovesAliases)
{
    QTemporaryDir dir;
    // One alias per driver, next to the [Engine] section, which holds settings and is no alias.
    const QString ini = TestSupport::writeFile(dir.filePath(QStringLiteral("dbengine.ini")),
        "[Engine]\nTablePassword=abcd\n"
        "[CUVOMATEURO]\nDRIVER=SQLITE\nPATH=data\\mat\n"
        "[CUVORCONFIGEURO]\nDRIVER=POSTGRES\nHOST=db1\nPORT=5433\n"
        "DATABASE=pos\nUSER=cassa\nPASSWORDENV=POS_TEST_PW\n");
    // The ini holds only the name of the variable, so the value must be in the environment before
    // the alias is read.
    qputenv("POS_TEST_PW", "segreta");
    DbEngineConfig config(ini);
    EXPECT_EQ(config.aliasNames(),
        (QStringList {QStringLiteral("CUVOMATEURO"), QStringLiteral("CUVORCONFIGEURO")}));

    // Asked for in lower case, the alias is found all the same. Its relative path is taken from
    // the ini file's folder with the backslash turned, so data\mat becomes data/mat below dir, and
    // the file name keeps the capitals of the section.
    const AliasParams mat = config.alias(QStringLiteral("cuvomateuro"));
    EXPECT_EQ(mat.driver, DriverKind::Sqlite);
    EXPECT_EQ(mat.path, QDir(dir.path()).filePath(QStringLiteral("data/mat")));
    EXPECT_EQ(mat.filePath(), mat.path + QStringLiteral("/CUVOMATEURO.sqlite"));

    const AliasParams conf = config.alias(QStringLiteral("CUVORCONFIGEURO"));
    EXPECT_EQ(conf.driver, DriverKind::Postgres);
    EXPECT_EQ(conf.port, 5433);
    // The section has no SCHEMA line, so the schema is the alias name in lower case.
    EXPECT_EQ(conf.schema, QStringLiteral("cuvorconfigeuro"));
    EXPECT_EQ(conf.password, QStringLiteral("segreta"));
    EXPECT_THROW(config.alias(QStringLiteral("NESSUNO")), DbError);
    // The section exists, yet asking for it as an alias fails like an unknown name.
    EXPECT_THROW(config.alias(QStringLiteral("Engine")), DbError);

    AliasParams added;
    added.name = QStringLiteral("MAGAZZINOEURO");
    added.path = QStringLiteral("/srv/mag");
    config.addAlias(added);
    config.removeAlias(QStringLiteral("cuvomateuro"));
    // A second object reads the file anew, which proves that both changes reached the disk and not
    // just the memory of config.
    DbEngineConfig again(ini);
    EXPECT_TRUE(again.hasAlias(QStringLiteral("MAGAZZINOEURO")));
    EXPECT_FALSE(again.hasAlias(QStringLiteral("CUVOMATEURO")));
    // value(0) gives an empty string for an empty list, so a missing line fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(again.aliasParamLines(QStringLiteral("MAGAZZINOEURO")).value(0),
        QStringLiteral("PATH=/srv/mag"));
    // The resolved password is never written back.
    EXPECT_FALSE(TestSupport::readFile(ini).contains("segreta"));
    // The session takes the table password from the [Engine] section of the same file, which must
    // have survived the alias changes above.
    TestSupport::session().setConfigFileName(ini);
    EXPECT_EQ(TestSupport::session().tablePassword(), QStringLiteral("abcd"));
}

TEST(Session, PrivateDirectoryHoldsTheStationsTemporaryDatabase)
{
    QTemporaryDir dir;
    EXPECT_THROW(TestSupport::session().setPrivateDir(QString()), DbError);
    // PRIV does not exist yet in the fresh temporary folder; the file found in it below shows that
    // it gets created on the way.
    TestSupport::session().setPrivateDir(dir.filePath(QStringLiteral("PRIV")));
    Database temp {TestSupport::session()};
    // No ini file is written in this test: the private database needs only the directory and a
    // name.
    temp.openPrivate(QStringLiteral("CUVOTEMPEURO"));
    temp.exec(QStringLiteral("CREATE TABLE M_COMANDA_TOUCH (ID INTEGER)"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("PRIV/CUVOTEMPEURO.sqlite"))));
    EXPECT_EQ(temp.driver(), DriverKind::Sqlite);
}

// The temporary alias is the station's own file whatever the venue's
// dbengine.ini says of it, so stations sharing one database never share
// their work tables.
TEST(Session, TemporaryAliasIsAlwaysTheStationsOwnFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("dbengine.ini"));
    TestSupport::writeFile(ini,
        "[CUVOMATEURO]\nDRIVER=POSTGRES\nHOST=127.0.0.1\nDATABASE=pos\n"
        "[cuvotempeuro]\nDRIVER=POSTGRES\nHOST=127.0.0.1\nDATABASE=pos\nSCHEMA=comune\n");
    DbEngineConfig config(ini);
    // The section asks for PostgreSQL and a shared schema, and its name is in lower case; the
    // answer is SQLite regardless.
    const AliasParams temp = config.alias(QStringLiteral("CUVOTEMPEURO"));
    EXPECT_EQ(temp.driver, DriverKind::Sqlite);
    EXPECT_TRUE(temp.stationOwn);
    // An ordinary alias in the same file keeps its driver, so the rule touches the temporary alias
    // alone.
    EXPECT_EQ(config.alias(QStringLiteral("CUVOMATEURO")).driver, DriverKind::Postgres);

    // Even without a section of its own, and written back as SQLite only.
    config.removeAlias(QStringLiteral("CUVOTEMPEURO"));
    // Removing the section does not remove the alias, which is known without one.
    EXPECT_TRUE(config.hasAlias(QStringLiteral("CUVOTEMPEURO")));
    AliasParams shared;
    shared.name = QStringLiteral("CUVOTEMPEURO");
    shared.driver = DriverKind::Postgres;
    shared.schema = QStringLiteral("comune");
    // The driver and schema asked for are dropped on writing: a single DRIVER=SQLITE line is left,
    // with no SCHEMA.
    config.addAlias(shared);
    EXPECT_EQ(config.aliasParamLines(QStringLiteral("CUVOTEMPEURO")),
        QStringList {QStringLiteral("DRIVER=SQLITE")});

    // Opened by name, it is the file in the private directory.
    TestSupport::session().setConfigFileName(ini);
    // This directory decides where the file lies, so it must be set before the open.
    TestSupport::session().setPrivateDir(dir.filePath(QStringLiteral("stazione1")));
    Database db {TestSupport::session()};
    db.open(QStringLiteral("CUVOTEMPEURO"));
    EXPECT_EQ(db.driver(), DriverKind::Sqlite);
    EXPECT_EQ(db.filePath(), dir.filePath(QStringLiteral("stazione1/CUVOTEMPEURO.sqlite")));
    EXPECT_TRUE(QFileInfo::exists(db.filePath()));
}

// Gives the cases a suite name of their own. SetUpDb is not overridden, so the database starts
// empty and a test that needs the articles calls createFixture itself.
class DbConfigTest : public DbFixture { };

TEST_P(DbConfigTest, OpensAliasesOnSeveralConnectionsWithCaseInsensitiveNames)
{
    createFixture(*m_db);
    EXPECT_EQ(m_db->driver(), GetParam());
    EXPECT_TRUE(m_db->hasTable(QStringLiteral("tab_arti")));
    // A file-style .DB ending on the table name is accepted and ignored.
    EXPECT_TRUE(m_db->hasTable(QStringLiteral("Tab_Arti.DB")));
    // A SQLite database is known by its file, a PostgreSQL one by its schema.
    if (isSqlite())
        EXPECT_FALSE(m_db->filePath().isEmpty());
    else
        EXPECT_FALSE(m_db->schema().isEmpty());

    // The same alias on a second connection sees the same tables.
    auto second = openDb();
    Table t(second.get(), QStringLiteral("Tab_arti"));
    t.open();
    // Once opened, the table stands on its first row, article 1.
    EXPECT_EQ(t.recordCount(), 5);
    EXPECT_EQ(t.fieldByName(QStringLiteral("descrizione")).asString(),
        QStringLiteral("Pizza Margherita"));

    // A second alias: another schema or file.
    addAlias(QStringLiteral("OTHERDB"));
    auto other = openDb(QStringLiteral("OTHERDB"));
    EXPECT_FALSE(other->hasTable(QStringLiteral("TAB_ARTI")));
    // The three are m_db, second and other, all still alive here; missing is declared only later
    // and must stay so for this count.
    EXPECT_EQ(EngineInfo::openDatabases(TestSupport::session()).size(), 3);
    EXPECT_FALSE(EngineInfo::versionText(*m_db).trimmed().endsWith(QLatin1Char(' ')));
    EXPECT_FALSE(EngineInfo::users(*m_db).isEmpty());

    Database missing {TestSupport::session()};
    EXPECT_THROW(missing.open(QStringLiteral("NOALIAS")), DbError);
}

TEST_P(DbConfigTest, ReportsFieldKindsAndHandsOutTypedValues)
{
    createFixture(*m_db);
    // Joined into one string, the kinds are checked for order as well as value, and a failure
    // prints the whole list.
    QStringList kinds;
    for (const ColumnInfo &c : m_db->columns(QStringLiteral("TAB_ARTI")))
        kinds << fieldKindName(c.kind);
    EXPECT_EQ(kinds.join(QLatin1Char(',')),
        QStringLiteral("Long,Alpha,Money,Short,Date,Time,Alpha,Memo,Alpha,Timestamp,Alpha"));
    // An AutoInc column is reported as a kind apart from Long, on both engines.
    EXPECT_EQ(m_db->columns(QStringLiteral("ORDD")).first().kind, FieldKind::AutoInc);
    EXPECT_EQ(m_db->primaryKey(QStringLiteral("ordt")).size(), 2);

    // No search is made, so every value up to the edit belongs to article 1 as createFixture wrote
    // it.
    Table t(m_db.get(), QStringLiteral("TAB_ARTI"));
    t.open();
    EXPECT_EQ(t.fieldByName(QStringLiteral("DESCRIZIONE")).size(), 30);
    EXPECT_EQ(t.value(QStringLiteral("DATAINS")).typeId(), QMetaType::QDate);
    EXPECT_EQ(t.fieldByName(QStringLiteral("DATAINS")).asDate(), QDate(2024, 3, 1));
    EXPECT_EQ(t.fieldByName(QStringLiteral("ORA")).asTime(), QTime(12, 1));
    // As text, dates and times read as in every grid and export.
    EXPECT_EQ(t.fieldByName(QStringLiteral("DATAINS")).asString(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("ORA")).asString(), QStringLiteral("12:01:00"));
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("PREZZO")).asFloat(), 6.5);
    // A Short field hands out an Int value, not a short.
    EXPECT_EQ(t.value(QStringLiteral("GRUPPO")).typeId(), QMetaType::Int);
    EXPECT_TRUE(t.fieldByName(QStringLiteral("NOTE")).isNull());
    EXPECT_EQ(t.fieldByName(QStringLiteral("ATTIVO")).asString(), QStringLiteral("S"));

    // The milliseconds matter: asDateTime must return them, while the text form ends at the
    // seconds.
    const QDateTime stamp(QDate(2024, 5, 6), QTime(7, 8, 9, 123));
    t.edit();
    t.setValue(QStringLiteral("DATAMODIFICA"), stamp);
    // 36 characters go into a field of 30. PostgreSQL refuses text that is too long for a
    // VARCHAR(30), so the cut has to happen before the row is written.
    t.setValue(
        QStringLiteral("DESCRIZIONE"), QStringLiteral("A name longer than thirty characters"));
    t.post();
    // A second Table reads the row from the database, not from what t still holds in memory.
    Table again(m_db.get(), QStringLiteral("TAB_ARTI"));
    again.open();
    EXPECT_EQ(again.fieldByName(QStringLiteral("DATAMODIFICA")).asDateTime(), stamp);
    EXPECT_EQ(again.fieldByName(QStringLiteral("DATAMODIFICA")).asString(),
        QStringLiteral("06/05/2024 07:08:09"));
    // Alpha values are cut to the field's size, as the original did.
    EXPECT_EQ(again.fieldByName(QStringLiteral("DESCRIZIONE")).asString(),
        QStringLiteral("A name longer than thirty char"));
}

// The structure a connection keeps follows DDL run through it, DDL taken back by a
// rollback, and tables that another connection creates after it has read the catalogue.
TEST_P(DbConfigTest, KeptStructureFollowsChangesToTheSchema)
{
    createFixture(*m_db);
    // Both helpers ask m_db again on each call, so they show what the connection believes at that
    // moment. Names are raised to upper case because PostgreSQL folds unquoted names to lower
    // case.
    const auto columnNames = [this](const QString &table) {
        QStringList names;
        for (const ColumnInfo &c : m_db->columns(table))
            names << c.name.toUpper();
        return names;
    };
    const auto indexNames = [this](const QString &table) {
        QStringList names;
        for (const IndexInfo &ix : m_db->indexes(table))
            names << ix.name.toUpper();
        return names;
    };
    // This first read makes the connection take in the structure. Without it the checks after the
    // ALTER could pass on a first read and would say nothing about a kept copy going stale.
    ASSERT_TRUE(indexNames(QStringLiteral("TAB_ARTI")).contains(QStringLiteral("TAB_ARTI_GRUPPO")));
    EXPECT_FALSE(columnNames(QStringLiteral("TAB_ARTI")).contains(QStringLiteral("EXTRA")));

    m_db->exec(QStringLiteral("ALTER TABLE TAB_ARTI ADD COLUMN EXTRA INTEGER"));
    EXPECT_TRUE(columnNames(QStringLiteral("TAB_ARTI")).contains(QStringLiteral("EXTRA")));
    m_db->exec(SqlDialect::createIndexStatement(QStringLiteral("TAB_ARTI"),
        IndexInfo {QStringLiteral("TAB_ARTI_EXTRA"), {QStringLiteral("EXTRA")}, false, false}));
    EXPECT_TRUE(indexNames(QStringLiteral("TAB_ARTI")).contains(QStringLiteral("TAB_ARTI_EXTRA")));

    m_db->startTransaction();
    m_db->exec(SqlDialect::createIndexStatement(QStringLiteral("TAB_ARTI"),
        IndexInfo {QStringLiteral("TAB_ARTI_NOTE"), {QStringLiteral("UTENTE")}, false, false}));
    // Read inside the transaction, so the new index is already part of what the connection knows
    // when the rollback takes it away.
    EXPECT_TRUE(indexNames(QStringLiteral("TAB_ARTI")).contains(QStringLiteral("TAB_ARTI_NOTE")));
    m_db->rollback();
    EXPECT_FALSE(indexNames(QStringLiteral("TAB_ARTI")).contains(QStringLiteral("TAB_ARTI_NOTE")));

    // m_db has read the catalogue by now and runs none of this DDL itself, so it has to notice the
    // new table on its own.
    auto other = openDb();
    for (const QString &sql : SqlDialect::createTableStatements(GetParam(), QStringLiteral("NUOVA"),
             {{QStringLiteral("ID"), FieldKind::Long, 0},
                 {QStringLiteral("NOME"), FieldKind::Alpha, 10}},
             {QStringLiteral("ID")}))
        other->exec(sql);
    EXPECT_EQ(columnNames(QStringLiteral("nuova")),
        (QStringList {QStringLiteral("ID"), QStringLiteral("NOME")}));
    EXPECT_EQ(m_db->primaryKey(QStringLiteral("NUOVA")).size(), 1);
    // An unknown table is an error, not an empty column list.
    EXPECT_THROW(m_db->columns(QStringLiteral("MANCANTE")), DbError);
}

// One reader gives a table's structure to the kept structure, to the schema tools and
// to the table browser: the same key and indexes on both engines, a case-insensitive
// index (lower(x) on PostgreSQL) read back as its field.
TEST_P(DbConfigTest, OneReaderGivesTheSameStructureToEveryUser)
{
    const QList<ColumnInfo> columns = {{QStringLiteral("CODICE"), FieldKind::Long, 0},
        {QStringLiteral("NOME"), FieldKind::Alpha, 20},
        {QStringLiteral("NR"), FieldKind::Short, 0}};
    for (const QString &sql : SqlDialect::createTableStatements(
             GetParam(), QStringLiteral("RUBRICA"), columns, {QStringLiteral("CODICE")}))
        m_db->exec(sql);
    // The last flag asks for an index without regard to case; this form of the call also takes the
    // engine, the columns and the schema.
    m_db->exec(SqlDialect::createIndexStatement(GetParam(), QStringLiteral("RUBRICA"),
        IndexInfo {QStringLiteral("RUBRICA_NOME"), {QStringLiteral("NOME")}, false, false, true},
        columns, m_db->schema()));
    m_db->exec(SqlDialect::createIndexStatement(GetParam(), QStringLiteral("RUBRICA"),
        IndexInfo {QStringLiteral("RUBRICA_NR"), {QStringLiteral("NR"), QStringLiteral("NOME")},
            true, false},
        columns, m_db->schema()));

    // Works on lists of IndexInfo and of StoredIndex alike, as both have name and fields. An
    // absent index gives "(none)", which then shows up in the failed comparison.
    const auto fieldsOf = [](const auto &list, const QString &name) {
        for (const auto &ix : list) {
            if (ix.name.compare(name, Qt::CaseInsensitive) == 0)
                return ix.fields.join(QLatin1Char(',')).toUpper();
        }
        return QStringLiteral("(none)");
    };
    // The kept structure: kinds, key and the indexes of plain fields.
    const QList<IndexInfo> kept = m_db->indexes(QStringLiteral("rubrica"));
    // The order of the fields is part of the check: NR,NOME is not the same index as NOME,NR.
    EXPECT_EQ(fieldsOf(kept, QStringLiteral("RUBRICA_NR")), QStringLiteral("NR,NOME"));
    EXPECT_EQ(m_db->primaryKey(QStringLiteral("RUBRICA")).join(QLatin1Char(',')).toUpper(),
        QStringLiteral("CODICE"));
    // ASSERT rather than EXPECT, since at(1) on the next line needs the columns to be there.
    ASSERT_EQ(m_db->columns(QStringLiteral("RUBRICA")).size(), 3);
    EXPECT_EQ(m_db->columns(QStringLiteral("RUBRICA")).at(1).size, 20);

    // The whole structure, as the table browser shows it.
    const StoredTable all = m_db->structure(QStringLiteral("Rubrica"));
    ASSERT_EQ(all.columns.size(), 3);
    EXPECT_EQ(all.columns.at(1).kind, FieldKind::Alpha);
    EXPECT_EQ(all.columns.at(1).type, QStringLiteral("VARCHAR(20)"));
    EXPECT_EQ(all.columns.at(2).kind, FieldKind::Short);
    // Stops the test when the index is not found, because the lines below dereference the result.
    ASSERT_TRUE(all.index(QStringLiteral("RUBRICA_NOME")));
    EXPECT_TRUE(all.index(QStringLiteral("RUBRICA_NOME"))->caseInsensitive);
    // Although PostgreSQL stores lower(x), the index must count as one on a plain field and not as
    // an expression.
    EXPECT_FALSE(all.index(QStringLiteral("RUBRICA_NOME"))->expression);
    EXPECT_EQ(fieldsOf(all.indexes, QStringLiteral("RUBRICA_NOME")), QStringLiteral("NOME"));
    ASSERT_TRUE(all.index(QStringLiteral("RUBRICA_NR")));
    EXPECT_TRUE(all.index(QStringLiteral("RUBRICA_NR"))->unique);
    EXPECT_FALSE(all.index(QStringLiteral("RUBRICA_NR"))->caseInsensitive);

    // The schema tools' view: the same, without the key's own index.
    const std::optional<StoredTable> tools = SqlDialect::storedTable(
        m_db->connection(), GetParam(), m_db->schema(), QStringLiteral("rubrica"));
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->primaryKey.join(QLatin1Char(',')).toUpper(), QStringLiteral("CODICE"));
    // RUBRICA_NOME and RUBRICA_NR only; the index behind the primary key would make it three.
    ASSERT_EQ(tools->indexes.size(), 2);
    // Each index is looked up by name in the browser's view and must have the same fields in the
    // same order.
    for (const StoredIndex &i : tools->indexes)
        EXPECT_EQ(i.fields.join(QLatin1Char(',')).toUpper(), fieldsOf(all.indexes, i.name))
            << i.name.toStdString();
    EXPECT_THROW(m_db->structure(QStringLiteral("MANCANTE")), DbError);
}

// GoogleTest runs TEST_P cases only for a suite that is instantiated.
POS_DB_INSTANTIATE(DbConfigTest);

// A date, time or timestamp reads the same in a field's text, a grid and an export.
TEST(FieldKind, CalendarValuesHaveOneTextAndOtherKindsNone)
{
    // Day and month differ, so a swap of the two would show: 05/03/2026 is 5 March.
    const QDate day(2026, 3, 5);
    const QTime time(7, 4, 9);
    struct Case {
        QVariant value;
        FieldKind kind;
        // Without a value, the kind has no calendar text at all, which is not the same as an empty
        // text.
        std::optional<QString> expected;
    };
    // The Alpha case looks like a date but yields nothing: the field's kind decides, not the
    // content.
    const Case cases[] = {
        {day, FieldKind::Date, QStringLiteral("05/03/2026")},
        {time, FieldKind::Time, QStringLiteral("07:04:09")},
        {QDateTime(day, time), FieldKind::Timestamp, QStringLiteral("05/03/2026 07:04:09")},
        {QStringLiteral("05/03/2026"), FieldKind::Alpha, std::nullopt},
        {2.5, FieldKind::Money, std::nullopt},
        {true, FieldKind::Logical, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fieldCalendarText(c.value, c.kind), c.expected)
            << fieldKindName(c.kind).toStdString();
}
