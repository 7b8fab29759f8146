#include "Database.h"
#include "DbError.h"
#include "HelperProcess.h"
#include "IniFile.h"
#include "OperatorText.h"
#include "QuorloFixture.h"
#include "QuorloUtils.h"
#include "RecordLocks.h"
#include "SqlHelpers.h"
#include "TDmQuorlo.h"
#include "Table.h"
#include "TempAliases.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace quorlo;

namespace {

class ScriptedPrompter : public QuorloPrompter {
public:
    QStringList asked;
    QList<bool> answers; // taken in order; Yes when none is left
    bool Conferma(const QString &text) override
    {
        asked << QStringLiteral("?") + text;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    void Messaggio(const QString &text) override { asked << QStringLiteral("!") + text; }
};

const QString Mat = QStringLiteral("CUVOMATEURO");

QString stored(Database &db, const QString &table, const QString &field, const QString &where)
{
    const QVariant q = SqlHelpers::primo(db,
        QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table
            + QStringLiteral(" WHERE ") + where);
    return q.isValid() ? q.toString() : QString();
}

// The browser on the main alias, asking nothing before a post.
struct Browser {
    ScriptedPrompter ui;
    TDmQuorlo dm {TestSupport::session(), ui};
    Browser()
    {
        dm.confermaRecord = false;
        dm.ConnettiDatabase(Mat, QString());
    }
};

// The browser on the main alias, and another program's connection to the same database.
struct BrowserAndOther {
    ScriptedPrompter ui;
    TDmQuorlo dm {TestSupport::session(), ui};
    Database other {TestSupport::session()};
    BrowserAndOther()
    {
        dm.ConnettiDatabase(Mat, QString());
        other.open(Mat);
    }
    // An operator's description as stored, read by the other program.
    QString descrizione(int id)
    {
        return stored(other, "T_operatore", "DESCRIZIONE", QStringLiteral("ID = %1").arg(id));
    }
    // One field of a row of the SQL grid's result edited and posted.
    void modifica(int id, const QString &field, const QString &value)
    {
        Dataset &ds = *dm.datasetSql();
        ASSERT_TRUE(ds.locate(QStringLiteral("ID"), {id}));
        ds.edit();
        ds.setValue(field, value);
        ds.post();
    }
};

} // namespace

class TDmQuorloTest : public QuorloDbTest { };

TEST_P(TDmQuorloTest, AliasTablesAndAnEditedRow)
{
    ScriptedPrompter ui;
    TDmQuorlo dm(TestSupport::session(), ui);
    dm.ConnettiDatabase(Mat, QString());
    // A record lock makes the lock table exist on SQLite; it is never listed.
    {
        Database other {TestSupport::session()};
        other.open(Mat);
        Table t(&other, QStringLiteral("T_iva"));
        t.open();
        t.edit();
        t.cancel();
    }
    const QStringList tables = dm.CaricaListaTabelle();
    EXPECT_TRUE(tables.contains(dm.database()->tableName(QStringLiteral("T_operatore"))));
    for (const QString &t : tables)
        EXPECT_NE(t.compare(RecordLocks::lockTableName(), Qt::CaseInsensitive), 0);

    dm.ApriTabella(QStringLiteral("t_operatore"));
    EXPECT_EQ(dm.Caption(), QStringLiteral("Quorlo 32 - CUVOMATEURO\\") + dm.tableName());
    Table &t = *dm.table();
    ASSERT_EQ(t.recordCount(), 3);
    EXPECT_TRUE(dm.CampiIndicizzati().contains(QStringLiteral("ID"), Qt::CaseInsensitive));

    // Not confirmed: the record stays in editing and nothing is written.
    ASSERT_TRUE(t.locate(QStringLiteral("ID"), {1}));
    t.edit();
    t.setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("Mario Verdi"));
    ui.answers = {false};
    EXPECT_THROW(t.post(), AbortError);
    EXPECT_TRUE(t.isEditing());
    EXPECT_EQ(ui.asked.last(), QStringLiteral("?Confermi la modifica?"));
    EXPECT_EQ(stored(*dm.database(), "T_operatore", "DESCRIZIONE", "ID = 1"),
        QStringLiteral("Mario Rossi"));
    ui.answers = {true};
    t.post();
    EXPECT_EQ(stored(*dm.database(), "T_operatore", "DESCRIZIONE", "ID = 1"),
        QStringLiteral("Mario Verdi"));

