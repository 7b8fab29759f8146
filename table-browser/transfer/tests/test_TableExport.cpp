// "Copy" from the import and export tab: a new table with its indexes, or a text file.
#include "BrowserTestDb.h"
#include "DbError.h"
#include "FieldTypeNames.h"
#include "TableExport.h"
#include "TableStructure.h"

#include <QDir>
#include <QFile>

using namespace quorlo;

namespace {

// Fixture for copies from m_local into m_remote, with a source table whose indexes and values each
// exercise one rule of the formats.
class TableExportTest : public BrowserTestDb {
protected:
    void prepare() override
    {
        m_local = openAlias("LOCALE");
        m_remote = openAlias("REMOTO");
        // ARTICOLI_DESCR ignores case, written with NOCASE on SQLite and lower() on PostgreSQL;
        // ARTDATA is unique and descending. The first record has an accent and double quotes for
        // the text file, the second has nulls.
        run(*m_local,
            {"CREATE TABLE ARTICOLI (CODICE INTEGER NOT NULL, DESCR VARCHAR(20), DATA DATE, "
             "PRIMARY KEY (CODICE))",
                GetParam() == DriverKind::Sqlite
                    ? "CREATE INDEX ARTICOLI_DESCR ON ARTICOLI (DESCR COLLATE NOCASE)"
                    : "CREATE INDEX ARTICOLI_DESCR ON ARTICOLI (lower(DESCR))",
                "CREATE UNIQUE INDEX ARTDATA ON ARTICOLI (DATA DESC)",
                "INSERT INTO ARTICOLI VALUES (1, 'Caffè \"lungo\"', '2026-12-17')",
                "INSERT INTO ARTICOLI VALUES (2, NULL, NULL)"});
    }

    std::unique_ptr<Database> m_local, m_remote;
};

TEST_P(TableExportTest, ParadoxCopyKeepsKeyAndIndexes)
{
    const BatchMoveResult r = EsportaCopia(
        {m_local.get(), "ARTICOLI"}, *m_remote, "ARTICOLI2", TableFormat::Paradox, {});
    EXPECT_EQ(r.moved, 2);
    const TableStructure s = readTableStructure(*m_remote, "ARTICOLI2");
    // The primary key counts as an index and comes first, followed by the two made in prepare().
    ASSERT_EQ(s.indexes.size(), 3);
    EXPECT_EQ(s.indexes[0].options, IndicePrimario | IndiceUnico);
    // An index named after its table takes the new table's name: ARTICOLI_DESCR becomes
    // ARTICOLI2_DESCR. ARTDATA has no such prefix, so the new name is put before it:
    // ARTICOLI2_ARTDATA.
    const StructureIndex *descr = s.index("ARTICOLI2_DESCR");
    ASSERT_NE(descr, nullptr);
    EXPECT_EQ(descr->options, IndiceMaiuscMinusc);
    const StructureIndex *data = s.index("ARTICOLI2_ARTDATA");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->options, IndiceUnico | IndiceDiscendente);
}

TEST_P(TableExportTest, DBaseCopyHasNoPrimaryNorCaseInsensitiveIndex)
{
    EsportaCopia({m_local.get(), "ARTICOLI"}, *m_remote, "ARTDBF", TableFormat::DBase, {});
    const TableStructure s = readTableStructure(*m_remote, "ARTDBF");
    EXPECT_TRUE(m_remote->primaryKey("ARTDBF").isEmpty());
    // Still three: the key is not lost but becomes the plain unique index ARTDBF0 on CODICE.
    ASSERT_EQ(s.indexes.size(), 3);
    const StructureIndex *key = s.index("ARTDBF0");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->options, IndiceUnico);
    EXPECT_EQ(key->fieldsText().toUpper(), "CODICE");
    EXPECT_EQ(s.index("ARTDBF_DESCR")->options, 0);
}

TEST_P(TableExportTest, AsciiCopyIsATextFileBesideTheDatabase)
{
    if (GetParam() == DriverKind::Postgres) {
        EXPECT_THROW(
            EsportaCopia({m_local.get(), "ARTICOLI"}, *m_remote, "TESTO", TableFormat::Ascii, {}),
            DbError);
        return;
    }
    BatchMoveOptions o;
    const BatchMoveResult r
        = EsportaCopia({m_local.get(), "ARTICOLI"}, *m_remote, "TESTO", TableFormat::Ascii, o);
    EXPECT_EQ(r.moved, 2);
    QFile f(QDir(m_remote->params().path).filePath("TESTO.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Byte E8 is the accented letter in Windows-1252, and the space after it ends the hex escape.
    // Each inner quote is doubled. In record 2 the null text gives "" and the null date nothing
    // after its comma.
    EXPECT_EQ(f.readAll(), QByteArray("1,\"Caff\xE8 \"\"lungo\"\"\",17/12/2026\r\n2,\"\",\r\n"));
    f.close();

    // The second copy goes to the same file and must replace it: one record, now in UTF-8.
    o.transliterate = false;
    o.recordCount = 1;
    EsportaCopia({m_local.get(), "ARTICOLI"}, *m_remote, "TESTO", TableFormat::Ascii, o);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QString("1,\"Caffè \"\"lungo\"\"\",17/12/2026\r\n").toUtf8());
    // The name becomes part of a path, so one that climbs out of the data folder is refused.
    EXPECT_THROW(
        EsportaCopia({m_local.get(), "ARTICOLI"}, *m_remote, "../fuori", TableFormat::Ascii, o),
        DbError);
}

TEST(TableExportText, Extensions)
{
    EXPECT_EQ(EstensioneFormato(TableFormat::Paradox), ".db");
    EXPECT_EQ(EstensioneFormato(TableFormat::DBase), ".dbf");
    EXPECT_EQ(EstensioneFormato(TableFormat::Ascii), ".txt");
}

BROWSER_DB_INSTANTIATE(TableExportTest);

} // namespace
