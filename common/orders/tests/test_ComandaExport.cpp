/*
 * Checks the export of an order to a text file, from the single number formats up to the data
 * module. Rows are turned into text with the help of a lookup, a numbered file name is taken from
 * the INI settings, the file is written, and the exported rows are then marked as sent. The lookup
 * is a fake filled by each test that needs one, the order tables live in memory, and files go to a
 * temporary folder. Expected texts are compared byte for byte where the layout matters. The
 * default locale is process-wide, so tests that depend on it set it themselves or through the
 * fixture.
 */
#include "ComandaExportFile.h"
#include "ComandaExportFormat.h"
#include "ComandaExportRighe.h"
#include "ComandaExportText.h"
#include "DbError.h"
#include "IniFile.h"
#include "MemTable.h"
#include "ProgramFolder.h"
#include "TDmExportComanda.h"
#include "UApplication.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Answers the exporter's questions from hashes that a test fills directly. A key that was not
// filled gives 0 or an empty value, so a test sets up just the articles, tables and messages whose
// answer matters to it.
class FakeLookup : public ComandaExportLookup {
public:
    int SettoreStampaArticolo(int a) override { return settore.value(a); }
    int SettoreTabArti(int a) override { return settoreTabArti.value(a); }
    int SalaTavolo(int t) override { return sala.value(t); }
    QString IdAlternativoTavolo(int t) override { return nomeTavolo.value(t); }
    int SettoreSala(int s, int settoreArt) override
    {
        // Room and sector are packed into one key: room 6 with sector 2 is 6002. This stays
        // unambiguous while sectors are below 1000. An unmapped pair gives 0.
        return settoreSala.value(s * 1000 + settoreArt);
    }
    int RaggruppamentoArticolo(int a) override { return gruppo.value(a); }
    int DivisoreVarianti(int riga) override { return divisore.value(riga); }
    QList<int> MessaggiArticolo(int a) override { return artMess.value(a); }
    QString TipologiaMessaggio(int m) override { return tipologia.value(m); }
    bool IsMessaggioCancella(int m) override { return cancella.contains(m); }
    // The order of the list counts: with {60, 61} the message added to a voided article is 60.
    // Without any cancelling message the answer is -1.
    int PrimoMessaggioCancella() override { return cancella.isEmpty() ? -1 : cancella.first(); }
    // Shares its hash with IdAlternativoTavolo but falls back to the number as text, where the
    // other returns an empty text.
    QString NomeTavolo(int t) override { return nomeTavolo.value(t, QString::number(t)); }
    QString DescrizioneOperatore(int o) override { return operatore.value(o); }
    QString NomePrenotazione(int) override { return {}; }
    QString DataPrenotazione(int) override { return {}; }
    std::vector<RigaVenditaExport> RigheVendita(int progressivo, int) override
    {
        return vendite.value(progressivo);
    }

    QHash<int, int> settore, settoreTabArti, sala, settoreSala, gruppo, divisore;
    QHash<int, QString> nomeTavolo, tipologia, operatore;
    QHash<int, QList<int>> artMess;
    QList<int> cancella;
    QHash<int, std::vector<RigaVenditaExport>> vendite;
};

using R = RigaComandaExport;

// An article is its own parent, so the row number is passed twice; child rows point to it through
// that number.
R art(int numero, const char *id, double qta, double prezzo, bool sent = false)
{
    return R {numero, numero, R::Articolo, QString::fromLatin1(id), qta, prezzo, sent};
}
// Children carry quantity 0; what counts is the quantity of the article they hang from.
R child(int numero, int padre, R::Tipo tipo, const char *id, double prezzo = 0, bool sent = false)
{
    return R {numero, padre, tipo, QString::fromLatin1(id), 0, prezzo, sent};
}

// The message identifier is "X" so that it stands out from the types given by the lookup: a
// message with type "M" is written as M005, one without a type as X040.
ComandaExportParams params()
{
    ComandaExportParams p;
    p.idenTavolo = QStringLiteral("T");
    p.idenArticolo = QStringLiteral("A");
    p.idenVariante = QStringLiteral("V");
    p.idenMessaggio = QStringLiteral("X");
    return p;
}

