// The batch move between two databases on SQLite and PostgreSQL: its five
// modes, key violations and problems into their own tables, commits.
#include "BatchMove.h"
#include "BrowserTestDb.h"
#include "DbError.h"
#include "TempAliases.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace quorlo;

namespace {

// Fixture with three separate databases: the source m_local, the destination m_remote and
// m_errors, which takes the key violation, problem and changed tables. Keeping the errors apart
// lets a test see that they outlast a rollback in the destination.
class BatchMoveTest : public BrowserTestDb {
protected:
    void prepare() override
    {
        // The starting point the expected rows are worked out from: four source records, an empty
        // ARTICOLI in the destination and no table in the error database. Changing a record here
        // changes the expected texts in nearly every test below.
        m_local = openAlias("LOCALE");
        m_remote = openAlias("REMOTO");
        m_errors = openAlias("ERRORI");
        // PostgreSQL has no type named DOUBLE, so the column type follows the driver.
        const QString dbl = GetParam() == DriverKind::Sqlite ? "DOUBLE" : "DOUBLE PRECISION";
        // The unique index on DESCR gives a second way to collide besides the key CODICE; the
        // append test depends on it.
        for (Database *db : {m_local.get(), m_remote.get()})
            run(*db,
                {"CREATE TABLE ARTICOLI (CODICE INTEGER NOT NULL, DESCR VARCHAR(10), PREZZO " + dbl
                        + ", PRIMARY KEY (CODICE))",
                    "CREATE UNIQUE INDEX " + QString(db == m_local.get() ? "L" : "R")
                        + "_ARTICOLI_DESCR ON ARTICOLI (DESCR)"});
        run(*m_local,
            {"INSERT INTO ARTICOLI VALUES (1, 'PANE', 1.5)",
                "INSERT INTO ARTICOLI VALUES (2, 'ACQUA', 1)",
                "INSERT INTO ARTICOLI VALUES (3, 'VINO', 12.5)",
                "INSERT INTO ARTICOLI VALUES (4, 'CAFFE', 1.2)"});
    }

    // Gives each record as its values joined by "|", such as "2|ACQUA|1". Sorting on the first
    // column makes the order certain, as SQL promises none without it. A null comes out as an
    // empty text, so the two look the same here.
    QStringList rows(Database &db, const QString &table)
    {
        QStringList out;
        QSqlQuery q = db.exec("SELECT * FROM " + table + " ORDER BY 1");
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            out << values.join('|');
        }
        return out;
    }

    // The destination is written in lower case on purpose: the move has to find ARTICOLI whichever
    // way the driver stores the name.
    BatchMoveResult move(Database &from, Database &to, BatchMoveOptions options)
    {
        return runBatchMove({&from, "ARTICOLI"}, {&to, "articoli"}, options, m_errors.get());
    }

    std::unique_ptr<Database> m_local, m_remote, m_errors;
};

TEST_P(BatchMoveTest, AppendKeepsKeyViolationsInTheirTable)
{
    // Code 2 is taken in the destination, so of the four records read 1, 3 and 4 go in and 2 is
    // the one violation. The destination keeps its own record 2, and the source's version goes to
    // the violation table.
    run(*m_remote, {"INSERT INTO ARTICOLI VALUES (2, 'ALTRA', 9)"});
    BatchMoveOptions o;
    o.keyViolTableName = "TB_KeyViolTableName";
    o.problemTableName = "TB_ProblemTableName";
    const BatchMoveResult r = move(*m_local, *m_remote, o);
    EXPECT_EQ(r.read, 4);
    EXPECT_EQ(r.moved, 3);
    EXPECT_EQ(r.keyViolations, 1);
    EXPECT_EQ(r.problems, 0);
    EXPECT_EQ(rows(*m_remote, "ARTICOLI"),
        QStringList({"1|PANE|1.5", "2|ALTRA|9", "3|VINO|12.5", "4|CAFFE|1.2"}));
    EXPECT_EQ(rows(*m_errors, "TB_KeyViolTableName"), QStringList({"2|ACQUA|1"}));
    // No problem: no problem table.
    EXPECT_FALSE(m_errors->hasTable("TB_ProblemTableName"));

    // A unique index other than the key is a key violation too.
    run(*m_local, {"INSERT INTO ARTICOLI VALUES (5, 'ALTRA', 2)"});
    // Leaves only "2|ALTRA|9". Record 2 then collides on the key and record 5 on DESCR, while 1, 3
    // and 4 go in.
    run(*m_remote, {"DELETE FROM ARTICOLI WHERE CODICE <> 2"});
    const BatchMoveResult again = move(*m_local, *m_remote, o);
    EXPECT_EQ(again.keyViolations, 2);
    // Record 2 was also refused by the first move, yet it is listed once: rows of an earlier run
    // do not pile up.
    EXPECT_EQ(rows(*m_errors, "TB_KeyViolTableName"), QStringList({"2|ACQUA|1", "5|ALTRA|2"}));
}