    // The transaction shows in the caption; a rollback takes the change back.
    dm.StartTransaction();
    EXPECT_TRUE(dm.Caption().endsWith(QStringLiteral(" - in transaction")));
    dm.confermaRecord = false;
    t.edit();
    t.setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("Provvisorio"));
    t.post();
    dm.Rollback();
    EXPECT_FALSE(dm.Caption().endsWith(QStringLiteral(" - in transaction")));
    EXPECT_EQ(stored(*dm.database(), "T_operatore", "DESCRIZIONE", "ID = 1"),
        QStringLiteral("Mario Verdi"));

    // Another source without the table: no table stays open.
    dm.ConnettiDatabase(QStringLiteral("CUVORCONFIGEURO"), QString());
    dm.CaricaListaTabelle();
    EXPECT_FALSE(dm.RiapriTabella());
    EXPECT_FALSE(t.active());
    EXPECT_TRUE(dm.tableName().isEmpty());
}

TEST_P(TDmQuorloTest, FindWrapsAroundAndReplaceAllVisitsEachRecordOnce)
{
    Browser b;
    TDmQuorlo &dm = b.dm;
    ScriptedPrompter &ui = b.ui;
    dm.ApriTabella(QStringLiteral("T_operatore"));
    Table &t = *dm.table();
    t.setIndexFieldNames(QStringLiteral("ID"));
    t.first();
    TDmQuorlo::Ricerca r {QStringLiteral("DESCRIZIONE"), QStringLiteral("rossi"), false, false};

    // From the first record (Mario Rossi) the search starts at the next one, finds
    // nothing to the end and asks to start again.
    ui.answers = {true};
    EXPECT_TRUE(dm.Trova(t, r));
    EXPECT_EQ(t.value("ID").toInt(), 1);
    EXPECT_EQ(ui.asked.last(), QStringLiteral("?Valore cercato non trovato.\nRicomincio da capo?"));

    r.matchCase = true;
    ui.asked.clear();
    ui.answers = {true};
    EXPECT_FALSE(dm.Trova(t, r));
    EXPECT_EQ(ui.asked.last(),
        QStringLiteral("!Valore cercato non trovato. \nTornato al punto di partenza"));

    r.matchCase = false;
    r.wholeWord = true;
    t.first();
    ui.answers = {true};
    EXPECT_FALSE(dm.Trova(t, r));

    // A replacement holding the search text ends after one round.
    r.wholeWord = false;
    r.text = QStringLiteral("a");
    const int replaced = dm.SostituisciTutto(t, r, QStringLiteral("aa"));
    EXPECT_EQ(replaced, 3);
    EXPECT_EQ(stored(*dm.database(), "T_operatore", "DESCRIZIONE", "ID = 2"),
        QStringLiteral("Giuliaa Bianchi"));

    // Replace one asks first.
    t.first();
    r.text = QStringLiteral("luca");
    ui.answers = {true};
    EXPECT_TRUE(dm.Sostituisci(t, r, QStringLiteral("Marco")));
    EXPECT_EQ(ui.asked.last(), QStringLiteral("?Vuoi sostituire questa occorrenza di luca ?"));
    EXPECT_EQ(stored(*dm.database(), "T_operatore", "DESCRIZIONE", "ID = 3"),
        QStringLiteral("Marcoa Esposito"));
}

