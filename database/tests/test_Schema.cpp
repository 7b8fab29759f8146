/*
 * Builds real databases from the catalogue and compares what the engine stored with what was
 * defined. Most tests run once per engine through SchemaTest, whose helpers tie together the
 * connection, engine and schema of an alias. The usual path is builder to create, dialect to name
 * or describe a table, and checker to list differences, where an empty list means a match. Two
 * plain tests at the end cover where an alias is stored and the command with its exit codes.
 */
#include "CatalogueCommand.h"
#include "SchemaBuilder.h"
#include "SchemaChecker.h"
#include "SchemaTestDb.h"
#include "tables/FieldHelpers.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace CatalogueFields;

namespace {

// googletest makes a new fixture for each test and engine, so each starts from an empty database
// and no order between tests is needed.
class SchemaTest : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so db is never used while null.
        // SQLite needs no server and is not skipped.
        if (GetParam() == DriverKind::Postgres && !SchemaTestDb::postgresConfigured())
            GTEST_SKIP() << "POS_PG_PORT non impostato";
        db = std::make_unique<SchemaTestDb>(GetParam());
    }

    // Builder, checker and dialect must be given the same alias as the statements they go with. On
    // PostgreSQL the connection is shared, and only the schema keeps one alias's tables apart from
    // another's.
    SchemaBuilder builder(const QString &alias)
    {
        return SchemaBuilder(db->connection(alias), GetParam(), db->schema(alias));
    }
    SchemaChecker checker(const QString &alias)
    {
        return SchemaChecker(db->connection(alias), GetParam(), db->schema(alias));
    }
    SchemaDialect dialect(const QString &alias) const
    {
        return SchemaDialect(GetParam(), db->schema(alias));
    }

    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its next
    // line; the SQL is added to the message to show which statement failed.
    void exec(const QString &alias, const QString &sql)
    {
        QSqlQuery q(db->connection(alias));
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " " << sql.toStdString();
    }
    // The column VALORE of the first row.
    QVariant scalar(const QString &alias, const QString &sql)
    {
        // A failing statement or an empty result gives a null value, which reads as 0 or an empty
        // text. The tests therefore compare with values such as 2 or "S", which a failure cannot
        // produce.
        QSqlQuery q(db->connection(alias));
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(QStringLiteral("VALORE"));
    }
    // Turns differences into text, so that a comparison with an empty list prints what differed
    // instead of only a count.
    static QStringList texts(const QList<SchemaDifference> &diffs)
    {
        QStringList r;
        for (const SchemaDifference &d : diffs)
            r << d.text();
        return r;
    }

    std::unique_ptr<SchemaTestDb> db;
};

// T_tavolo without DESCRIZIONE and its SALA index, as an older database had it.
TableDef olderTavolo()
{
    // Works on a copy, because the catalogue's own definition is shared by the other tests.
    TableDef t = *Catalogue::instance().table(Alias::Mat, "T_tavolo");
    t.fields.removeIf([](const FieldDef &f) { return f.name == "DESCRIZIONE"; });
    t.indexes.clear();
    return t;
}

} // namespace

