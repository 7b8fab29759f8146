/*
 * Exercises TDmConfPalm on the seeded demo venue: the lists it offers, the rebuild of the handheld
 * tables, the text files and the ways an export can stop. A test seeds, builds the module through
 * module(), changes rows through the module's tables or directly in a database, and then checks
 * three things: the stored rows, the files in the exchange folder and the messages collected by
 * the prompter.
 */
#include "DataMenu.h"
#include "Database.h"
#include "GoldenBytes.h"
#include "HandheldsFixture.h"
#include "IniFile.h"
#include "MemTable.h"
#include "SystemClock.h"
#include "TDmConfPalm.h"
#include "Table.h"

#include <QDir>
#include <QFile>

namespace {
// The prompter keeps a message as its kind, a colon and the text: "info:", "avviso:" or "errore:".
const QString kInfoOk = QStringLiteral("info:Preparazione dati terminata con successo");
const QString kTrasferito
    = QString::fromUtf8("info:Il trasferimento è stato eseguito con successo");

// The marker keeps a file that was not written apart from one that was written empty.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

class TDmConfPalmTest : public HandheldsTest {
protected:
    std::unique_ptr<TDmConfPalm> module(int maxExportCode = 2147483647)
    {
        auto dm = std::make_unique<TDmConfPalm>(cuvoro(), touch(), &prompter, maxExportCode);
        // The clock is replaced after construction, so the list loaded by the constructor still
        // follows the system clock. A test that depends on that date must set ScopedSystemClock
        // before calling this.
        dm->setClock([] { return Now; });
        return dm;
    }
};

TEST_F(TDmConfPalmTest, PrepareWritesOneCopyPerHandheld)
{
    seed();
    auto dm = module();
    ASSERT_TRUE(dm->usable());
    // The export list: the article keys by group, a missing article left out.
    QStringList list;
    // The order is by group number and then by key position. Article 71 is listed with its "N",
    // the variant key 7 and the unknown article 9999 are not.
    MemTable &l = dm->HandheldExportList();
    for (l.first(); !l.eof(); l.next())
        list << l.value("CT_TASTO").toString() + QLatin1Char(':') + l.value("ID").toString()
                + l.value("ESPORTA").toString();
    EXPECT_EQ(list, (QStringList {"1:20S", "1:21S", "2:75S", "2:71N", "25:60S"}));

    // The warning comes from variant 1200. It does not stop the rebuild, which still ends with its
    // success message.
    ASSERT_TRUE(dm->PrepareHandheldData());
    EXPECT_EQ(prompter.said,
        (QStringList {"info:I codici delle varianti non possono superare le 3 cifre!", kInfoOk}));
    // Four marked articles for two handhelds make eight rows, and the progressive number starts
    // again at 1 for the second handheld.
    EXPECT_EQ(rows(palm(),
                  "SELECT ID_PALMARE, ID_PROGRESSIVO, CT_TASTO, CT_CODICE, DD_DESCRIZIONE "
                  "FROM A_PALM_ARTICOLI ORDER BY ID_PALMARE, ID_PROGRESSIVO"),
        (QStringList {"1|1|1|20|Spaghetti alla carbonara",
            QString::fromUtf8("1|2|1|21|Tagliatelle al ragù"),
            QString::fromUtf8("1|3|2|75|Caffè espresso"),
            QString::fromUtf8("1|4|25|60|Tiramisù della casa"), "2|1|1|20|Spaghetti alla carbonara",
            QString::fromUtf8("2|2|1|21|Tagliatelle al ragù"),
            QString::fromUtf8("2|3|2|75|Caffè espresso"),
            QString::fromUtf8("2|4|25|60|Tiramisù della casa")}));
    // The operators (100..400) make the codes 101..500, left out; 7 is not marked but keeps
    // its number; 1200 has four digits.
    EXPECT_EQ(rows(palm(),
                  "SELECT ID_PROGRESSIVO, CT_CODICE, CD_TIPO FROM A_PALM_VARIANTI "
                  "WHERE ID_PALMARE = 1 ORDER BY ID_PROGRESSIVO"),
        (QStringList {"1|1|V", "2|2|V", "3|3|V", "4|4|V", "5|5|V", "6|6|V", "8|8|V"}));
    // Messages are renumbered without gaps, unlike the variants: with 3 unmarked, message 4
    // becomes number 3.
    EXPECT_EQ(rows(palm(),
                  "SELECT ID_PROGRESSIVO, CT_CODICE FROM A_PALM_MESSAGGI WHERE ID_PALMARE = 2 "
                  "ORDER BY ID_PROGRESSIVO"),
        (QStringList {"1|1", "2|2", "3|4", "4|5"}));
    // Group keys of exported articles in layout order, then the search keys after them.
    const QStringList tasti = rows(palm(),
        "SELECT ID_TASTO, CD_SIGLA, CD_TIPO FROM T_PALM_TASTI "
        "WHERE ID_PALMARE = 1 ORDER BY ID_TASTO");
    // Two group keys and fourteen search keys. Group 25 gets no key here although its article 60
    // is exported, so the search keys start at 3 and not at 26.
    ASSERT_EQ(tasti.size(), 16);
    EXPECT_EQ(tasti[0], QStringLiteral("1|PRIMI  PIATTI|E"));
    EXPECT_EQ(tasti[1], QStringLiteral("2|Bevande|E"));
    EXPECT_EQ(tasti[2], QStringLiteral("3|A|L"));
    EXPECT_EQ(tasti[15], QStringLiteral("16|N|L"));
    // Room 12 ends the walk.
    EXPECT_EQ(rows(palm(), "SELECT ID_PALMARE, CT_SALA FROM T_PALM_SALE ORDER BY 1, 2"),
        (QStringList {"1|1", "1|5", "2|1", "2|5"}));
    EXPECT_EQ(rows(palm(), "SELECT CD_CON, CD_SENZA, CD_MOLTO, CD_POCO FROM T_PALM_PARAM"),
        (QStringList {"100|200|300|400", "100|200|300|400"}));
}

TEST_F(TDmConfPalmTest, WithoutHandheldsTheTablesEmptyAndTheKeysStillTakeTheMarks)
{
    seed();
    auto dm = module();
    // The first rebuild fills the tables, so the zero counts below prove that the second one
    // empties them.
    ASSERT_TRUE(dm->PrepareHandheldData());
    palm()->exec(QStringLiteral("DELETE FROM T_PALM_PARAM"));
    MemTable &l = dm->HandheldExportList();
    // Article 21 sits on key 1 of group 1, the row whose mark is read at the end.
    ASSERT_TRUE(l.locate(QStringLiteral("ID"), {21}));
    l.edit();
    l.setValue(QStringLiteral("ESPORTA"), QStringLiteral("N"));
    l.post();
    ASSERT_TRUE(dm->PrepareHandheldData());
    for (const char *t :
        {"A_PALM_ARTICOLI", "A_PALM_VARIANTI", "A_PALM_MESSAGGI", "T_PALM_TASTI", "T_PALM_SALE"})
        EXPECT_EQ(
            scalar(palm(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(),
            0)
            << t;
    // The mark was seeded as "S"; it changes although there is no handheld to write rows for.
    EXPECT_EQ(
        scalar(touch(), "SELECT FL_PALMARE FROM A_ELEMENTI WHERE CA_GRUPPO = 1 AND ID_CODICE = 1")
            .toString(),
        QStringLiteral("N"));
}

TEST_F(TDmConfPalmTest, MenuOfTheDayOffersTheLinkedArticle)
{
    seed();
    const QDate day = Now.date().addDays(1);
    insert(cuvoro(), QStringLiteral("A_MenuD_GG"),
        {{"DT_VALIDITA", day}, {"ID_ARTICOLO", 20}, {"CT_ARTICOLO_LEGATO", 22}});
    // Made the day before, the module offers the article itself; made on the day (the
    // clock at its first minute), the linked one.
    ScopedSystemClock clock(Now);
    // The system clock reads 17 December here and the menu row is valid on the 18th, so article 20
    // is not replaced yet.
    auto dm = module();
    MemTable &l = dm->HandheldExportList();
    EXPECT_TRUE(l.locate(QStringLiteral("ID"), {20}));
    EXPECT_FALSE(l.locate(QStringLiteral("ID"), {22}));
    clock.set(QDateTime(day, QTime(0, 0)));
    // This module also has its own clock set to the 17th, yet it offers 22: the constructor went
    // by the system clock.
    auto onTheDay = module();
    EXPECT_FALSE(onTheDay->HandheldExportList().locate(QStringLiteral("ID"), {20}));
    EXPECT_TRUE(onTheDay->HandheldExportList().locate(QStringLiteral("ID"), {22}));
    // Reloads the list of the first module in place, so the reference l stays good and now shows
    // the given day.
    dm->LoadArticleList(day);
    EXPECT_FALSE(l.locate(QStringLiteral("ID"), {20}));
    ASSERT_TRUE(l.locate(QStringLiteral("ID"), {22}));
    EXPECT_EQ(l.value(QStringLiteral("DESCRIZIONEBREVE")).toString(),
        QStringLiteral("Risotto ai funghi porcini"));
    // The linked article takes over the key of article 20, in group 1, even though no key was
    // seeded for 22.
    EXPECT_EQ(l.value(QStringLiteral("CT_TASTO")).toInt(), 1);
}

TEST_F(TDmConfPalmTest, FourteenSearchKeysExactly)
{
    seed();
    auto dm = module();
    EXPECT_TRUE(dm->CheckSearchKeys());
    Table &k = dm->TtTasti();
    // A fifteenth key is refused and nothing is left free.
    ASSERT_TRUE(k.locate(QStringLiteral("IDTASTO"), {20}));
    k.edit();
    // The refusal comes when the value is set, before any post, so the row is still in edit state
    // afterwards.
    EXPECT_ANY_THROW(k.setValue(QStringLiteral("FL_PALMARE"), QStringLiteral("S")));
    EXPECT_EQ(dm->SearchKeysLeft(), 0);
    // Drops the pending edit before the table moves to another row.
    k.cancel();
    // Unmarking one: counted in advance while editing; then the export refuses 13.
    ASSERT_TRUE(k.locate(QStringLiteral("IDTASTO"), {1}));
    k.edit();
    k.setValue(QStringLiteral("FL_PALMARE"), QStringLiteral("N"));
    // The change counts before it is posted: 13 marked keys leave one free.
    EXPECT_EQ(dm->SearchKeysLeft(), 1);
    k.post();
    EXPECT_FALSE(dm->CheckSearchKeys());
    // The check comes before anything else: no table is rebuilt and no file is written.
    EXPECT_FALSE(dm->Esporta(folder(), {}));
    // One message in total, so neither CheckSearchKeys() nor the refused fifteenth key tells the
    // user anything through the prompter.
    EXPECT_EQ(prompter.said, (QStringList {"avviso:Completare la selezione dei tasti ricerca"}));
    EXPECT_EQ(scalar(palm(), "SELECT COUNT(*) FROM A_PALM_ARTICOLI").toInt(), 0);
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("Parametri.txt")));
}

TEST_F(TDmConfPalmTest, TextFilesMatchTheGoldenFilesByteForByte)
{
    seed();
    auto dm = module();
    const QString out = QDir(folder()).filePath(QStringLiteral("scambio"));
    QDir().mkpath(out);
    QList<int> steps;
    int rowsSeen = 0;
    // The first callback receives the step index, the second the rows done within a step. Calls
    // with 0 rows done are not counted, so rowsSeen ends up as the number of rows written.
    ASSERT_TRUE(dm->Esporta(
        out, QDate(2026, 12, 24), [&](int s) { steps << s; },
        [&](int done, int) { rowsSeen += done > 0 ? 1 : 0; }));
    EXPECT_EQ(steps, (QList<int> {0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(prompter.said.last(), kTrasferito);
    for (const QString &passo : TDmConfPalm::Passi()) {
        const QString name = passo + QStringLiteral(".txt");
        TestSupport::expectGolden(
            QStringLiteral(HANDHELD_GOLDEN_DIR "/") + name, readAll(QDir(out).filePath(name)));
    }
    // For two handhelds: 2 parameter rows, 2 x 16 keys, 2 x 4 articles, 2 x 7 variants, 2 x 4
    // messages and 2 x 2 rooms; the 3 tables are written once, not per handheld. Together 71.
    EXPECT_EQ(rowsSeen, 2 + 32 + 8 + 14 + 8 + 4 + 3);
    // Starts false so that the true below has to come from LeggiDataMenu; the failure test starts
    // it true for the same reason.
    bool found = false;
    EXPECT_EQ(LeggiDataMenu(&found).date(), QDate(2026, 12, 24));
    EXPECT_TRUE(found);
}

TEST_F(TDmConfPalmTest, AFailureStopsTheExportWithItsMessage)
{
    seed();
    auto dm = module();
    const QString out = QDir(folder()).filePath(QStringLiteral("scambio"));
    // A missing folder: the tables are rebuilt, no file, no success, no date.
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the text and rethrows, so that EXPECT_THROW still sees
                // the exception.
                dm->Esporta(out, QDate(2026, 12, 24));
            } catch (const std::exception &e) {
                EXPECT_STREQ(e.what(), "Attenzione! La directory selezionata non esiste");
                throw;
            }
        },
        std::exception);
    EXPECT_FALSE(prompter.said.contains(kTrasferito));
    bool found = true;
    LeggiDataMenu(&found);
    EXPECT_FALSE(found);
    // The folder is looked at after the rebuild, so the eight article rows are already there.
    EXPECT_EQ(scalar(palm(), "SELECT COUNT(*) FROM A_PALM_ARTICOLI").toInt(), 8);

    // A rebuild that fails: its message, the old rows kept, no file written.
    QDir().mkpath(out);
    // Cleared so that the next attempt can be checked for exactly one message.
    prompter.said.clear();
    palm()->exec(QStringLiteral("DROP TABLE T_PALM_SALE"));
    // A failed rebuild is reported through the prompter and returns false, whereas a missing
    // folder throws.
    EXPECT_FALSE(dm->Esporta(out, QDate(2026, 12, 24)));
    ASSERT_EQ(prompter.said.size(), 1);
    EXPECT_TRUE(
        prompter.said[0].startsWith(QStringLiteral("errore:errore nella copia degli archivi")));
    // These are the eight rows of the first attempt: a failure at one table leaves the others as
    // they were.
    EXPECT_EQ(scalar(palm(), "SELECT COUNT(*) FROM A_PALM_ARTICOLI").toInt(), 8);
    EXPECT_TRUE(QDir(out).isEmpty());
}

TEST_F(TDmConfPalmTest, LargestExportCodeNarrowsTheVariants)
{
    struct Case {
        QString maxCodLen; // empty: no monitor file
        int expected;
    };
    // The setting is a number of digits: 3 gives 999. Six digits would give 999999 but the result
    // is capped at 9999, and 0 means no limit, like a missing file.
    const QList<Case> cases {{QString(), 2147483647}, {QStringLiteral("3"), 999},
        {QStringLiteral("6"), 9999}, {QStringLiteral("0"), 2147483647}};
    for (const Case &c : cases) {
        const QString settings = QDir(folder()).filePath(QStringLiteral("Cuvodesk-test.ini"));
        // Removes the monitor path left by the previous case, which would otherwise reach a case
        // that expects none.
        QFile::remove(settings);
        IniFile ini(settings);
        if (!c.maxCodLen.isEmpty()) {
            const QString monitor = QDir(folder()).filePath(QStringLiteral("monitor.ini"));
            IniFile m(monitor);
            m.writeString(QStringLiteral("DriverCommon"), QStringLiteral("MaxCodLen"), c.maxCodLen);
            ini.writeString(
                QStringLiteral("Tabelle da esportare"), QStringLiteral("MonitorFileIni"), monitor);
        }
        EXPECT_EQ(TDmConfPalm::MaxExportCode(&ini), c.expected) << c.maxCodLen.toStdString();
    }
    seed();
    // With a limit of 999 the filter already hides variant 1200, and the gap from 101 to 500 is
    // the range made by the operators 100 to 400.
    auto dm = module(999);
    EXPECT_EQ(
        dm->TtVarianti().filter(), QStringLiteral("(ID <= 100) or ((ID > 500) and (ID <= 999))"));
    EXPECT_FALSE(dm->TtVarianti().locate(QStringLiteral("ID"), {1200}));
    EXPECT_TRUE(dm->TtVarianti().locate(QStringLiteral("ID"), {8}));
}