// A query on one table with a condition and an order is live: its rows in the order asked,
// edited in the grid. Constrained, a row the condition would no longer hold is refused and
// nothing of it is written. An order the grid cannot keep opens read-only.
TEST_P(TDmQuorloTest, SingleTableQueryWithAConditionIsEditable)
{
    Browser b;
    TDmQuorlo &dm = b.dm;
    dm.OpenSQL(QStringLiteral("select *\nfrom T_iva\nwhere IVA > 5 order by DESCRIZIONE;"));
    ASSERT_TRUE(dm.datasetSqlLive());
    Dataset &live = *dm.datasetSql();
    ASSERT_EQ(live.recordCount(), 2);
    live.first();
    EXPECT_EQ(live.value(QStringLiteral("ID")).toInt(), 10); // "IVA 10%" before "IVA 22%"
    live.edit();
    live.setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("IVA ridotta"));
    live.post();
    EXPECT_EQ(
        stored(*dm.database(), "T_iva", "DESCRIZIONE", "ID = 10"), QStringLiteral("IVA ridotta"));

    dm.ImpostaConstrained(true);
    live.edit();
    live.setValue(QStringLiteral("IVA"), 5.0);
    EXPECT_THROW(live.post(), DbError);
    live.cancel();
    EXPECT_EQ(stored(*dm.database(), "T_iva", "IVA", "ID = 10").toDouble(), 10.0);
    live.edit();
    live.setValue(QStringLiteral("IVA"), 12.0);
    live.post();
    EXPECT_EQ(stored(*dm.database(), "T_iva", "IVA", "ID = 10").toDouble(), 12.0);
    // A new row outside the condition is refused as well.
    live.append();
    live.setValue(QStringLiteral("ID"), 30);
    live.setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("Esente"));
    live.setValue(QStringLiteral("IVA"), 0.0);
    EXPECT_THROW(live.post(), DbError);
    live.cancel();
    EXPECT_EQ(stored(*dm.database(), "T_iva", "DESCRIZIONE", "ID = 30"), QString());

    // A list of the table's fields is live too, and the grid shows those in its order.
    dm.OpenSQL(QStringLiteral("SELECT descrizione, ID FROM T_iva WHERE IVA > 5"));
    ASSERT_TRUE(dm.datasetSqlLive());
    EXPECT_EQ(dm.campiSql().join(QLatin1Char(',')).toUpper(), QStringLiteral("DESCRIZIONE,ID"));
    EXPECT_EQ(dm.datasetSql()->recordCount(), 2);

    for (const char *readOnly : {"SELECT * FROM T_iva ORDER BY IVA DESC",
             "SELECT ID AS CODICE, IVA FROM T_iva WHERE IVA > 5", "SELECT DISTINCT IVA FROM T_iva",
             "SELECT T_iva.ID FROM T_iva, T_operatore", "SELECT * FROM T_iva GROUP BY ID"}) {
        dm.OpenSQL(QString::fromLatin1(readOnly));
        EXPECT_FALSE(dm.datasetSqlLive()) << readOnly;
        EXPECT_TRUE(dm.campiSql().isEmpty()) << readOnly;
    }
    // A field the table does not have: the engine's refusal, nothing left open.
    EXPECT_THROW(dm.OpenSQL(QStringLiteral("SELECT ID, NESSUNO FROM T_iva")), DbError);
    EXPECT_FALSE(dm.datasetSqlLive());
}

TEST_P(TDmQuorloTest, SqlStatementsAsTyped)
{
    Browser b;
    TDmQuorlo &dm = b.dm;
    dm.ApriTabella(QStringLiteral("T_iva"));
    EXPECT_EQ(dm.SqlAutomatica(), QStringLiteral("SELECT * FROM T_IVA"));

    // One whole table: live, edited in the grid.
    dm.OpenSQL(dm.SqlAutomatica());
    ASSERT_TRUE(dm.datasetSqlLive());
    Dataset &live = *dm.datasetSql();
    EXPECT_EQ(live.recordCount(), 3);
    ASSERT_TRUE(live.locate(QStringLiteral("ID"), {22}));
    live.edit();
    live.setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("IVA ordinaria"));
    live.post();
    EXPECT_EQ(
        stored(*dm.database(), "T_iva", "DESCRIZIONE", "ID = 22"), QStringLiteral("IVA ordinaria"));

    // A join: read-only rows.
    dm.OpenSQL(QStringLiteral(
        "SELECT a.ID, b.DESCRIZIONE FROM T_iva a JOIN T_Reparti b ON b.ID = a.ID / 4 "
        "ORDER BY a.ID"));
    EXPECT_FALSE(dm.datasetSqlLive());
    ASSERT_EQ(dm.datasetSql()->recordCount(), 2);
    EXPECT_FALSE(dm.datasetSql()->canModify());

    // A command: the new table is listed at once.
    dm.ExecSQL(QStringLiteral("CREATE TABLE PROVA_SQL (ID INTEGER PRIMARY KEY, NOME VARCHAR(20))"));
    EXPECT_TRUE(dm.tabelle().contains(QStringLiteral("PROVA_SQL"), Qt::CaseInsensitive));
    dm.ExecSQL(QStringLiteral("INSERT INTO PROVA_SQL (ID, NOME) VALUES (1, 'x:y'' ; -- :Z')"));
    EXPECT_EQ(
        stored(*dm.database(), "PROVA_SQL", "NOME", "ID = 1"), QStringLiteral("x:y' ; -- :Z"));

    // The engine's own message reaches the user.
    try {
        dm.OpenSQL(QStringLiteral("SELECT NONESISTE FROM T_iva"));
        FAIL() << "nessun errore";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NONESISTE"), Qt::CaseInsensitive))
            << e.message().toStdString();
        // In Italian first, as the operator reads it without the operations' names.
        EXPECT_TRUE(OperatorText::forDisplay(e.message())
                        .startsWith(QStringLiteral("Istruzione SQL non eseguita")))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("Query.open")))
            << e.message().toStdString();
    }
    EXPECT_THROW(dm.ExecSQL(QStringLiteral("DELETE FROM NONESISTE")), DbError);
    // A failed statement inside a transaction leaves it usable.
    dm.StartTransaction();
    EXPECT_THROW(dm.ExecSQL(QStringLiteral("INSERT INTO NONESISTE VALUES (1)")), DbError);
    dm.ExecSQL(QStringLiteral("INSERT INTO PROVA_SQL (ID, NOME) VALUES (2, 'b')"));
    dm.Commit();
    EXPECT_EQ(stored(*dm.database(), "PROVA_SQL", "NOME", "ID = 2"), QStringLiteral("b"));
    // Empty text: nothing runs.
    EXPECT_NO_THROW(dm.ExecSQL(QStringLiteral("  \n")));

    // The filter on the current table.
    dm.EseguiFiltro(QStringLiteral("ID > 5"));
    EXPECT_TRUE(dm.datasetSqlLive());
    EXPECT_EQ(dm.datasetSql()->recordCount(), 2);
    dm.CancellaFiltro();
    EXPECT_EQ(dm.datasetSql()->recordCount(), 3);
}