// A program folder with the back-office INI pointing the export at <folder>/Ordini.
class ExportVenue : public ::testing::Test {
protected:
    // The export folder is found in steps: Cuvodesk.ini names the file Obri.ini, its section Nuvex
    // and the key PathExport, and the value of that key, "\Ordini", is resolved inside the program
    // folder. Changing one of these names means changing its partner too.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        ASSERT_TRUE(dir.isValid());
        ProgramFolder::setPath(dir.path());
        IniFile(file("Tessarino.ini")).writeString("Generale", "Gestione Sale", "1");
        IniFile bo(file("Cuvodesk.ini"));
        bo.writeString("Tabelle da esportare", "MonitorFileIni", file("Obri.ini"));
        bo.writeString("Tabelle da esportare", "MonitorFileIniSection", "Nuvex");
        bo.writeString("Esporta Comanda", "ParamPathFileExport", "PathExport");
        bo.writeString("Esporta Comanda", "NomeFile", "COM");
        bo.writeString("Esporta Comanda", "EstensioneFile", "TXT");
        IniFile(file("Obri.ini")).writeString("Nuvex", "PathExport", "\\Ordini");
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The identifiers that start the export's table, article and variant lines.
    void writeIdentifiers() const
    {
        IniFile bo(file("Cuvodesk.ini"));
        bo.writeString("Esporta Comanda", "IDEN_TAVOLO", "T");
        bo.writeString("Esporta Comanda", "IDEN_ARTICOLO", "A");
        bo.writeString("Esporta Comanda", "IDEN_VARIANTE", "V");
    }
    QByteArray read(const QString &path) const
    {
        QFile f(path);
        // A file that cannot be opened gives a marker text, so a comparison tells it apart from an
        // empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    // The INI files of the run, located in dir.
    ProgramIni settings;
};

} // namespace

// A price is a sign, nine whole digits, a comma and two decimals, 13 characters in all. Zero takes
// the plus sign, and 123456.789 is rounded to 123456,79.
TEST(ComandaExportFormat, PricesAndNumbers)
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(FormatPrezzoExport(-1.5), "-000000001,50");
    EXPECT_EQ(FormatPrezzoExport(0), "+000000000,00");
    EXPECT_EQ(FormatPrezzoExport(4.5), "+000000004,50");
    EXPECT_EQ(FormatPrezzoExport(123456.789), "+000123456,79");
    // A machine whose locale is not Italian writes the same field.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(FormatPrezzoExport(4.5), "+000000004,50");

    // The width is a minimum: 4 in width 3 gives "004", while 1234 is kept whole. When a text is
    // passed, its leading number is padded and the rest kept, so "12B" gives "012B"; "Sala 7" has
    // neither a leading number nor a "0" and stays as it is.
    EXPECT_EQ(FormatNumeroExport(4, 3), "004");
    EXPECT_EQ(FormatNumeroExport(3, 8), "00000003");
    EXPECT_EQ(FormatNumeroExport(1234, 3), "1234");
    EXPECT_EQ(FormatNumeroExport(12, 3, "12B"), "012B");
    EXPECT_EQ(FormatNumeroExport(7, 3, "7 Sala 7"), "007 Sala 7");
    EXPECT_EQ(FormatNumeroExport(7, 3, "Sala 7"), "Sala 7");
    // No leading number: the "0" found first is padded.
    EXPECT_EQ(FormatNumeroExport(9, 3, "B0"), "B000");
}