// The widest check: each alias is created from nothing and read back without a difference. Some
// columns are then compared with fixed texts, because builder and checker could agree with each
// other and both be wrong.
TEST_P(SchemaTest, EveryAliasFromEmptyReadsBackAsTheCatalogue)
{
    for (const QString &alias : Catalogue::instance().aliases()) {
        SCOPED_TRACE(alias.toStdString());
        const QList<SchemaChange> changes = builder(alias).createSchema(alias);
        // Changes also include indexes and the like, so only created tables are counted; the
        // number must equal the alias's tables in the catalogue.
        int created = 0;
        for (const SchemaChange &c : changes)
            created += c.kind == SchemaChange::CreatedTable;
        EXPECT_EQ(created, Catalogue::instance().tablesOf(alias).size());
        EXPECT_EQ(texts(checker(alias).check(alias)), QStringList());
    }

    // A key, an index and column types as the engine keeps them.
    const std::optional<StoredTable> tavolo
        = dialect(Alias::Mat).describe(db->connection(Alias::Mat), "T_TAVOLO");
    ASSERT_TRUE(tavolo);
    EXPECT_EQ(tavolo->primaryKey.join(';').toUpper(), "ID");
    // The dialect works out the stored name from the table and the index definition, so the test
    // asks it rather than writing the name down. Only SALA is filled in here; the fields are
    // compared below.
    const StoredIndex *sala
        = tavolo->index(dialect(Alias::Mat)
                            .indexName(*Catalogue::instance().table(Alias::Mat, "T_tavolo"),
                                IndexDef {"SALA", {}, false, false}));
    ASSERT_NE(sala, nullptr);
    EXPECT_EQ(sala->fields.join(';').toUpper(), "ID_SALA;ID");
    EXPECT_EQ(tavolo->column("id_alternativo")->type, "VARCHAR(5)");
    EXPECT_EQ(tavolo->column("DT_STATO")->type, "TIMESTAMP");
    const std::optional<StoredTable> utenti
        = dialect(Alias::Config).describe(db->connection(Alias::Config), "utenti");
    ASSERT_TRUE(utenti);
    EXPECT_EQ(utenti->column("MODISTRU")->type, "BOOLEAN");
    const std::optional<StoredTable> venditat
        = dialect(Alias::Mat).describe(db->connection(Alias::Mat), "venditat");
    // The kind is kept in two ways. SQLite holds it in the declared type, "MONEY DOUBLE";
    // PostgreSQL has plain DOUBLE and keeps the kind in the column comment, which is what tells
    // Money from Number there.
    if (GetParam() == DriverKind::Sqlite) {
        EXPECT_EQ(venditat->column("IMPORTO")->type, "MONEY DOUBLE");
    } else {
        EXPECT_EQ(venditat->column("IMPORTO")->type, "DOUBLE");
        EXPECT_EQ(venditat->column("IMPORTO")->comment, "Money");
        EXPECT_EQ(venditat->column("SCONTO")->comment, "Number");
    }
    const std::optional<StoredTable> gruppi
        = dialect(Alias::Tap).describe(db->connection(Alias::Tap), "A_GRUPPI");
    EXPECT_EQ(gruppi->column("BL_PICTURE")->type, "BLOB");
    EXPECT_EQ(gruppi->column("DD_DESCRIZIONE")->type, "TEXT");
}

// Neither insert gives AUTOINC, so the engine has to number the rows: the first gets 1, the second
// 2, and the maximum is 2.
TEST_P(SchemaTest, RowsGoInUnquotedAndAutoIncrementCounts)
{
    builder(Alias::Mat).createSchema(Alias::Mat);
    builder(Alias::Config).createSchema(Alias::Config);
    exec(Alias::Mat,
        "INSERT INTO " + dialect(Alias::Mat).tableName("T_Errors")
            + " (ID_TAVOLO, QUANTITA) VALUES (5, 2)");
    exec(Alias::Mat,
        "INSERT INTO " + dialect(Alias::Mat).tableName("T_Errors")
            + " (ID_TAVOLO, QUANTITA) VALUES (6, 1)");
    EXPECT_EQ(scalar(Alias::Mat,
                  "SELECT MAX(AUTOINC) AS VALORE FROM " + dialect(Alias::Mat).tableName("T_ERRORS"))
                  .toInt(),
        2);
    // A reserved word among the field names still takes a row.
    const SchemaDialect cfg = dialect(Alias::Config);
    // The field is called INSERT, so it has to go through identifier(); written bare it would be
    // read as the SQL keyword.
    exec(Alias::Config,
        "INSERT INTO " + cfg.tableName("CONFFLAG") + " (ID_PROFILO, NOMEFORM, "
            + cfg.identifier("INSERT") + ") VALUES (1, 'FRM_VENDITA', 'S')");
    EXPECT_EQ(
        scalar(Alias::Config,
            "SELECT " + cfg.identifier("INSERT") + " AS VALORE FROM " + cfg.tableName("confflag"))
            .toString(),
        "S");
}