TEST_P(TDmQuorloTest, EmptyingAndDeletingTablesAfterTwoQuestions)
{
    ScriptedPrompter ui;
    TDmQuorlo dm(TestSupport::session(), ui);
    dm.ConnettiDatabase(Mat, QString());
    dm.ExecSQL(QStringLiteral("CREATE TABLE PROVA_A (ID INTEGER PRIMARY KEY)"));
    dm.ExecSQL(QStringLiteral("CREATE TABLE PROVA_B (ID INTEGER PRIMARY KEY)"));
    dm.ExecSQL(QStringLiteral("INSERT INTO PROVA_A (ID) VALUES (1)"));
    dm.ExecSQL(QStringLiteral("INSERT INTO PROVA_A (ID) VALUES (2)"));
    const QString a = dm.database()->tableName(QStringLiteral("PROVA_A"));
    const QString b = dm.database()->tableName(QStringLiteral("PROVA_B"));
    dm.ApriTabella(a);

    ui.answers = {true, false};
    EXPECT_FALSE(dm.SvuotaTabelle({a}));
    EXPECT_EQ(dm.table()->recordCount(), 2);
    ui.asked.clear();
    EXPECT_TRUE(dm.SvuotaTabelle({a}));
    EXPECT_EQ(ui.asked,
        QStringList({QStringLiteral("?Confermi lo svuotamento della tabella ") + a + "?",
            QStringLiteral("?Tutto il contenuto della tabella ") + a
                + " andrà irrimediabilmente perso. Continuare?"}));
    EXPECT_TRUE(dm.table()->active());
    EXPECT_EQ(dm.table()->recordCount(), 0);

    ui.asked.clear();
    EXPECT_TRUE(dm.CancellaTabelle({a, b}));
    EXPECT_EQ(ui.asked,
        QStringList({QStringLiteral("?Confermi la cancellazione fisica delle tabelle ") + a + ", "
                + b + "?",
            QStringLiteral("?Le tabelle ") + a + ", " + b
                + " e il loro contenuto andrà irrimediabilmente perso. Continuare?"}));
    EXPECT_FALSE(dm.tabelle().contains(a));
    EXPECT_FALSE(dm.tabelle().contains(b));
    EXPECT_FALSE(dm.database()->hasTable(a));
    EXPECT_FALSE(dm.table()->active());
}