// Follows one order through all steps. The header is the operator 3 in eight digits, then comes
// table 4. The article line holds id, quantity, unit price, sector and grouping. The variant's
// 1.00 comes out as 0,50 because its article has quantity 2. The message takes its type "M" as
// identifier.
TEST_F(ExportVenue, WorkedExampleByteForByte)
{
    FakeLookup lk;
    lk.settore[12] = 3;
    lk.gruppo[12] = 10;
    lk.tipologia[5] = "M";
    const std::vector<R> righe {
        art(1, "12", 2, 4.50), child(2, 1, R::Variante, "7", 1.00), child(3, 1, R::Messaggio, "5")};

    ComandaExportText text(lk, params());
    const QString body = text.Comanda(righe, false, 4, 3, false, false, 0);
    int numero = 0;
    const QString path
        = ComandaExportFile::GetNomeFileExport(numero, false, ComandaExportIni(settings));
    EXPECT_EQ(numero, 1);
    EXPECT_EQ(path, dir.filePath("Ordini/COM1.TXT"));
    QList<int> marked;
    // The callback receives the row numbers collected while the text was built, variants and
    // messages included, so the article and its children are marked together.
    ComandaExportFile::ScriviEMarca(path, body, text.righeEsportate(), [&](int r) { marked << r; });

    EXPECT_EQ(read(path),
        QByteArray(
            "00000003\r\nT004\r\nA012+002;+000000004,50;03;0010\r\nV007+000000000,50\r\nM005"));
    EXPECT_EQ(marked, (QList<int> {1, 2, 3}));
    // Nothing but the finished file is left in the folder.
    EXPECT_EQ(QDir(dir.filePath("Ordini")).entryList(QDir::Files), QStringList {"COM1.TXT"});
}

// The second text is shorter than the first, so any remainder of the old content would show. The
// euro sign tells the encoding: it is byte 0x80 in Windows-1252 and does not exist in Latin-1.
TEST_F(ExportVenue, TextIsWindows1252AndOverwrites)
{
    const QString path = dir.filePath("x.TXT");
    ComandaExportFile::ScriviFile(path, QStringLiteral("vecchio testo lungo"));
    ComandaExportFile::ScriviFile(path, QStringLiteral("T\u00e8\u20ac"));
    EXPECT_EQ(read(path), QByteArray("T\xe8\x80"));
}

TEST_F(ExportVenue, UnwritableFolderLeavesRowsUnsent)
{
    // A plain file where the folder should be: not writable even for root.
    IniFile(file("Obri.ini")).writeString("Nuvex", "PathExport", "blocco");
    QFile blocco(file("blocco"));
    ASSERT_TRUE(blocco.open(QIODevice::WriteOnly));
    blocco.close();

    int numero = 0;
    const QString path
        = ComandaExportFile::GetNomeFileExport(numero, false, ComandaExportIni(settings));
    // A name is returned even though the folder cannot be used; the failure appears when the file
    // is written.
    ASSERT_FALSE(path.isEmpty());
    bool marked = false;
    // The write must fail before the callback runs, otherwise rows would count as sent without a
    // file.
    EXPECT_THROW(ComandaExportFile::ScriviEMarca(
                     path, QStringLiteral("00000001"), {1}, [&](int) { marked = true; }),
        std::runtime_error);
    EXPECT_FALSE(marked);
}

// The counter lives in the INI file, so it goes on although a new ComandaExportIni is built for
// each call. With a maximum of 5 the sixth call starts again at 1.
TEST_F(ExportVenue, NumeratorWrapsAndNameNeedsSettings)
{
    IniFile(file("Cuvodesk.ini")).writeString("Esporta Comanda", "MaxNumeratore", "5");
    QList<int> numeri;
    for (int i = 0; i < 6; ++i) {
        int n = 0;
        ComandaExportFile::GetNomeFileExport(n, i == 0, ComandaExportIni(settings));
        numeri << n;
    }
    EXPECT_EQ(numeri, (QList<int> {1, 2, 3, 4, 5, 1}));
    int n = 0;
    // The second argument switches the extension from TXT to DT3, while both kinds draw from the
    // same counter: after the wrap to 1 this call gets 2.
    EXPECT_TRUE(ComandaExportFile::GetNomeFileExport(n, true, ComandaExportIni(settings))
                    .endsWith("/Ordini/COM2.DT3"));

    // Without NomeFile no path, but the number is still taken.
    IniFile(file("Cuvodesk.ini")).writeString("Esporta Comanda", "NomeFile", "");
    EXPECT_TRUE(
        ComandaExportFile::GetNomeFileExport(n, false, ComandaExportIni(settings)).isEmpty());
    EXPECT_EQ(n, 3);
}