TEST_P(BatchMoveTest, AbortOnKeyViolationRollsBackWhatWasNotCommitted)
{
    run(*m_remote, {"INSERT INTO ARTICOLI VALUES (3, 'ALTRA', 9)"});
    BatchMoveOptions o;
    o.abortOnKeyViol = true;
    o.keyViolTableName = "KV";
    EXPECT_THROW(move(*m_local, *m_remote, o), DbError);
    // Records 1 and 2 went in before 3 collided, and the abort takes them out again.
    EXPECT_EQ(rows(*m_remote, "ARTICOLI"), QStringList({"3|ALTRA|9"}));
    // The refused record is still in the error database after the destination's rollback, so the
    // user can see what stopped the move.
    EXPECT_EQ(rows(*m_errors, "KV"), QStringList({"3|VINO|12.5"}));

    // Committed one record at a time: the two before the violation stay.
    o.commitCount = 1;
    EXPECT_THROW(move(*m_local, *m_remote, o), DbError);
    EXPECT_EQ(rows(*m_remote, "ARTICOLI"), QStringList({"1|PANE|1.5", "2|ACQUA|1", "3|ALTRA|9"}));
}

TEST_P(BatchMoveTest, UpdateReplacesMatchingRecordsAndKeepsTheOldOnes)
{
    // Only key 2 is on both sides; 9 exists just in the destination, and 1, 3 and 4 just in the
    // source. Update therefore touches one record, adds none and leaves 9 alone.
    run(*m_remote,
        {"INSERT INTO ARTICOLI VALUES (2, 'VECCHIA', 0.5)",
            "INSERT INTO ARTICOLI VALUES (9, 'ALTRO', 3)"});
    BatchMoveOptions o;
    o.mode = BatchMode::Update;
    o.changedTableName = "TB_ChangedTableName";
    const BatchMoveResult r = move(*m_local, *m_remote, o);
    EXPECT_EQ(r.moved, 1);
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(rows(*m_remote, "ARTICOLI"), QStringList({"2|ACQUA|1", "9|ALTRO|3"}));
    // The changed table holds the record as it was before the update, not the new values.
    EXPECT_EQ(rows(*m_errors, "TB_ChangedTableName"), QStringList({"2|VECCHIA|0.5"}));

    o.mode = BatchMode::AppendUpdate;
    const BatchMoveResult both = move(*m_local, *m_remote, o);
    // Three records are added and record 2 is matched: moved counts all four, even the one that
    // needed no change.
    EXPECT_EQ(both.moved, 4);
    // Record 2 is already as the source has it: nothing replaced, the changed table kept.
    EXPECT_EQ(both.changed, 0);
    EXPECT_EQ(rows(*m_errors, "TB_ChangedTableName"), QStringList({"2|VECCHIA|0.5"}));
    EXPECT_EQ(rows(*m_remote, "ARTICOLI"),
        QStringList({"1|PANE|1.5", "2|ACQUA|1", "3|VINO|12.5", "4|CAFFE|1.2", "9|ALTRO|3"}));
}

TEST_P(BatchMoveTest, DeleteRemovesTheRecordsWithTheSourceKeys)
{
    // Record 2 differs from the source in DESCR and PREZZO but is still deleted, as the key alone
    // decides. Source keys 1, 3 and 4 find nothing and are not counted.
    run(*m_remote,
        {"INSERT INTO ARTICOLI VALUES (2, 'X', 0)", "INSERT INTO ARTICOLI VALUES (9, 'Y', 0)"});
    BatchMoveOptions o;
    o.mode = BatchMode::Delete;
    const BatchMoveResult r = move(*m_local, *m_remote, o);
    EXPECT_EQ(r.moved, 1);
    EXPECT_EQ(rows(*m_remote, "ARTICOLI"), QStringList({"9|Y|0"}));
}

