// The structure comparisons: the single result code, the table report and the
// database report.
#include "BrowserTestDb.h"
#include "DbError.h"
#include "FieldTypeNames.h"
#include "StructureCompare.h"

#include <QFile>
#include <functional>
#include <initializer_list>

using namespace quorlo;

namespace {

// Sets just the four values given; required, defaultText and isNull keep the defaults of
// StructureField, so two fields built here differ only where a test changes them. A size of 0 is
// passed on for kinds without a length.
StructureField fieldOf(int number, const char *name, FieldKind kind, int size = 0)
{
    StructureField f;
    f.number = number;
    f.name = QString::fromLatin1(name);
    f.kind = kind;
    f.size = size;
    return f;
}

// ARTICOLI: CODICE (key), DESCRIZIONE, PREZZO, DATA; an index on DESCRIZIONE.
TableStructure articoli()
{
    // Field numbers run from 1 in list order, so t.fields[2] is PREZZO with number 3. The reports
    // print that number, not the list position.
    TableStructure t;
    t.table = QStringLiteral("ARTICOLI");
    t.fields
        = {fieldOf(1, "CODICE", FieldKind::Long), fieldOf(2, "DESCRIZIONE", FieldKind::Alpha, 30),
            fieldOf(3, "PREZZO", FieldKind::Money), fieldOf(4, "DATA", FieldKind::Date)};
    // Only the key is required, so the case that sets the flag on DESCRIZIONE makes a real
    // difference.
    t.fields[0].required = true;
    // The primary index comes first and has an empty name; the named one sits at indexes[1], the
    // position the tests change. Reordering this list would move their changes to the wrong index.
    t.indexes = {StructureIndex {{}, {QStringLiteral("CODICE")}, IndicePrimario | IndiceUnico},
        StructureIndex {QStringLiteral("ART_DESCR"), {QStringLiteral("DESCRIZIONE")}, 0}};
    return t;
}

// A fixed moment handed to the report functions, so the heading can be compared as plain text. The
// single-digit seconds also show the zero padding: 5 is printed as 05.
const QDateTime When(QDate(2026, 12, 17), QTime(22, 30, 5));

// Changes one property at a time in a copy of the base table and checks which result code comes
// back. Each case has a single difference except the unchanged one, so the expected code does not
// depend on which check runs first.
TEST(StructureCompare, ResultCodeOfTheFirstDifference)
{
    const TableStructure base = articoli();
    struct Case {
        const char *what;
        std::function<void(TableStructure &)> change;
        ConfrontoEsito expected;
    };
    // Two changes still expect Uguali: the indexes swapped in their list, which shows they are not
    // paired by position, and a date turned into a timestamp. Choosing ART_DESCR as current index
    // changes no definition, yet gives CampoIndice, because the field that belongs to the ordering
    // index is then DESCRIZIONE and no longer CODICE.
    const QList<Case> cases = {
        {"same", [](TableStructure &) {}, ConfrontoEsito::Uguali},
        {"one index more",
            [](TableStructure &t) {
                // The new index uses an existing field, so the number of indexes is the only thing
                // that differs: 3 against 2.
                t.indexes << StructureIndex {"X", {"PREZZO"}, 0};
            },
            ConfrontoEsito::NumeroIndici},
        {"index on other fields", [](TableStructure &t) { t.indexes[1].fields = {"PREZZO"}; },
            ConfrontoEsito::CampiIndice},
        {"index renamed", [](TableStructure &t) { t.indexes[1].name = "ALTRO"; },
            ConfrontoEsito::NomeIndice},
        {"index made unique", [](TableStructure &t) { t.indexes[1].options = IndiceUnico; },
            ConfrontoEsito::OpzioniIndice},
        {"indexes in another order",
            [](TableStructure &t) { std::swap(t.indexes[0], t.indexes[1]); },
            ConfrontoEsito::Uguali},
        {"one field more",
            [](TableStructure &t) { t.fields << fieldOf(5, "NOTE", FieldKind::Memo); },
            ConfrontoEsito::NumeroCampi},
        {"field renamed", [](TableStructure &t) { t.fields[2].name = "COSTO"; },
            ConfrontoEsito::NomeCampo},
        {"text longer", [](TableStructure &t) { t.fields[1].size = 40; },
            ConfrontoEsito::DimensioneCampo},
        {"money to number", [](TableStructure &t) { t.fields[2].kind = FieldKind::Number; },
            ConfrontoEsito::TipoCampo},
        {"date to timestamp", [](TableStructure &t) { t.fields[3].kind = FieldKind::Timestamp; },
            ConfrontoEsito::Uguali},
        {"ordered by another index", [](TableStructure &t) { t.currentIndex = "ART_DESCR"; },
            ConfrontoEsito::CampoIndice},
        {"required", [](TableStructure &t) { t.fields[1].required = true; },
            ConfrontoEsito::CampoRichiesto},
        {"default", [](TableStructure &t) { t.fields[1].defaultText = "-"; },
            ConfrontoEsito::DefaultCampo},
    };
    for (const Case &c : cases) {
        // A fresh copy for each case keeps the changes from adding up.
        TableStructure other = base;
        c.change(other);
        // EXPECT lets the remaining cases run after a failure, and the streamed text tells which
        // case it was.
        EXPECT_EQ(ConfrontaStrutturaTabelle(&base, &other), c.expected) << c.what;
    }
    // A null second table gives a code of its own, distinct from all the differences above.
    EXPECT_EQ(ConfrontaStrutturaTabelle(&base, nullptr), ConfrontoEsito::TabellaChiusa);
}

// Compares the entire report, so the order of the lines, the tabs and the spacing lines are all
// part of what must not change.
TEST(StructureCompare, IdenticalTablesReadOkWithAnEmptyDetail)
{
    const QStringList lines
        = confrontoStrutturaLines(articoli(), articoli(), "A/ARTICOLI", "B/ARTICOLI", When);
    // Count lines start at the margin and the checks below them are indented by two blanks. The
    // spacer under the two table names is an empty string, while those before the detail are a
    // lone carriage return; the two are not interchangeable in this comparison. The detail heading
    // is the last line, with nothing under it.
    const QStringList expected = {
        "\t\t\t\t\t17/12/2026 22:30:05",
        "Confronto strutture tra TABELLA1 e TABELLA2",
        "---------------------------------------------",
        "TABELLA1 = A/ARTICOLI",
        "TABELLA2 = B/ARTICOLI",
        "",
        "Inizio test ---------------------------------",
        "Numero indici\t\t: OK",
        "  Lista campi in chiave\t: OK",
        "  Nomi indici\t\t: OK",
        "  Opzioni indici\t: OK",
        "Numero campi\t\t: OK",
        "  Nomi o sequenza campi\t: OK",
        "  Dimensioni campi\t: OK",
        "  Tipo campi\t\t: OK",
        "  Campi indice\t\t: OK",
        "  Valori richiesti\t: OK",
        "  Default campi\t\t: OK",
        "\r",
        "\r",
        "Dettaglio: ----------------------------------",
    };
    EXPECT_EQ(lines, expected);
}

// Makes several differences at once and checks that each one reaches its own section, while the
// checks that still agree go on reading OK.
TEST(StructureCompare, RenamedFieldAndChangedTypesInTheDetail)
{
    TableStructure other = articoli();
    // The field keeps its position and number, so it shows up as the first difference at [2] and
    // also in both lists of missing names, once for each table.
    other.fields[1].name = "DESCR";
    // Money and Number are printed as Currency and Float, both with (7). That is why the type line
    // reads "diversi" while the size line stays OK.
    other.fields[2].kind = FieldKind::Number;
    // PREZZO now differs in type and in default, so it must be listed in both sections.
    other.fields[2].defaultText = "0";
    other.fields[3].kind = FieldKind::Timestamp; // no difference
    other.indexes[1].name = "ART_D";
    // Only the last option column, CaseIns., turns to "Si" for the second table; the other four
    // stay "No" on both sides.
    other.indexes[1].options = IndiceMaiuscMinusc;
    // The same field list as in the base table: name and options differ, but the key field line
    // must still read OK.
    other.indexes[1].fields = {"DESCRIZIONE"};
    const QStringList lines = confrontoStrutturaLines(articoli(), other, "1", "2", When);
    const QString text = lines.join('\n');
    // Gives the lines that follow a title. With a missing title indexOf returns -1, so mid starts
    // at 0 and yields the whole report, which makes the comparison fail instead of passing by
    // chance.
    const auto after = [&](const QString &title) { return lines.mid(lines.indexOf(title) + 1); };

    // contains looks for a complete line, so tabs and leading blanks must match too.
    for (const char *summary : {"  Nomi o sequenza campi\t: diversi", "  Tipo campi\t\t: diversi",
             "  Dimensioni campi\t: OK", "  Default campi\t\t: diversi",
             "  Nomi indici\t\t: diversi", "  Opzioni indici\t: diversi",
             "  Lista campi in chiave\t: OK"})
        EXPECT_TRUE(lines.contains(summary)) << summary << "\n" << text.toStdString();

    // Cut to three lines because other sections follow. The number in brackets is the position
    // counted from 1: indexes[1] is printed as [2].
    EXPECT_EQ(after("NOMI INDICE: elenco dei nomi degli indici differenti").mid(0, 3),
        QStringList({"  Indice [2]", "  \tTabella1\tART_DESCR", "  \tTabella2\tART_D"}));
    // The entry is headed by the index name of the first table, ART_DESCR, although the second
    // table calls it ART_D.
    EXPECT_EQ(after("OPZIONI INDICE: elenco delle opzioni differenti").mid(0, 4),
        QStringList({"  ART_DESCR[2]", "  \t\t\tPrimary\tUnique\tDescen.\tExpres.\tCaseIns.",
            "  \tTabella1\tNo\tNo\tNo\tNo\tNo", "  \tTabella2\tNo\tNo\tNo\tNo\tSi"}));
    // Not cut, so this also fixes the order of the last three sections, the carriage return
    // between them and the end of the report. The first table has no default for PREZZO, so its
    // line stops at the tab.
    EXPECT_EQ(after("NOMI O SEQUENZA CAMPI: elenco campi con nomi diversi"),
        QStringList({"  Prima differenza DESCRIZIONE  [2]\tDESCR  [2]",
            "  Elenco dei campi della Tabella1 non presenti nella Tabella2", "\tDESCRIZIONE\t[2]",
            "  Elenco dei campi della Tabella2 non presenti nella Tabella1", "\tDESCR\t[2]", "\r",
            "TIPO/DIMENSIONI CAMPI: elenco campi con tipo o dimensione diversi", "  PREZZO",
            "\tTabella1 [3]\tCurrency\t(7)", "\tTabella2 [3]\tFloat\t(7)", "\r",
            "DEFAULT CAMPI: elenco campi con default diversi", "  PREZZO", "\tTabella1  [3]\t",
            "\tTabella2  [3]\t0"}));
    // The date against the timestamp is not listed.
    EXPECT_FALSE(text.contains("  DATA"));
}

// With different counts the report uses a section of its own, with both numbers and the names each
// table lacks.
TEST(StructureCompare, DifferentFieldCountListsTheMissingFields)
{
    TableStructure other = articoli();
    // Drops PREZZO, the third field.
    other.fields.removeAt(2);
    // DATA has moved up to position 2 of the list, so its number goes from 4 to 3 to keep the
    // numbering without gaps.
    other.fields[2].number = 3;
    // Leaves only the primary index, one against two, so the index count differs as well.
    other.indexes.removeAt(1);
    const QStringList lines = confrontoStrutturaLines(articoli(), other, "1", "2", When);
    EXPECT_TRUE(lines.contains("Numero indici\t\t: diverso"));
    EXPECT_TRUE(lines.contains("Numero campi\t\t: diverso"));
    // Once the counts differ, the line on index names must not claim that they agree.
    EXPECT_FALSE(lines.contains("  Nomi indici\t\t: OK"));
    const qsizetype at = lines.indexOf(
        "NUMERI CAMPI: numero di campi per tabella ed elenco campi con nomi diversi");
    // Stops here when the title is missing; with -1 the next check would compare the whole report
    // and hide the cause.
    ASSERT_GE(at, 0);
    // Only PREZZO is missing from the second table. The opposite list has no entries, but its
    // title is still printed and closes the report.
    EXPECT_EQ(lines.mid(at + 1),
        QStringList({"  Numero campi Tabella1 :  4", "  Numero campi Tabella2 :  3",
            "  Elenco dei campi della Tabella1 non presenti nella Tabella2", "\tPREZZO\t[3]",
            "  Elenco dei campi della Tabella2 non presenti nella Tabella1"}));
}

// Checks the bytes on disk, where a line that is itself a carriage return still gets its own line
// end.
TEST(StructureCompare, ReportFileEndsLinesWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(ConfrontoStrutturaFile));
    writeReportFile(path, {"a", "\r", "b"});
    QFile f(path);
    // Opened without the Text flag, so that Qt does not translate the line ends before they are
    // compared.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Three lines of one character give nine bytes: every line is followed by CR LF, so the middle
    // one becomes CR CR LF.
    EXPECT_EQ(f.readAll(), QByteArray("a\r\n\r\r\nb\r\n"));
}