// The arguments are whether a last number exists, that number, the start and the end. Both limits
// are excluded: between 50 and 60 the tables run from 51 to 59, so 59 is followed by 51. Without a
// last number the result is start plus one.
TEST(ComandaExportFile, ForcedTableWraps)
{
    EXPECT_EQ(ComandaExportFile::ProssimoTavoloForzato(false, 0, 0, 1000), 1);
    EXPECT_EQ(ComandaExportFile::ProssimoTavoloForzato(true, 1, 0, 1000), 2);
    EXPECT_EQ(ComandaExportFile::ProssimoTavoloForzato(true, 998, 0, 1000), 999);
    EXPECT_EQ(ComandaExportFile::ProssimoTavoloForzato(true, 999, 0, 1000), 1);
    EXPECT_EQ(ComandaExportFile::ProssimoTavoloForzato(true, 59, 50, 60), 51);
}

// Covers the two last fields of the article line, sector and grouping, and the choice of rows.
// Table 8 stands in room 6, so the room's mapping replaces the article's sector; table 4 has no
// room and leaves it alone.
TEST(ComandaExportText, SplitGroupingRoutingAndPartialExport)
{
    // Not the machine's locale: the file carries the decimal comma.
    QLocale::setDefault(QLocale::c());
    FakeLookup lk;
    lk.settore = {{1, 2}, {2, 2}, {3, 0}};
    lk.settoreTabArti[3] = 4;
    lk.sala[8] = 6;
    lk.settoreSala[6 * 1000 + 2] = 9; // room 6 sends sector 2 to sector 9
    lk.settoreSala[6 * 1000 + 4] = 5; // sector 0: keyed by Tab_arti's own sector
    lk.gruppo = {{1, 10}, {2, 20}, {3, 30}};
    // The divisor is given per row, not per article. Rows 1 and 3 share the split group 100, rows
    // 5 and 7 share 101, although row 7 has no divisor of its own, and row 9 is back at its
    // article's group 20. Rows 5 and 9 hold the same article and still differ.
    lk.divisore = {{1, 2}, {3, 2}, {5, 2}};
    const std::vector<R> righe {art(1, "1", 1, 1), art(3, "1", 1, 1), art(5, "2", 1, 1),
        art(7, "3", 1, 1, true), art(9, "2", 1, 1)};

    ComandaExportText text(lk, params());
    const QString all = text.Comanda(righe, true, 8, 1, false, false, 0);
    const QStringList lines = all.split("\r\n");
    // Two header lines, operator and table, come before the five article lines, so articles start
    // at index 2.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[2], "A001+001;+000000001,00;09;0100");
    EXPECT_EQ(lines[3], "A001+001;+000000001,00;09;0100");
    EXPECT_EQ(lines[4], "A002+001;+000000001,00;09;0101");
    EXPECT_EQ(lines[5], "A003+001;+000000001,00;05;0101");
    EXPECT_EQ(lines[6], "A002+001;+000000001,00;09;0020");
    EXPECT_EQ(text.blocks(), 5);

    // Only what is not yet sent; a table with no room keeps the article's sector.
    const QString nuove = text.Comanda(righe, false, 4, 1, false, false, 0);
    // With false as second argument row 7, already sent, is left out; with true it was exported
    // again above.
    EXPECT_EQ(text.righeEsportate(), (QList<int> {1, 3, 5, 9}));
    EXPECT_FALSE(nuove.contains("A003"));
    EXPECT_TRUE(nuove.contains("A001+001;+000000001,00;02;0100"));

    // Every row already sent: no text at all.
    const std::vector<R> inviate {art(1, "1", 1, 1, true)};
    // An empty text with zero blocks lets a caller see that there is nothing to write, since not
    // even the header is produced.
    EXPECT_TRUE(text.Comanda(inviate, false, 4, 1, false, false, 0).isEmpty());
    EXPECT_EQ(text.blocks(), 0);
}