TEST_P(BatchMoveTest, RecordCountAndMapping)
{
    run(*m_remote,
        {"CREATE TABLE LISTINO (COD INTEGER NOT NULL, NOME VARCHAR(10), "
         "PRIMARY KEY (COD))"});
    BatchMoveOptions o;
    o.recordCount = 2;
    // Each line is destination=source. The blank line is skipped and the spaces around names are
    // trimmed, so two pairs remain: COD from CODICE and NOME from DESCR.
    o.mapping = parseMapping({"COD=CODICE", "", " NOME = DESCR "});
    const BatchMoveResult r
        = runBatchMove({m_local.get(), "ARTICOLI"}, {m_remote.get(), "LISTINO"}, o);
    EXPECT_EQ(r.read, 2);
    EXPECT_EQ(rows(*m_remote, "LISTINO"), QStringList({"1|PANE", "2|ACQUA"}));

    // No field of the same name: no mapping line, and nothing to move.
    EXPECT_TRUE(CreaMapping(*m_local, "ARTICOLI", *m_remote, "LISTINO").isEmpty());
    // Upper case on both sides, because PostgreSQL folds unquoted names to lower case.
    EXPECT_EQ(CreaMapping(*m_local, "ARTICOLI", *m_remote, "ARTICOLI").join(',').toUpper(),
        "CODICE=CODICE,DESCR=DESCR,PREZZO=PREZZO");
    // Without a mapping the fields are paired by name, and these tables share none: an error, not
    // a move of nothing.
    EXPECT_THROW(
        runBatchMove({m_local.get(), "ARTICOLI"}, {m_remote.get(), "LISTINO"}, {}), DbError);
    EXPECT_THROW(parseMapping({"A=B=C"}), DbError);
    // A well-formed line can still name a source field that does not exist; that shows up when the
    // move runs, not in parseMapping.
    o.mapping = parseMapping({"COD=NESSUNO"});
    EXPECT_THROW(
        runBatchMove({m_local.get(), "ARTICOLI"}, {m_remote.get(), "LISTINO"}, o), DbError);
}

TEST_P(BatchMoveTest, ValuesThatDoNotFitAreProblems)
{
    // ACQUA and CAFFE have five letters, one too many for VARCHAR(4). SQLite does not enforce the
    // length, so the move has to check it itself to give the same result on both drivers.
    run(*m_remote,
        {"CREATE TABLE CORTA (CODICE INTEGER NOT NULL, DESCR VARCHAR(4), "
         "PRIMARY KEY (CODICE))"});
    BatchMoveOptions o;
    o.problemTableName = "TB_ProblemTableName";
    const BatchMoveResult r
        = runBatchMove({m_local.get(), "ARTICOLI"}, {m_remote.get(), "CORTA"}, o, m_errors.get());
    EXPECT_EQ(r.moved, 2);
    EXPECT_EQ(r.problems, 2);
    EXPECT_EQ(rows(*m_remote, "CORTA"), QStringList({"1|PANE", "3|VINO"}));
    // The problem table has the source's fields, PREZZO included, though CORTA has no such field.
    EXPECT_EQ(rows(*m_errors, "TB_ProblemTableName"), QStringList({"2|ACQUA|1", "4|CAFFE|1.2"}));

    // A text that is no date is a problem too.
    run(*m_local,
        {"CREATE TABLE DATE_T (ID INTEGER NOT NULL, DATA VARCHAR(10), PRIMARY KEY (ID))",
            "INSERT INTO DATE_T VALUES (1, '2026-12-17')",
            "INSERT INTO DATE_T VALUES (2, 'ieri')"});
    run(*m_remote, {"CREATE TABLE DATE_T (ID INTEGER NOT NULL, DATA DATE, PRIMARY KEY (ID))"});
    // With no problem table named, the bad record is only counted and the good one still goes in.
    const BatchMoveResult dates
        = runBatchMove({m_local.get(), "DATE_T"}, {m_remote.get(), "DATE_T"}, {});
    EXPECT_EQ(dates.moved, 1);
    EXPECT_EQ(dates.problems, 1);
    EXPECT_EQ(rows(*m_remote, "DATE_T"), QStringList({"1|2026-12-17"}));

    o.abortOnProblem = true;
    run(*m_remote, {"DELETE FROM CORTA"});
    EXPECT_THROW(
        runBatchMove({m_local.get(), "ARTICOLI"}, {m_remote.get(), "CORTA"}, o, m_errors.get()),
        DbError);
    // Record 1 fits and went in first, but the abort on record 2 undoes it.
    EXPECT_TRUE(rows(*m_remote, "CORTA").isEmpty());
}

