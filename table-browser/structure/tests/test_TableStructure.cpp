// The structure of a table as the engine keeps it, and its field-list report,
// on SQLite and PostgreSQL.
#include "BrowserTestDb.h"
#include "DbError.h"
#include "FieldTypeNames.h"
#include "SqlDialect.h"
#include "TRpTracciatoTabella.h"
#include "TableStructure.h"

#include <QRegularExpression>

using namespace quorlo;

namespace {

// Gives the tests two tables on one open source: CONTATORI with a generated key and a text field,
// and CLIENTI with defaults, required fields and an index for each option. The tests use m_db
// directly, so prepare() has to run before their bodies.
class TableStructureTest : public BrowserTestDb {
protected:
    void prepare() override
    {
        m_db = openAlias(QStringLiteral("STRUTTURA"));
        const DriverKind d = m_db->driver();
        // An autoincrement key and no other index.
        run(*m_db,
            SqlDialect::createTableStatements(d, QStringLiteral("CONTATORI"),
                {{QStringLiteral("ID"), FieldKind::AutoInc, 0},
                    {QStringLiteral("NOTE"), FieldKind::Alpha, 40}},
                {QStringLiteral("ID")}));
        // Defaults, a required field and seven indexes.
        const QString dbl = d == DriverKind::Sqlite ? "DOUBLE" : "DOUBLE PRECISION";
        // Six CREATE INDEX statements plus the primary key make the seven indexes. The index that
        // ignores case is written with NOCASE on SQLite and with lower() on PostgreSQL, and both
        // must read back alike.
        run(*m_db,
            {"CREATE TABLE CLIENTI (CODICE INTEGER NOT NULL, NOME VARCHAR(30) DEFAULT 'ROSSI', "
             "CITTA VARCHAR(20) NOT NULL, SCONTO "
                    + dbl
                    + " DEFAULT 2.5, ATTIVO BOOLEAN DEFAULT true, NATO DATE, "
                      "PRIMARY KEY (CODICE))",
                "CREATE INDEX CLIENTI_NOME ON CLIENTI (NOME)",
                "CREATE UNIQUE INDEX CLIENTI_CITTANOME ON CLIENTI (CITTA, NOME)",
                "CREATE INDEX CLIENTI_NATO ON CLIENTI (NATO DESC)",
                d == DriverKind::Sqlite
                    ? "CREATE INDEX CLIENTI_CI ON CLIENTI (CITTA COLLATE NOCASE)"
                    : "CREATE INDEX CLIENTI_CI ON CLIENTI (lower(CITTA))",
                "CREATE INDEX CLIENTI_SCONTO ON CLIENTI (SCONTO)",
                "CREATE INDEX CLIENTI_ATTIVO ON CLIENTI (ATTIVO)"});
    }