// Starts from a T_tavolo lacking a column and an index, with two rows in it, and lets createSchema
// bring it up to date. The changes reported, the result of the checker and the rows are all looked
// at.
TEST_P(SchemaTest, UpgradeAddsFieldTableAndIndexAndKeepsRows)
{
    const QString mat = Alias::Mat;
    const TableDef older = olderTavolo();
    builder(mat).createTables({&older});
    const QString tavolo = dialect(mat).tableName("T_tavolo");
    exec(mat, "INSERT INTO " + tavolo + " (ID, ID_SALA, NR_POSTI, FL_STATO) VALUES (1, 1, 4, 'L')");
    exec(mat, "INSERT INTO " + tavolo + " (ID, ID_SALA, NR_POSTI, FL_STATO) VALUES (2, 1, 6, 'C')");
    // Makes sure there is something to upgrade; otherwise the checks below would prove nothing.
    ASSERT_FALSE(checker(mat).check(mat).isEmpty());

    const QList<SchemaChange> changes = builder(mat).createSchema(mat);
    // The flags are gathered with |= because the order of the changes does not matter.
    // recreatedTavolo must stay false: a table made anew would match the catalogue but lose its
    // rows.
    bool addedField = false, addedIndex = false, createdOthers = false, recreatedTavolo = false;
    for (const SchemaChange &c : changes) {
        addedField |= c.kind == SchemaChange::AddedColumn && c.table == "T_tavolo"
            && c.item == "DESCRIZIONE";
        addedIndex
            |= c.kind == SchemaChange::CreatedIndex && c.table == "T_tavolo" && c.item == "SALA";
        createdOthers |= c.kind == SchemaChange::CreatedTable && c.table == "Venditat";
        recreatedTavolo |= c.kind == SchemaChange::CreatedTable && c.table == "T_tavolo";
    }
    EXPECT_TRUE(addedField);
    EXPECT_TRUE(addedIndex);
    EXPECT_TRUE(createdOthers);
    EXPECT_FALSE(recreatedTavolo);
    EXPECT_EQ(texts(checker(mat).check(mat)), QStringList());
    // Both rows are still there and row 2 keeps its 6 seats, so values have not moved to another
    // column.
    EXPECT_EQ(scalar(mat, "SELECT COUNT(*) AS VALORE FROM " + tavolo).toInt(), 2);
    EXPECT_EQ(scalar(mat, "SELECT NR_POSTI AS VALORE FROM " + tavolo + " WHERE ID = 2").toInt(), 6);
    // The added column must also accept a value, not just be listed.
    exec(mat, "UPDATE " + tavolo + " SET DESCRIZIONE = 'Finestra' WHERE ID = 1");
}

// createSchema may be run at each start: the first run reports changes, the second none, and the
// row put in between keeps its 5000.
TEST_P(SchemaTest, SecondRunChangesNothing)
{
    const QString alias = Alias::Palm;
    EXPECT_FALSE(builder(alias).createSchema(alias).isEmpty());
    const QString table = dialect(alias).tableName("T_PALM_PARAM");
    exec(alias,
        "INSERT INTO " + table + " (ID_PALMARE, CD_IP, CD_PORTA) VALUES (1, '192.168.1.20', 5000)");
    EXPECT_TRUE(builder(alias).createSchema(alias).isEmpty());
    EXPECT_EQ(scalar(alias, "SELECT CD_PORTA AS VALORE FROM " + table).toInt(), 5000);
    EXPECT_EQ(texts(checker(alias).check(alias)), QStringList());
}

TEST_P(SchemaTest, CheckerNamesWhatDiffers)
{
    const QString mat = Alias::Mat;
    const QString tavolo = dialect(mat).tableName("T_tavolo");
    // The table below is written by hand and not by the builder, so whatever the dialect needs for
    // its schema has to exist first.
    for (const QString &sql : dialect(mat).createSchemaStatements())
        exec(mat, sql);
    exec(mat,
        "CREATE TABLE " + tavolo
            + " (ID INTEGER PRIMARY KEY, ID_SALA INTEGER, ID_ALTERNATIVO VARCHAR(3))");
    const TableDef *def = Catalogue::instance().table(mat, "T_tavolo");
    const QList<SchemaDifference> diffs = checker(mat).checkTable(*def);
    const QStringList text = texts(diffs);
    // On PostgreSQL the text of a type is followed by a space and the column comment. The
    // hand-made column has no comment, so only the space remains: "VARCHAR(3)  invece di
    // VARCHAR(5) Alpha", with two spaces. On SQLite both additions are empty.
    const QString kind = GetParam() == DriverKind::Postgres ? " Alpha" : "";
    const QString none = GetParam() == DriverKind::Postgres ? " " : "";
    EXPECT_TRUE(text.contains(
        "T_tavolo.ID_ALTERNATIVO: tipo VARCHAR(3)" + none + " invece di VARCHAR(5)" + kind))
        << text.join('\n').toStdString();
    EXPECT_TRUE(text.contains("T_tavolo.NR_POSTI: campo mancante (INTEGER)"));
    EXPECT_TRUE(text.contains("T_tavolo: indice "
        + dialect(mat).indexName(*def, def->indexes.first()) + " mancante (ID_SALA;ID)"));
    // A missing table is reported once, without a further line for each of its fields and indexes.
    EXPECT_EQ(texts(checker(mat).checkTable(*Catalogue::instance().table(mat, "Venditat"))),
        QStringList {"Venditat: tabella mancante"});
}