TEST_P(BatchMoveTest, CopyMakesTheTableAndNeverOverwritesItsSource)
{
    BatchMoveOptions o;
    o.mode = BatchMode::Copy;
    const BatchMoveResult r
        = runBatchMove({m_local.get(), "ARTICOLI"}, {m_remote.get(), "COPIA"}, o);
    EXPECT_EQ(r.moved, 4);
    EXPECT_EQ(rows(*m_remote, "COPIA"), rows(*m_local, "ARTICOLI"));
    EXPECT_EQ(m_remote->primaryKey("COPIA").join(',').toUpper(), "CODICE");

    // Copied onto itself it would be emptied first: refused, nothing lost.
    EXPECT_THROW(
        runBatchMove({m_local.get(), "ARTICOLI"}, {m_local.get(), "Articoli"}, o), DbError);
    EXPECT_EQ(rows(*m_local, "ARTICOLI").size(), 4);
    // A name that is not a plain identifier never reaches the SQL.
    EXPECT_THROW(
        runBatchMove({m_local.get(), "ARTICOLI"}, {m_remote.get(), "X; DROP TABLE ARTICOLI"}, o),
        DbError);
    o.mode = BatchMode::Append;
    o.keyViolTableName = "KV; DROP";
    EXPECT_THROW(
        runBatchMove({m_local.get(), "ARTICOLI"}, {m_remote.get(), "COPIA"}, o, m_errors.get()),
        DbError);
    // These reads would themselves throw if a DROP had run. The count of 0 is the state left by
    // prepare(), as no move here writes to the remote ARTICOLI.
    EXPECT_EQ(rows(*m_remote, "ARTICOLI").size(), 0);
    EXPECT_EQ(rows(*m_remote, "COPIA").size(), 4);
}

TEST(BatchMoveText, NumberBoxes)
{
    // Text that is no number, a negative number and an empty box all give 0, which as a record
    // count means all records.
    EXPECT_EQ(numberOrZero("25"), 25);
    EXPECT_EQ(numberOrZero(" 3 "), 3);
    EXPECT_EQ(numberOrZero("tutti"), 0);
    EXPECT_EQ(numberOrZero("-4"), 0);
    EXPECT_EQ(numberOrZero(""), 0);
}

// TEST_P cases run only through an instantiation such as this; the plain TEST above does not need
// it.
BROWSER_DB_INSTANTIATE(BatchMoveTest);

} // namespace

namespace {

// The error tables go into the folder's own database, as the browser opens a
// folder: its "*.sqlite" file, or a new one when it has none.
TEST(BatchMoveErrors, ErrorDatabaseOfAFolder)
{
    // Declared before the databases opened in it, so the folder is deleted after they are
    // destroyed.
    QTemporaryDir dir;
    Database db {TestSupport::session()};
    openErrorDatabase(db, dir.path());
    EXPECT_EQ(QFileInfo(db.filePath()).fileName(), "Quorlo.sqlite");
    db.close();

    QTemporaryDir data;
    AliasParams p;
    p.name = "DATI";
    p.path = data.path();
    p.fileName = "CUVOMATEURO.sqlite";
    Database existing {TestSupport::session()};
    existing.open(p);
    existing.exec("CREATE TABLE T (ID INTEGER)");
    Database errors {TestSupport::session()};
    openErrorDatabase(errors, data.path());
    EXPECT_EQ(QFileInfo(errors.filePath()).fileName(), "CUVOMATEURO.sqlite");
    // Finding T shows that the file already there was opened, not a new one of the same name.
    EXPECT_TRUE(errors.hasTable("T"));

    Database missing {TestSupport::session()};
    // A folder that does not exist is an error; it is not created.
    EXPECT_THROW(openErrorDatabase(missing, dir.filePath("nessuna")), DbError);
}

} // namespace