// Quantities are negative here but are written without their sign: -2 becomes +002, and the
// voiding is told by the cancelling message. The first block has none, so 60 is added as S060; the
// second already holds 61, which is in the cancelling list, and gets nothing more.
TEST(ComandaExportText, MessagesCancellationsAndDiscount)
{
    QLocale::setDefault(QLocale::c());
    FakeLookup lk;
    lk.settore[12] = 3;
    lk.settore[90] = 1;
    lk.gruppo[90] = 7;
    lk.artMess[12] = {40, 41};
    lk.tipologia = {{50, "I"}, {60, "S"}};
    lk.cancella = {60, 61};
    auto p = params();
    p.articoloSconto = 90;

    // Voided article: automatic messages, a course break written as 000 with the
    // course flag, the first cancelling message added; negative variant price omitted.
    const std::vector<R> voided {art(1, "12", -1, 4.5), child(2, 1, R::Messaggio, "50"),
        child(3, 1, R::Variante, "7", 2.0), art(4, "12", -2, 4.5), child(5, 4, R::Messaggio, "61"),
        child(6, 4, R::Variante, "8", 1.0)};
    ComandaExportText text(lk, p);
    const QString out = text.Comanda(voided, true, 4, 1, true, true, 2.5);
    // The discount of 2.5 becomes a last article line with a negative price, using the sector and
    // group of article 90. It is not counted as a block, hence 2 below.
    EXPECT_EQ(out.split("\r\n").mid(2),
        (QStringList {"A012+001;+000000004,50;03;0000", "X040", "X041", "I000", "V007", "S060",
            "A012+002;+000000004,50;03;0000", "X040", "X041", "X061", "V008",
            "A090+001;-000000002,50;01;0007"}));
    EXPECT_EQ(text.blocks(), 2);

    // One row: the operator's header, its block only, grouping not split, no course zeroing.
    lk.divisore[1] = 2;
    // The second argument is a position in the vector, not a row number. The break keeps its id
    // here, I050 instead of I000, and the divisor just set leaves the grouping at 0000.
    const QString riga = text.Riga(voided, 0, 4, 3);
    EXPECT_EQ(riga,
        "00000003\r\nT004\r\nA012+001;+000000004,50;03;"
        "0000\r\nX040\r\nX041\r\nI050\r\nV007\r\nS060");
    // The added message S060 is no row of the order, so it does not appear among the exported
    // rows.
    EXPECT_EQ(text.righeEsportate(), (QList<int> {1, 2, 3}));
}

// With this customization the header depends on the room of the table: room 4 gives the table
// number 104, room 6 turns 150 into 50, room 7 turns 260 into 60, and room 1 keeps the operator 9.
// A table name such as "3bis" changes the table line but not the header.
TEST(ComandaExportText, VolpaneHeaderFollowsRoom)
{
    FakeLookup lk;
    lk.sala = {{104, 4}, {150, 6}, {260, 7}, {3, 1}};
    lk.settore[1] = 1;
    auto p = params();
    p.personalizzazione = "VolPane";
    ComandaExportText text(lk, p);
    const std::vector<R> righe {art(1, "1", 1, 1)};
    EXPECT_TRUE(text.Comanda(righe, true, 104, 9, false, false, 0).startsWith("00000104\r\nT104"));
    EXPECT_TRUE(text.Comanda(righe, true, 150, 9, false, false, 0).startsWith("00000050\r\n"));
    EXPECT_TRUE(text.Comanda(righe, true, 260, 9, false, false, 0).startsWith("00000060\r\n"));
    EXPECT_TRUE(text.Comanda(righe, true, 3, 9, false, false, 0).startsWith("00000009\r\n"));
    lk.nomeTavolo[3] = "3bis";
    EXPECT_TRUE(
        text.Comanda(righe, true, 3, 9, false, false, 0).startsWith("00000009\r\nT003bis\r\n"));
}