TEST_P(TDmQuorloTest, EngineFactsOfTheVersionTab)
{
    ScriptedPrompter ui;
    TDmQuorlo dm(TestSupport::session(), ui);
    dm.ConnettiDatabase(Mat, QString());
    const QStringList lines = dm.CaricaInfoBde();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Percorso file CFG: \t")));
    EXPECT_EQ(lines.filter(QStringLiteral("Sessioni Attive: \t")).size(), 1);
    const bool network = !lines.filter(QStringLiteral("Tipo di rete: ")).isEmpty();
    EXPECT_EQ(network, isPostgres());
    EXPECT_EQ(!lines.filter(QStringLiteral("Nome utente in rete: ")).isEmpty(), isPostgres());
    EXPECT_FALSE(lines.filter(QStringLiteral("Versione BDE: \t")).first().endsWith('\t'));
    const QString language
        = lines.filter(QStringLiteral("Language Driver: \t")).first().section('\t', 1);
    EXPECT_FALSE(language.isEmpty());
    EXPECT_EQ(language, language.toUpper());
}

// Cached edits on the SQL tab's live result: kept until applied together (all or none, in
// the browser's transaction when one is open), or dropped; and what each update mode does
// to a row another program changed after it was read.
TEST_P(TDmQuorloTest, SqlGridCachedEditsAndUpdateModes)
{
    BrowserAndOther b;
    TDmQuorlo &dm = b.dm;
    const QString descrizione = QStringLiteral("DESCRIZIONE");

    dm.ImpostaCachedUpdates(true);
    dm.OpenSQL(QStringLiteral("SELECT * FROM T_operatore"));
    ASSERT_TRUE(dm.datasetSqlLive());
    Dataset &ds = *dm.datasetSql();
    b.modifica(1, descrizione, QStringLiteral("Primo"));
    b.modifica(2, descrizione, QStringLiteral("Secondo"));
    // Edited twice before applying: the second edit starts from the kept values.
    b.modifica(2, QStringLiteral("DESCRIZIONEBREVE"), QStringLiteral("Sec"));
    EXPECT_EQ(ds.value(descrizione).toString(), QStringLiteral("Secondo"));
    EXPECT_EQ(dm.modificheInSospeso(), 3);
    EXPECT_EQ(b.descrizione(1), QStringLiteral("Mario Rossi"));
    dm.ApplicaModifiche();
    EXPECT_EQ(dm.modificheInSospeso(), 0);
    EXPECT_EQ(b.descrizione(1), QStringLiteral("Primo"));
    EXPECT_EQ(b.descrizione(2), QStringLiteral("Secondo"));
    EXPECT_EQ(stored(b.other, "T_operatore", "DESCRIZIONEBREVE", "ID = 2"), QStringLiteral("Sec"));

    // Dropped together; closing the results with kept edits asks first.
    b.modifica(1, descrizione, QStringLiteral("Perso"));
    b.ui.answers = {false};
    dm.DisattivaSQL();
    EXPECT_TRUE(b.ui.asked.last().contains(QStringLiteral("1 modifiche in sospeso")));
    EXPECT_EQ(b.descrizione(1), QStringLiteral("Primo"));

    // Written all or none: one refused (another program changed the row after it was read,
    // and where all compares every field) leaves the others unwritten.
    dm.OpenSQL(QStringLiteral("SELECT * FROM T_operatore"));
    b.modifica(1, descrizione, QStringLiteral("Uno"));
    b.modifica(2, descrizione, QStringLiteral("Due"));
    b.other.exec(QStringLiteral("UPDATE T_operatore SET DESCRIZIONEBREVE = 'X' WHERE ID = 2"));
    EXPECT_THROW(dm.ApplicaModifiche(), DbError);
    EXPECT_EQ(dm.modificheInSospeso(), 2);
    EXPECT_EQ(b.descrizione(1), QStringLiteral("Primo"));
    EXPECT_FALSE(dm.inTransaction());
    dm.AnnullaModifiche();
    // Applied inside the browser's own transaction they are part of it: its rollback takes
    // them back.
    dm.StartTransaction();
    b.modifica(1, descrizione, QStringLiteral("Uno"));
    dm.ApplicaModifiche();
    EXPECT_TRUE(dm.inTransaction());
    EXPECT_EQ(
        stored(*dm.database(), "T_operatore", "DESCRIZIONE", "ID = 1"), QStringLiteral("Uno"));
    dm.Rollback();
    EXPECT_EQ(b.descrizione(1), QStringLiteral("Primo"));

    using Mode = QuorloSqlTable::UpdateMode;
    struct Case {
        Mode mode;
        const char *otherField; // the field the other program changes meanwhile
        bool written;
    };
    const Case cases[] = {
        {Mode::WhereAll, "DESCRIZIONEBREVE", false},
        {Mode::WhereAll, "DESCRIZIONE", false},
        {Mode::WhereChanged, "DESCRIZIONEBREVE", true},
        {Mode::WhereChanged, "DESCRIZIONE", false},
        {Mode::WhereKeyOnly, "DESCRIZIONEBREVE", true},
        {Mode::WhereKeyOnly, "DESCRIZIONE", true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.otherField) + " mode " + std::to_string(int(c.mode)));
        dm.ImpostaUpdateMode(c.mode);
        dm.OpenSQL(QStringLiteral("SELECT * FROM T_operatore"));
        const QString mine = QStringLiteral("Mia %1").arg(++n);
        b.modifica(3, descrizione, mine);
        b.other.exec(QStringLiteral("UPDATE T_operatore SET %1 = :V WHERE ID = 3")
                         .arg(QString::fromLatin1(c.otherField)),
            {{QStringLiteral("V"), QStringLiteral("Altro %1").arg(n)}});
        if (c.written) {
            dm.ApplicaModifiche();
            EXPECT_EQ(b.descrizione(3), mine);
        } else {
            EXPECT_THROW(dm.ApplicaModifiche(), DbError);
            EXPECT_EQ(dm.modificheInSospeso(), 1);
            EXPECT_NE(b.descrizione(3), mine);
            dm.AnnullaModifiche();
        }
        // The other program's change of a field this post leaves alone is kept.
        if (std::string(c.otherField) == "DESCRIZIONEBREVE") {
            EXPECT_EQ(stored(b.other, "T_operatore", "DESCRIZIONEBREVE", "ID = 3"),
                QStringLiteral("Altro %1").arg(n));
        }
    }

    // Without cached edits a post is written at once.
    dm.ImpostaCachedUpdates(false);
    dm.OpenSQL(QStringLiteral("SELECT * FROM T_operatore"));
    b.modifica(1, descrizione, QStringLiteral("Subito"));
    EXPECT_EQ(dm.modificheInSospeso(), 0);
    EXPECT_EQ(b.descrizione(1), QStringLiteral("Subito"));
}