    std::unique_ptr<Database> m_db;
};

// The primary key has no name of its own and is shown as "<indice primario>". The table is asked
// for in lower case, so the lookup must not depend on case.
TEST_P(TableStructureTest, AutoIncrementKeyIsTheUnnamedPrimaryIndex)
{
    const TableStructure s = readTableStructure(*m_db, QStringLiteral("contatori"));
    EXPECT_EQ(s.table, m_db->tableName("CONTATORI"));
    ASSERT_EQ(s.indexes.size(), 1);
    EXPECT_EQ(s.indexes[0].displayName(), "<indice primario>");
    EXPECT_EQ(s.indexes[0].fieldsText().toUpper(), "ID");
    EXPECT_EQ(s.indexes[0].options, IndicePrimario | IndiceUnico);
    ASSERT_EQ(s.fields.size(), 2);
    // An autoincrement field has no type name in this list and reads "Unknown".
    EXPECT_EQ(NomeTipoCampo(s.fields[0].typeCode()), "Unknown");
    EXPECT_TRUE(s.fields[0].required);
    // True together with required, so isNull does not mean that the field accepts nulls. In the
    // CLIENTI test below it is true for the fields without a default.
    EXPECT_TRUE(s.fields[0].isNull);
    EXPECT_TRUE(s.isIndexField(QStringLiteral("id")));
    EXPECT_EQ(NomeTipoCampo(s.fields[1].typeCode()), "String");
    EXPECT_EQ(s.fields[1].size, 40);
    EXPECT_FALSE(s.fields[1].required);
}

// Checks every field of CLIENTI against a table of expected values, then the options of its
// indexes and which fields count as index fields.
TEST_P(TableStructureTest, FieldsWithDefaultsRequiredFlagsAndIndexOptions)
{
    const TableStructure s = readTableStructure(*m_db, QStringLiteral("CLIENTI"));
    ASSERT_EQ(s.fields.size(), 6);
    struct Expected {
        const char *name;
        const char *type;
        int size;
        bool required;
        bool isNull;
        const char *defaultText;
    };
    // Defaults are held as display text, not as SQL: 'ROSSI' loses its quotes, 2.5 becomes "2,5"
    // with a decimal comma, and true becomes "True". Only the two text fields have a size; the
    // others give 0.
    const Expected expected[] = {
        {"CODICE", "LongInt", 0, true, true, ""},
        {"NOME", "String", 30, false, false, "ROSSI"},
        {"CITTA", "String", 20, true, true, ""},
        {"SCONTO", "Float", 0, false, false, "2,5"},
        {"ATTIVO", "Boolean", 0, false, false, "True"},
        {"NATO", "Date", 0, false, true, ""},
    };
    for (int i = 0; i < 6; ++i) {
        const StructureField &f = s.fields[i];
        // Adds the field name to any failure inside the loop, which would otherwise show only the
        // values.
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(f.number, i + 1);
        EXPECT_EQ(f.name.toUpper(), expected[i].name);
        EXPECT_EQ(NomeTipoCampo(f.typeCode()), expected[i].type);
        EXPECT_EQ(f.size, expected[i].size);
        EXPECT_EQ(f.required, expected[i].required);
        EXPECT_EQ(f.isNull, expected[i].isNull);
        EXPECT_EQ(f.defaultText, expected[i].defaultText);
    }
    ASSERT_EQ(s.indexes.size(), 7);
    EXPECT_TRUE(s.indexes[0].name.isEmpty());
    // Returns a copy of the named index. An unknown name is recorded as a failure and gives an
    // empty structure, so the checks that follow go on without following a null pointer.
    const auto ix = [&](const char *name) {
        const StructureIndex *i = s.index(QString::fromLatin1(name));
        EXPECT_NE(i, nullptr) << name;
        return i ? *i : StructureIndex {};
    };
    EXPECT_EQ(ix("CLIENTI_CITTANOME").options, IndiceUnico);
    // The fields are joined with a semicolon in index order, CITTA before NOME, not in table
    // order.
    EXPECT_EQ(ix("CLIENTI_CITTANOME").fieldsText().toUpper(), "CITTA;NOME");
    EXPECT_EQ(ix("CLIENTI_NATO").options, IndiceDiscendente);
    EXPECT_EQ(ix("CLIENTI_CI").options, IndiceMaiuscMinusc);
    // On PostgreSQL the index is built on lower(CITTA), yet the field itself must be reported, not
    // the expression.
    EXPECT_EQ(ix("CLIENTI_CI").fieldsText().toUpper(), "CITTA");
    EXPECT_EQ(ix("CLIENTI_NOME").options, 0);
    // Index fields are those of the index the table is ordered by.
    EXPECT_TRUE(s.isIndexField("codice"));
    EXPECT_FALSE(s.isIndexField("NOME"));
    // The third argument picks the ordering index. With CITTA and NOME as its fields, NOME becomes
    // an index field and CODICE stops being one.
    const TableStructure byCity = readTableStructure(*m_db, "CLIENTI", "clienti_cittanome");
    EXPECT_TRUE(byCity.isIndexField("NOME"));
    EXPECT_FALSE(byCity.isIndexField("CODICE"));
}

// Reads the printed field list back as lines of text and checks the heading, the index list, the
// field lines and the bold key.
TEST_P(TableStructureTest, FieldListReportOfAnEmptyTableWithSevenIndexes)
{
    // The row goes into CONTATORI only, so the two reports must show different counts: 0 for
    // CLIENTI and 1 for CONTATORI.
    run(*m_db, {"INSERT INTO CONTATORI (NOTE) VALUES ('a')"});
    const ReportDocument doc = TracciatoTabellaDocument(*m_db, "CLIENTI");
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList lines = doc.pageLines(0);
    const QString text = lines.join('\n');
    EXPECT_TRUE(lines.value(0).startsWith("Stampa Tabella: " + m_db->tableName("CLIENTI")))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Pagina: 1"));
    EXPECT_TRUE(lines.contains("N. Record: 0")) << text.toStdString();
    EXPECT_TRUE(lines.contains("N. Nome indice Lista campi indice"));
    // The header lists the first five indexes only.
    EXPECT_TRUE(text.contains("1 <indice primario> "));
    EXPECT_TRUE(
        lines.filter(QRegularExpression("^5 CLIENTI_", QRegularExpression::CaseInsensitiveOption))
            .size()
        == 1);
    EXPECT_TRUE(
        lines.filter(QRegularExpression("^6 CLIENTI_", QRegularExpression::CaseInsensitiveOption))
            .isEmpty());
    EXPECT_TRUE(lines.contains("N. Campo Tipo Dim. Default"));
    const QStringList fieldLines = lines.mid(lines.indexOf("N. Campo Tipo Dim. Default") + 1);
    // Nothing may follow the field lines on the page: what remains after the heading is exactly
    // one line for each of the six fields.
    ASSERT_EQ(fieldLines.size(), 6) << text.toStdString();
    // simplified() reduces the column spacing to single blanks. A field without a size shows a
    // dash, and an empty default adds nothing.
    EXPECT_EQ(fieldLines[0].simplified().toUpper(), "1 CODICE LONGINT -");
    EXPECT_EQ(fieldLines[1].simplified().toUpper(), "2 NOME STRING 30 ROSSI");
    EXPECT_EQ(fieldLines[3].simplified().toUpper(), "4 SCONTO FLOAT - 2,5");

    // The key field is bold, the others are not (the field lines come last).
    const auto fontOf = [&](const QString &name) {
        const QList<const ReportItem *> items = doc.textItems(0);
        // Goes backwards because the same name can also stand in the index list further up the
        // page; the last match is the one in the field lines.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            const ReportItem *item = *it;
            if (item->text.compare(name, Qt::CaseInsensitive) == 0)
                return item->font;
        }
        return ReportFont {};
    };
    EXPECT_TRUE(fontOf("CODICE").bold);
    EXPECT_FALSE(fontOf("NOME").bold);

    const ReportDocument counted = TracciatoTabellaDocument(*m_db, "contatori");
    EXPECT_TRUE(counted.pageLines(0).contains("N. Record: 1"));
}

TEST_P(TableStructureTest, MissingTableIsAnError)
{
    // A table that does not exist is reported by an exception, not by an empty structure, so
    // callers have to catch it.
    EXPECT_THROW(readTableStructure(*m_db, "NESSUNA"), DbError);
}

BROWSER_DB_INSTANTIATE(TableStructureTest);

} // namespace