namespace {
// The order table's export fields, rows given as (number, parent, kind code, id, qty, price, sent).
void comanda(MemTable &t)
{
    t.addField("NR_PROGRESSIVO", FieldKind::Long);
    t.addField("NR_PROGR_PADRE", FieldKind::Long);
    t.addField("FT_CATEGORIA", FieldKind::Long);
    t.addField("ID_ELEMENTO", FieldKind::Alpha, 10);
    t.addField("QTA_ORDINATA", FieldKind::Number);
    t.addField("IM_PREZZO_UNITARIO", FieldKind::Money);
    t.addField("FL_RECORDESPORTATO", FieldKind::Alpha, 1);
    t.addIndex("PK", "NR_PROGR_PADRE;NR_PROGRESSIVO", true, true);
    t.open();
    const QVariantList rows[] {{1, 1, 1, "12", 2.0, 4.5, "N"}, {2, 1, 2, "7", 0.0, 1.0, "N"},
        {3, 1, 3, "5", 0.0, 0.0, "N"}, {4, 4, 1, "13", 1.0, 3.0, "S"}};
    const char *names[] {"NR_PROGRESSIVO", "NR_PROGR_PADRE", "FT_CATEGORIA", "ID_ELEMENTO",
        "QTA_ORDINATA", "IM_PREZZO_UNITARIO", "FL_RECORDESPORTATO"};
    for (const QVariantList &r : rows) {
        t.append();
        for (int i = 0; i < 7; ++i)
            t.setValue(names[i], r[i]);
        t.post();
    }
}

// A table that keeps its posted rows across a refresh, as a stored table does.
class StoredTable : public MemTable {
protected:
    void loadRows(QList<FieldDef> *fields, std::vector<Row> *rows) override
    {
        MemTable::loadRows(fields, rows);
        *rows = m_saved;
    }
    void writeInsert(Row &values) override
    {
        MemTable::writeInsert(values);
        m_saved.push_back(values);
    }
    void writeUpdate(const Row &oldValues, Row &values) override
    {
        MemTable::writeUpdate(oldValues, values);
        for (Row &r : m_saved) {
            // Rows have no identity here, so the old values are compared as a whole; two identical
            // rows would both be changed.
            if (r == oldValues)
                r = values;
        }
    }

private:
    std::vector<Row> m_saved;
};

// Gives the sent marks in the table's current order. It walks the cursor to the end, so a test
// must not rely on the current row afterwards.
QStringList flags(MemTable &t)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.value("FL_RECORDESPORTATO").toString();
    return out;
}
} // namespace

// Uses the same text for a failing and a working write. After the failure the marks must be
// unchanged, so that the order can be exported again; after the success the three new rows join
// the one already sent.
TEST_F(ExportVenue, OrderRowsMarkedSentOnlyAfterTheFileIsWritten)
{
    MemTable t;
    comanda(t);
    const std::vector<R> righe = ComandaExportRighe::Leggi(t);
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[1].tipo, R::Variante);
    EXPECT_EQ(righe[2].tipo, R::Messaggio);
    EXPECT_TRUE(righe[3].esportata);

    FakeLookup lk;
    lk.settore[12] = 3;
    lk.gruppo[12] = 10;
    lk.tipologia[5] = "M";
    ComandaExportText text(lk, params());
    const QString body = text.Comanda(righe, false, 4, 3, false, false, 0);
    const auto marca = [&](int n) { EXPECT_TRUE(ComandaExportRighe::MarcaEsportata(t, n)); };

    // The folder is a plain file: the write fails and nothing is marked.
    QFile blocco(file("blocco"));
    ASSERT_TRUE(blocco.open(QIODevice::WriteOnly));
    blocco.close();
    EXPECT_THROW(ComandaExportFile::ScriviEMarca(
                     file("blocco") + "/COM1.TXT", body, text.righeEsportate(), marca),
        std::runtime_error);
    EXPECT_EQ(flags(t), (QStringList {"N", "N", "N", "S"}));

    int numero = 0;
    const QString path
        = ComandaExportFile::GetNomeFileExport(numero, false, ComandaExportIni(settings));
    ComandaExportFile::ScriviEMarca(path, body, text.righeEsportate(), marca);
    EXPECT_EQ(read(path),
        QByteArray(
            "00000003\r\nT004\r\nA012+002;+000000004,50;03;0010\r\nV007+000000000,50\r\nM005"));
    EXPECT_EQ(flags(t), (QStringList {"S", "S", "S", "S"}));
    // A row number that is not in the table is reported by the result, not by an exception.
    EXPECT_FALSE(ComandaExportRighe::MarcaEsportata(t, 99));
}