// A second program of the browser: takes exclusive access to a table of an alias, says
// "preso" (or the refusal), holds it until told "fine" on its standard input.
//   CONFIG ALIAS TABLE
POS_HELPER_ROLE(esclusivo)
{
    return TestSupport::runGuarded([&] {
        TestSupport::session().setConfigFileName(arguments.at(0));
        ScriptedPrompter ui;
        TDmQuorlo dm(TestSupport::session(), ui);
        dm.ConnettiDatabase(arguments.at(1), QString());
        // Taken as the table opens: on PostgreSQL a reader waits for a table held alone.
        dm.ImpostaEsclusivo(true);
        dm.ApriTabella(arguments.at(2));
        TestSupport::say("preso");
        QTextStream in(stdin);
        while (!in.atEnd() && in.readLine() != QLatin1String("fine")) { }
        dm.ImpostaEsclusivo(false);
        return 0;
    });
}

// Where the engine cannot lock one table (SQLite: the lock is the whole database's, every
// till of the venue stops writing), the user is told so and asked first; No leaves the
// access off and the other programs writing. PostgreSQL locks the one table: no question.
// UniDirectional reads every kind of result of the SQL tab forward only, from the next run
// on; AutoCalcFields goes to each of them at once.
TEST_P(TDmQuorloTest, SqlGridUniDirectionalFromTheNextRunAndAutoCalcFields)
{
    BrowserAndOther b;
    TDmQuorlo &dm = b.dm;
    dm.ApriTabella(QStringLiteral("T_operatore"));
    const QString all = QStringLiteral("SELECT * FROM T_operatore");
    dm.OpenSQL(all);
    EXPECT_TRUE(dm.autoCalcFields());
    EXPECT_FALSE(dm.uniDirectional());
    dm.ImpostaUniDirectional(true);
    dm.ImpostaAutoCalcFields(false);
    EXPECT_TRUE(dm.uniDirectional());
    // The results already open still move both ways.
    dm.datasetSql()->last();
    dm.datasetSql()->first();
    EXPECT_FALSE(dm.datasetSql()->autoCalcFields());

    const std::vector<std::pair<const char *, std::function<void()>>> runs = {
        {"live", [&] { dm.OpenSQL(all); }},
        {"read-only",
            [&] {
                dm.OpenSQL(QStringLiteral(
                    "SELECT A.ID FROM T_operatore A JOIN T_operatore B ON B.ID = A.ID"));
            }},
        {"filter", [&] { dm.EseguiFiltro(QStringLiteral("ID > 0")); }},
    };
    for (const auto &[name, run] : runs) {
        SCOPED_TRACE(name);
        run();
        Dataset &ds = *dm.datasetSql();
        ASSERT_TRUE(ds.active());
        ASSERT_EQ(ds.recordCount(), 3);
        EXPECT_EQ(dm.datasetSqlLive(), std::string(name) != "read-only");
        EXPECT_TRUE(ds.uniDirectional());
        EXPECT_FALSE(ds.autoCalcFields());
        ds.next();
        ds.last();
        try {
            ds.prior();
            ADD_FAILURE() << "moved back";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(
                QStringLiteral("Operazione non consentita su un dataset unidirezionale")))
                << e.message().toStdString();
        }
        EXPECT_EQ(ds.recNo(), 3);
    }

    dm.ImpostaUniDirectional(false);
    dm.ImpostaAutoCalcFields(true);
    dm.OpenSQL(all);
    Dataset &ds = *dm.datasetSql();
    EXPECT_FALSE(ds.uniDirectional());
    EXPECT_TRUE(ds.autoCalcFields());
    ds.last();
    ds.prior();
    EXPECT_EQ(ds.recNo(), 2);
}