// Uses a definition of its own, outside the catalogue, with one index that ignores case and one
// that is unique. Each flag must come back on its own index only.
TEST_P(SchemaTest, CaseInsensitiveIndexReadsBack)
{
    TableDef t {{"PROVA"}, "Rubrica", {longInt("ID"), alpha("NOME", 30), date("GIORNO")}, {"ID"},
        {indexOn("NOME_GIORNO", {"NOME", "GIORNO"}, false, true),
            indexOn("UNICO", {"NOME"}, true)}};
    builder("PROVA").createTables({&t});
    EXPECT_EQ(texts(checker("PROVA").checkTable(t)), QStringList());
    const std::optional<StoredTable> info
        = dialect("PROVA").describe(db->connection("PROVA"), "rubrica");
    const StoredIndex *ci = info->index(dialect("PROVA").indexName(t, t.indexes[0]));
    ASSERT_NE(ci, nullptr);
    EXPECT_TRUE(ci->caseInsensitive);
    // The fields must read back as plain names, even if the engine stores an expression to ignore
    // case.
    EXPECT_EQ(ci->fields.join(';').toUpper(), "NOME;GIORNO");
    const StoredIndex *unique = info->index(dialect("PROVA").indexName(t, t.indexes[1]));
    ASSERT_NE(unique, nullptr);
    EXPECT_TRUE(unique->unique);
    EXPECT_FALSE(unique->caseInsensitive);
}

TEST_P(SchemaTest, FailureLeavesTheDatabaseAsItWas)
{
    TableDef good {{"PROVA"}, "Buona", {longInt("ID")}, {"ID"}, {}};
    TableDef bad {{"PROVA"}, "Cattiva", {longInt("ID")}, {"ID"}, {indexOn("X", {"NON_ESISTE"})}};
    // Buona is valid and comes first, so there is work to undo when the index of Cattiva names a
    // field that does not exist. Neither table may remain, so the call has to succeed or fail as a
    // whole.
    EXPECT_THROW(builder("PROVA").createTables({&good, &bad}), std::runtime_error);
    EXPECT_FALSE(dialect("PROVA").describe(db->connection("PROVA"), "Buona"));
    EXPECT_FALSE(dialect("PROVA").describe(db->connection("PROVA"), "Cattiva"));
}

// The last argument names the runs SQLite and PostgreSQL in the test output, in place of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Drivers, SchemaTest,
    ::testing::Values(DriverKind::Sqlite, DriverKind::Postgres),
    [](const ::testing::TestParamInfo<DriverKind> &info) {
        return info.param == DriverKind::Sqlite ? std::string("SQLite") : std::string("PostgreSQL");
    });

// File and schema names are the alias in lower case: CUVOMATEURO becomes cuvomateuro.db in the
// given folder.
TEST(SchemaBuilder, WhereAnAliasLives)
{
    EXPECT_EQ(
        SchemaBuilder::sqliteFileName("/dati/venue", "CUVOMATEURO"), "/dati/venue/cuvomateuro.db");
    EXPECT_EQ(SchemaBuilder::postgresSchemaName("CUVOTAPEURO"), "cuvotapeuro");
}

// The exit codes are 0 for success, 1 when the database differs from the catalogue and 2 for
// arguments that cannot be used.
TEST(CatalogueCommand, PrintsCreatesAndChecks)
{
    QTemporaryDir dir;
    // Each run replaces the text of the one before, so the checks after a run see its output
    // alone.
    auto run = [](const QStringList &args, QString *output) {
        QString out, err;
        QTextStream o(&out), e(&err);
        const int code = runCatalogueCommand(args, o, e);
        o.flush();
        *output = out + err;
        return code;
    };
    QString text;
    EXPECT_EQ(run({"print", Alias::Tap}, &text), 0);
    EXPECT_TRUE(text.contains("Z_PARAMS [CUVOTAPEURO] chiave ID_CODICE"));
    EXPECT_FALSE(text.contains("T_tavolo"));

    // The three runs share a folder and depend on their order: the check fails while it is empty,
    // create fills it, and the same check then passes.
    EXPECT_EQ(run({"check", Alias::Tap, "--sqlite", dir.path()}, &text), 1);
    EXPECT_TRUE(text.contains("A_GRUPPI: tabella mancante"));
    EXPECT_EQ(run({"create", Alias::Tap, "--sqlite", dir.path()}, &text), 0);
    EXPECT_TRUE(text.contains("creata tabella A_TASTI"));
    EXPECT_EQ(run({"check", Alias::Tap, "--sqlite", dir.path()}, &text), 0);
    EXPECT_TRUE(text.contains("CUVOTAPEURO: conforme al catalogo"));

    // An alias that is not in the catalogue and an option that is not supported both end with 2,
    // not with the 1 of a real difference.
    EXPECT_EQ(run({"check", "NESSUNO", "--sqlite", dir.path()}, &text), 2);
    EXPECT_EQ(run({"check", Alias::Tap, "--odbc", "x"}, &text), 2);
}