// Two schemas of the same venue on one engine: one lacks a table, one has a changed field.
class DatabaseCompareTest : public BrowserTestDb { };

// Builds two databases with one equal table, one changed table and one table private to each side,
// then checks the list the report makes of them.
TEST_P(DatabaseCompareTest, MissingTablesAndChangedStructures)
{
    auto db1 = openAlias("PRIMO");
    auto db2 = openAlias("SECONDO");
    // The first database runs both statements. The second takes only common[0] and creates its own
    // CAMBIATA, where NOME has 25 characters instead of 10.
    const QStringList common = {"CREATE TABLE UGUALE (ID INTEGER NOT NULL, NOME VARCHAR(10), "
                                "PRIMARY KEY (ID))",
        "CREATE TABLE CAMBIATA (ID INTEGER NOT NULL, NOME VARCHAR(10), PRIMARY KEY (ID))"};
    run(*db1, common);
    run(*db2,
        {common[0],
            "CREATE TABLE CAMBIATA (ID INTEGER NOT NULL, NOME VARCHAR(25), PRIMARY KEY (ID))",
            "CREATE TABLE SOLONEL2 (ID INTEGER)"});
    run(*db1, {"CREATE TABLE SOLONEL1 (ID INTEGER)"});
    // A record lock taken on SQLite leaves the engine's own table behind: not compared.
    run(*db1, {"CREATE TABLE IF NOT EXISTS pos_record_locks (record_key VARCHAR(10))"});

    const QStringList lines = confrontoDirectoryLines(*db1, "PRIMO", *db2, "SECONDO", When);
    // Each missing table is listed under the database that lacks it: SOLONEL2 under database 1,
    // SOLONEL1 under database 2. UGUALE appears nowhere.
    EXPECT_EQ(lines,
        QStringList({"\t\t\t\t\t17/12/2026 22:30:05",
            "Confronto struttura tabelle tra DATABASE1 e DATABASE2",
            "-----------------------------------------------------", "DATABASE 1 = PRIMO",
            "DATABASE 2 = SECONDO", "\r", "Elenco tabelle con struttura diversa:", "\tCAMBIATA",
            "\r", "Elenco tabelle che non esistono nei Database:", "  Database 1:", "\tSOLONEL2",
            "  Database 2:", "\tSOLONEL1"}))
        << lines.join('\n').toStdString();

    // Same structures: no list of different tables.
    const QStringList same = confrontoDirectoryLines(*db1, "PRIMO", *db1, "PRIMO", When);
    // The title itself is left out when there is nothing to list under it.
    EXPECT_FALSE(same.contains("Elenco tabelle con struttura diversa:"));
}