TEST_P(TDmQuorloTest, ExclusiveAccessOnTheWholeDatabaseIsAskedFirst)
{
    ScriptedPrompter ui;
    TDmQuorlo dm(TestSupport::session(), ui);
    dm.ConnettiDatabase(Mat, QString());
    dm.ApriTabella(QStringLiteral("T_operatore"));
    ui.answers = {false};
    dm.ImpostaEsclusivo(true);
    const QStringList domanda = isPostgres()
        ? QStringList {}
        : QStringList {
            QStringLiteral("?") + TDmQuorlo::AvvisoEsclusivoDatabase(dm.database()->filePath())};
    EXPECT_EQ(ui.asked, domanda);
    EXPECT_EQ(dm.esclusivo(), isPostgres());
    ASSERT_TRUE(dm.table()->active());
    {
        // Another program of the venue still writes its tables (SQLite: the access is
        // off; PostgreSQL: only T_operatore is held).
        Database till {TestSupport::session()};
        till.open(Mat);
        EXPECT_NO_THROW(till.exec(QStringLiteral("UPDATE T_iva SET IVA = IVA WHERE ID = 1")));
    }
    dm.ImpostaEsclusivo(false);
    ui.asked.clear();
    ui.answers = {true};
    dm.ImpostaEsclusivo(true);
    EXPECT_EQ(ui.asked, domanda);
    EXPECT_TRUE(dm.esclusivo());
    dm.ImpostaEsclusivo(false);
}

TEST_P(TDmQuorloTest, ExclusiveAccessIsRefusedWhileAnotherProgramHoldsIt)
{
    const QString config = TestSupport::session().configFileName();
    Browser b;
    TDmQuorlo &dm = b.dm;
    dm.ApriTabella(QStringLiteral("T_operatore"));

    {
        TestSupport::HelperProcess other;
        ASSERT_TRUE(other.startRole(
            QStringLiteral("esclusivo"), {config, Mat, QStringLiteral("T_operatore")}));
        ASSERT_EQ(other.readLine().toStdString(), "preso");
        try {
            dm.ImpostaEsclusivo(true);
            ADD_FAILURE() << "exclusive access granted twice";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("in uso da un altro programma")))
                << e.message().toStdString();
        }
        // Refused: the access stays off; on SQLite the table is open for everyone as
        // before, on PostgreSQL it cannot even be read while the other holds it.
        EXPECT_FALSE(dm.esclusivo());
        EXPECT_EQ(dm.table()->active(), !isPostgres());
        other.writeLine("fine");
        EXPECT_EQ(other.exitCode(), 0);
    }

    // Once the other program has let it go, this one takes it and keeps the other out.
    dm.ImpostaEsclusivo(true);
    dm.ApriTabella(QStringLiteral("T_operatore"));
    EXPECT_TRUE(dm.esclusivo());
    ASSERT_TRUE(dm.table()->active());
    {
        TestSupport::HelperProcess other;
        ASSERT_TRUE(other.startRole(
            QStringLiteral("esclusivo"), {config, Mat, QStringLiteral("T_operatore")}));
        const QByteArray line = other.readLine();
        EXPECT_TRUE(line.startsWith("ERROR") && line.contains("in uso da un altro programma"))
            << line.toStdString();
        EXPECT_EQ(other.exitCode(), 1);
    }

    // A change made under exclusive access is kept when the access is switched off.
    Table &t = *dm.table();
    ASSERT_TRUE(t.locate(QStringLiteral("ID"), {1}));
    t.edit();
    t.setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("Esclusivo"));
    t.post();
    dm.ImpostaEsclusivo(false);
    EXPECT_TRUE(t.active());
    {
        Database reader {TestSupport::session()};
        reader.open(Mat);
        EXPECT_EQ(
            stored(reader, "T_operatore", "DESCRIZIONE", "ID = 1"), QStringLiteral("Esclusivo"));
    }
    // And the other program may have it now.
    TestSupport::HelperProcess other;
    ASSERT_TRUE(
        other.startRole(QStringLiteral("esclusivo"), {config, Mat, QStringLiteral("T_operatore")}));
    EXPECT_EQ(other.readLine().toStdString(), "preso");
    other.writeLine("fine");
    EXPECT_EQ(other.exitCode(), 0);
}