namespace {
// The warnings logged while it lives.
class LoggedWarnings {
public:
    LoggedWarnings()
    {
        // Set before the handler is installed, so that a message arriving at once finds its list.
        s_lines = &m_lines;
        s_before = qInstallMessageHandler(&LoggedWarnings::note);
    }
    ~LoggedWarnings()
    {
        // The former handler returns before the pointer is cleared and the list disappears.
        qInstallMessageHandler(s_before);
        s_lines = nullptr;
    }
    const QStringList &lines() const { return m_lines; }

private:
    static void note(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg && s_lines)
            *s_lines << text;
        // Passes the message on, so warnings still reach the test output.
        if (s_before)
            s_before(type, context, text);
    }
    QStringList m_lines;
    static inline QStringList *s_lines = nullptr;
    static inline QtMessageHandler s_before = nullptr;
};
} // namespace

// The order is sent already when its rows are marked: a row whose mark cannot be written
// is logged with the reason (it goes again with the next export), the others are marked.
TEST_F(ExportVenue, ARowThatCannotBeMarkedSentIsLogged)
{
    MemTable t;
    comanda(t);
    // Installed after comanda() has filled the table, since posting row 2 there would throw as
    // well.
    t.events().beforePost = [](Dataset &d) {
        if (d.value("NR_PROGRESSIVO").toInt() == 2)
            throw DbError(QStringLiteral("disco pieno"));
    };
    LoggedWarnings log;
    EXPECT_TRUE(ComandaExportRighe::MarcaEsportata(t, 1));
    EXPECT_FALSE(ComandaExportRighe::MarcaEsportata(t, 2));
    // Row 3 follows the failure on purpose: the broken edit of row 2 must not stay open and block
    // the next mark.
    EXPECT_TRUE(ComandaExportRighe::MarcaEsportata(t, 3));
    EXPECT_EQ(flags(t), (QStringList {"S", "N", "S", "S"}));
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines().at(0).contains("riga 2")) << log.lines().at(0).toStdString();
    EXPECT_TRUE(log.lines().at(0).contains("disco pieno")) << log.lines().at(0).toStdString();
}