// Runs the comparison on structures read back from the engine instead of built by hand.
TEST_P(DatabaseCompareTest, TableReportFromTheEngine)
{
    auto db1 = openAlias("PRIMO");
    auto db2 = openAlias("SECONDO");
    run(*db1,
        {"CREATE TABLE T (ID INTEGER NOT NULL, DATA DATE, NOME VARCHAR(10), PRIMARY KEY (ID))"});
    run(*db2,
        {"CREATE TABLE T (ID INTEGER NOT NULL, DATA TIMESTAMP, NOME VARCHAR(12), PRIMARY KEY "
         "(ID))"});
    const TableStructure a = readTableStructure(*db1, "T");
    const TableStructure b = readTableStructure(*db2, "T");
    // DATA comes before NOME but is a date against a timestamp, which counts as equal. The first
    // difference is therefore the length of NOME, 10 against 12.
    EXPECT_EQ(ConfrontaStrutturaTabelle(&a, &b), ConfrontoEsito::DimensioneCampo);
    const QStringList lines = confrontoStrutturaLines(a, b, "PRIMO/T", "SECONDO/T", When);
    const qsizetype at
        = lines.indexOf("TIPO/DIMENSIONI CAMPI: elenco campi con tipo o dimensione diversi");
    ASSERT_GE(at, 0) << lines.join('\n').toStdString();
    // Both sides are put in upper case because PostgreSQL folds unquoted names to lower case. The
    // list runs to the end of the report, so an entry for DATA would make it fail.
    EXPECT_EQ(lines.mid(at + 1).join('\n').toUpper(),
        QStringList({"  NOME", "\tTabella1 [3]\tString\t(10)", "\tTabella2 [3]\tString\t(12)"})
            .join('\n')
            .toUpper());
}

BROWSER_DB_INSTANTIATE(DatabaseCompareTest);

} // namespace