POS_INSTANTIATE_ON_ENGINES(TDmQuorloTest);

TEST(TDmQuorloFolder, FolderSourceIsTheSqliteFileInIt)
{
    const QuorloSqliteVenue local;
    const QString &venue = local.folder;
    ScriptedPrompter ui;
    TDmQuorlo dm(TestSupport::session(), ui);
    const QString folder = venue + QStringLiteral("/data/cuvomateuro");
    dm.ConnettiDatabase(QString(), folder);
    EXPECT_TRUE(dm.isFolderSource());
    EXPECT_EQ(dm.sourceText(), folder);
    EXPECT_TRUE(dm.CaricaListaTabelle().contains(QStringLiteral("T_operatore")));
    dm.ApriTabella(QStringLiteral("T_operatore"));
    EXPECT_EQ(
        dm.Caption(), QStringLiteral("Quorlo 32 - ") + folder + QStringLiteral("\\T_operatore"));

    EXPECT_THROW(dm.ConnettiDatabase(QString(), venue + QStringLiteral("/stampe")), DbError);
    EXPECT_THROW(dm.ConnettiDatabase(QString(), venue + QStringLiteral("/nonesiste")), DbError);
    EXPECT_FALSE(dm.isConnected());
}

TEST(TDmQuorloSettings, SettingsAreReadAndWrittenBack)
{
    QTemporaryDir dir;
    ProgramFolder::setPath(dir.path());
    ProgramFolder::setProgramName(QStringLiteral("Quorlo"));
    ScriptedPrompter ui;
    {
        TDmQuorlo dm(TestSupport::session(), ui);
        dm.CaricaImpostazioni();
        EXPECT_TRUE(dm.confermaRecord);
        EXPECT_TRUE(dm.ultimoIndiceAlias);
        dm.confermaRecord = false;
        dm.cartelleVisitate = {QStringLiteral("/b"), QStringLiteral("/a")};
        dm.ultimoIndiceAlias = false;
        dm.ultimoAlias = 1;
        dm.ultimaTabella = 4;
        dm.posizioneFinestra = QStringLiteral("AdnQywADAAA=");
        dm.larghezzaTabelle = 230;
        dm.SalvaImpostazioni();
    }
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("QUORLO.INI"))));
    IniFile ini(dir.filePath(QStringLiteral("QUORLO.INI")));
    EXPECT_EQ(ini.readString("Percorsi", "H0"), QStringLiteral("/b"));
    EXPECT_EQ(ini.readString("Percorsi", "H1"), QStringLiteral("/a"));
    TDmQuorlo dm(TestSupport::session(), ui);
    dm.CaricaImpostazioni();
    EXPECT_FALSE(dm.confermaRecord);
    EXPECT_EQ(dm.cartelleVisitate, QStringList({"/b", "/a"}));
    EXPECT_FALSE(dm.ultimoIndiceAlias);
    EXPECT_EQ(dm.ultimoAlias, 1);
    EXPECT_EQ(dm.ultimaTabella, 4);
    EXPECT_EQ(dm.posizioneFinestra, QStringLiteral("AdnQywADAAA="));
    EXPECT_EQ(dm.larghezzaTabelle, 230);
}