// Table number 0 asks for a forced one. The last forced number is kept in numt, which starts
// empty: the first export takes 1, the next 2, and the third returns to 1 because TavoloFine 3 is
// excluded.
TEST_F(ExportVenue, DataModuleExportsWithForcedTableAndSingleRow)
{
    writeIdentifiers();
    IniFile bo(file("Cuvodesk.ini"));
    bo.writeString("Esporta Comanda", "ForzaTavolo", "1");
    bo.writeString("Esporta Comanda", "TavoloPartenza", "0");
    bo.writeString("Esporta Comanda", "TavoloFine", "3");
    StoredTable t;
    comanda(t);
    StoredTable numt;
    numt.addField("PROGRESSIVO", FieldKind::Long);
    numt.open();
    FakeLookup lk;
    lk.settore[12] = 3;
    lk.settore[13] = 1;
    lk.gruppo[12] = 10;
    lk.tipologia[5] = "M";
    TDmExportComanda dm(t, lk, ComandaExportIni(settings), &numt);

    const QString first = dm.EsportaComanda(false, 0, 3, false, false, 0);
    EXPECT_EQ(first, dir.filePath("Ordini/COM1.TXT"));
    EXPECT_EQ(read(first),
        QByteArray(
            "00000003\r\nT001\r\nA012+002;+000000004,50;03;0010\r\nV007+000000000,50\r\nM005"));
    EXPECT_EQ(flags(t), (QStringList {"S", "S", "S", "S"}));

    // Forced tables 1, 2, then back to 1 below TavoloFine 3; a given table is kept.
    EXPECT_EQ(numt.value("PROGRESSIVO").toInt(), 1);
    EXPECT_TRUE(
        read(dm.EsportaComanda(true, 0, 3, false, false, 0)).startsWith("00000003\r\nT002\r\n"));
    EXPECT_TRUE(
        read(dm.EsportaComanda(true, 0, 3, false, false, 0)).startsWith("00000003\r\nT001\r\n"));
    EXPECT_TRUE(
        read(dm.EsportaComanda(true, 7, 3, false, false, 0)).startsWith("00000003\r\nT007\r\n"));
    // The counter table keeps a single row that is updated; a new export must not append another.
    EXPECT_EQ(numt.recordCount(), 1);

    // Here the first argument is the row number, unlike the position taken by Riga. Row 4 is
    // exported although it is already marked as sent, and the file gets number 5 after the four
    // exports above.
    const QString riga = dm.EsportaRigaComanda(4, 9, 5);
    EXPECT_EQ(riga, dir.filePath("Ordini/COM5.TXT"));
    EXPECT_EQ(read(riga), QByteArray("00000005\r\nT009\r\nA013+001;+000000003,00;01;0000"));
    // An unknown row gives an empty path instead of an exception.
    EXPECT_TRUE(dm.EsportaRigaComanda(42, 9, 5).isEmpty());
}

// A closed sale is written from its own rows and not from the order table, in a shorter layout:
// article lines carry no price, sector or grouping.
TEST_F(ExportVenue, ClosedSaleExport)
{
    writeIdentifiers();
    IniFile bo(file("Cuvodesk.ini"));
    bo.writeString("Esporta Comanda", "IDEN_MESSAGGIO", "M");
    IniFile(file("Tessarino.ini")).writeString("Esportazione", "ArticoloBuono", "77");
    StoredTable t;
    comanda(t);
    FakeLookup lk;
    lk.settore = {{77, 4}, {12, 3}};
    lk.cancella = {60};
    TDmExportComanda dm(t, lk, ComandaExportIni(settings));

    // Nothing prints and no voucher: no file, no number taken.
    const std::vector<RigaVenditaExport> muta {{12, 1, false, {}, {}}};
    EXPECT_TRUE(dm.EsportaVendita(muta, 0, 3).isEmpty());
    EXPECT_EQ(IniFile(file("Cuvodesk.ini")).readInteger("Esporta Comanda", "Numeratore", 0), 0);

    const std::vector<RigaVenditaExport> righe {{12, 1, true, {{7, 0.5}}, {5}},
        {13, 2.5, true, {}, {}}, {14, -2, true, {}, {}}, {15, 1, false, {}, {}}};
    const QString path = dm.EsportaVendita(righe, 10, 3);
    EXPECT_EQ(path, dir.filePath("Ordini/COM1.TXT"));
    // The voucher of 10 comes first, as article 77 with its sector 4. Quantity 1 is left out
    // (A012), 2.5 keeps its decimal comma, and -2 is written as +2 followed by the cancelling
    // message 60. Article 15 does not print and is missing.
    EXPECT_EQ(read(path),
        QByteArray("00000003\r\nT001\r\nA077+001;+000000010,00;04\r\nA012\r\nV007+000000000,50\r\n"
                   "M005\r\nA013+2,5\r\nA014+2\r\nM060"));
    // Rows of a closed sale are not marked.
    EXPECT_EQ(flags(t), (QStringList {"N", "N", "N", "S"}));
}
