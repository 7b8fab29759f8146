#include "Database.h"
#include "DeskTestSupport.h"
#include "HelperProcess.h"
#include "TDmArchiviazione.h"
#include "TempAliases.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>

using Dir = TDmArchiviazione::Direzione;

TEST(TDmArchiviazioneNames, HistoryNamesBothWays)
{
    const struct {
        const char *name;
        Dir dir;
        int year;
        const char *expected;
    } cases[] = {
        {"VenditaT", Dir::Archiviazione, 2003, "VenditaT_2003"},
        {"VenditaTCP", Dir::Archiviazione, 2003, "VenditaTCP_2003"},
        {"M_FatturaTVersa", Dir::Archiviazione, 2025, "M_FatturaTVersa_2025"},
        {"VenditaT_2003", Dir::Recupero, 2003, "VenditaT"},
        {"VenditaTCP_2003", Dir::Recupero, 2003, "VenditaT"},
        {"M_VariantiCP_2003", Dir::Recupero, 2003, "M_Varianti"},
        {"Versamenti_2010", Dir::Recupero, 2010, "Versamenti"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TDmArchiviazione::NomeTabellaStorico(QLatin1String(c.name), c.dir, c.year),
            QLatin1String(c.expected))
            << c.name;
}

TEST(TDmArchiviazioneNames, APeriodSplitsIntoItsYears)
{
    using P = TDmArchiviazione::PeriodoAnno;
    EXPECT_EQ(TDmArchiviazione::AnniDelPeriodo(QDate(2002, 11, 15), QDate(2004, 2, 20)),
        (QList<P> {{2002, QDate(2002, 11, 15), QDate(2002, 12, 31)},
            {2003, QDate(2003, 1, 1), QDate(2003, 12, 31)},
            {2004, QDate(2004, 1, 1), QDate(2004, 2, 20)}}));
    EXPECT_EQ(TDmArchiviazione::AnniDelPeriodo(QDate(2005, 3, 3), QDate(2005, 3, 3)),
        (QList<P> {{2005, QDate(2005, 3, 3), QDate(2005, 3, 3)}}));
    EXPECT_TRUE(TDmArchiviazione::AnniDelPeriodo(QDate(2005, 3, 4), QDate(2005, 3, 3)).isEmpty());
    EXPECT_EQ(TDmArchiviazione::DefaultFolder(QStringLiteral("/opt/cassa")),
        QStringLiteral("/opt/cassa/ArcBackup/"));
}

namespace {

QDateTime at(int y, int m, int d, int h = 12, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Every row of a table as text, keyed by nothing: the table's whole content, sorted.
QStringList dump(Database &db, const QString &table)
{
    QStringList rows;
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1").arg(table));
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << q.record().fieldName(i).toUpper() + QLatin1Char('=')
                    + q.value(q.record().fieldName(i)).toString();
        values.sort();
        rows << values.join(QLatin1Char(';'));
    }
    rows.sort();
    return rows;
}

int count(Database &db, const QString &table, const QString &where = QStringLiteral("1 = 1"))
{
    QSqlQuery q
        = db.exec(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2").arg(table, where));
    return q.next() ? q.value(QStringLiteral("N")).toInt() : -1;
}

void addSale(Database &db, int progressivo, int parts, const QDateTime &when, int lines = 2)
{
    for (int f = 1; f <= parts; ++f) {
        db.exec(QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, DATAINSERIMENTO, "
                               "IMPORTO, TIPODOCUMENTO) VALUES (:P, :F, :D, :I, 'RI')"),
            {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), f},
                {QStringLiteral("D"), when}, {QStringLiteral("I"), 10.5 * f}});
        for (int r = 1; r <= lines; ++r) {
            db.exec(QStringLiteral("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, "
                                   "ARTICOLO, QTAORDINATA) VALUES (:P, :F, :R, :A, 1)"),
                {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), f},
                    {QStringLiteral("R"), r}, {QStringLiteral("A"), 100 + r}});
        }
        db.exec(QStringLiteral("INSERT INTO M_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, "
                               "ID_VARIANTE) VALUES (:P, :F, 1, 7)"),
            {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), f}});
    }
}

const QStringList kWorkingTables = {QStringLiteral("Venditat"), QStringLiteral("Venditad"),
    QStringLiteral("M_Varianti"), QStringLiteral("M_FatturaT"), QStringLiteral("M_FatturaD"),
    QStringLiteral("M_FatturaTVersa"), QStringLiteral("M_FatturaDVersa"),
    QStringLiteral("Versamenti")};

class ArchiviazioneTest : public DeskDbTest {
protected:
    void SetUp() override
    {
        DeskDbTest::SetUp();
        if (IsSkipped())
            return;
        addAlias(QStringLiteral("CUVOMATEURO"));
        addAlias(QStringLiteral("CUVOPROVAEURO"));
        cuvoro = openDb(QStringLiteral("CUVOMATEURO"));
        prova = openDb(QStringLiteral("CUVOPROVAEURO"));
        folder = m_dir.filePath(QStringLiteral("ArcBackup"));
    }
    void TearDown() override
    {
        if (cuvoro && GetParam() == DriverKind::Postgres) {
            const QString schema = cuvoro->schema() + QStringLiteral("_storico");
            cuvoro->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
        }
        prova.reset();
        cuvoro.reset();
        DeskDbTest::TearDown();
    }

    // Sales either side of a period from 15/11/2002 to 20/02/2004, a split bill in 2003,
    // invoices, deposit invoices, a deposit and a test bill.
    void seed()
    {
        addSale(*cuvoro, 1, 1, at(2002, 11, 14, 23, 59));
        addSale(*cuvoro, 2, 1, at(2002, 11, 15, 0, 0));
        addSale(*cuvoro, 3, 2, at(2003, 6, 1));
        addSale(*cuvoro, 4, 1, at(2004, 2, 20, 23, 30));
        addSale(*cuvoro, 5, 1, at(2004, 2, 21, 0, 0));
        for (const auto &[anno, numero, data] :
            {std::tuple {2003, 1, QDate(2003, 3, 3)}, std::tuple {2004, 1, QDate(2004, 3, 1)}}) {
            const QVariantMap p {{QStringLiteral("A"), anno}, {QStringLiteral("N"), numero},
                {QStringLiteral("D"), data}};
            cuvoro->exec(QStringLiteral("INSERT INTO M_FatturaT (ANNO, NUMEROFATTURA, "
                                        "DATAOPERAZIONE) VALUES (:A, :N, :D)"),
                p);
            cuvoro->exec(QStringLiteral("INSERT INTO M_FatturaD (ANNO, NUMEROFATTURA, NR_RIGA, "
                                        "DATAOPERAZIONE, IMPORTO) VALUES (:A, :N, 1, :D, 5)"),
                p);
            cuvoro->exec(QStringLiteral("INSERT INTO M_FatturaTVersa (ANNO, NUMEROFATTURA, "
                                        "DATAOPERAZIONE) VALUES (:A, :N, :D)"),
                p);
            cuvoro->exec(QStringLiteral("INSERT INTO M_FatturaDVersa (ANNO, NUMEROFATTURA, "
                                        "NR_RIGA, DATAOPERAZIONE) VALUES (:A, :N, 1, :D)"),
                p);
        }
        cuvoro->exec(QStringLiteral("INSERT INTO Versamenti (IDCLIENTE, DATAORAINSERIMENTO, "
                                    "CONTANTI) VALUES (9, :D, 50)"),
            {{QStringLiteral("D"), at(2003, 5, 5, 10)}});
        addSale(*prova, 70, 1, at(2003, 7, 7));
    }

    void archive(Dir dir)
    {
        TDmArchiviazione dm(*cuvoro, prova.get());
        dm.Run(QDate(2002, 11, 15), QDate(2004, 2, 20), folder, dir);
        moved = dm.righeSpostate();
    }

    std::unique_ptr<Database> history()
    {
        auto db = std::make_unique<Database>(TestSupport::session());
        db->open(TDmArchiviazione::HistoryParams(cuvoro->params(), folder));
        return db;
    }

    std::unique_ptr<Database> cuvoro, prova;
    QString folder;
    qint64 moved = 0;
};

} // namespace

TEST_P(ArchiviazioneTest, ArchivesEachYearAndRecoversEveryRowOnce)
{
    seed();
    QHash<QString, QStringList> before;
    for (const QString &t : kWorkingTables)
        before.insert(t, dump(*cuvoro, t));
    const QStringList provaBefore = dump(*prova, QStringLiteral("Venditat"));

    archive(Dir::Archiviazione);
    EXPECT_GT(moved, 0);
    EXPECT_EQ(count(*cuvoro, QStringLiteral("Venditat")), 2); // 1 and 5, outside the period
    EXPECT_EQ(count(*cuvoro, QStringLiteral("Venditad")), 4);
    EXPECT_EQ(count(*cuvoro, QStringLiteral("M_FatturaT")), 1);
    EXPECT_EQ(count(*cuvoro, QStringLiteral("Versamenti")), 0);
    EXPECT_EQ(count(*prova, QStringLiteral("Venditat")), 0);

    auto h = history();
    EXPECT_EQ(count(*h, QStringLiteral("VenditaT_2002")), 1);
    EXPECT_EQ(count(*h, QStringLiteral("VenditaT_2003")), 2); // both parts of the split bill
    EXPECT_EQ(count(*h, QStringLiteral("VenditaD_2003")), 4);
    EXPECT_EQ(count(*h, QStringLiteral("M_Varianti_2003")), 2);
    EXPECT_EQ(count(*h, QStringLiteral("VenditaT_2004")), 1);
    EXPECT_EQ(count(*h, QStringLiteral("M_FatturaT_2003")), 1);
    EXPECT_EQ(count(*h, QStringLiteral("M_FatturaDVersa_2003")), 1);
    EXPECT_EQ(count(*h, QStringLiteral("Versamenti_2003")), 1);
    EXPECT_EQ(count(*h, QStringLiteral("VenditaTCP_2003")), 1);
    EXPECT_EQ(count(*h, QStringLiteral("M_VariantiCP_2003")), 1);
    // No invoice of 2004 in the period: no empty history table either.
    EXPECT_FALSE(h->hasTable(QStringLiteral("M_FatturaT_2004")));
    // The history tables carry the indexes of the tables they keep.
    bool dateIndex = false;
    for (const IndexInfo &i : h->indexes(QStringLiteral("VenditaT_2003")))
        dateIndex = dateIndex
            || i.fields.join(QLatin1Char(',')).toUpper() == QLatin1String("DATAINSERIMENTO");
    EXPECT_TRUE(dateIndex);
    h.reset();

    // The same period again finds nothing to move.
    archive(Dir::Archiviazione);
    EXPECT_EQ(moved, 0);

    archive(Dir::Recupero);
    for (const QString &t : kWorkingTables)
        EXPECT_EQ(dump(*cuvoro, t), before.value(t)) << t.toStdString();
    EXPECT_EQ(dump(*prova, QStringLiteral("Venditat")), provaBefore);
    EXPECT_EQ(count(*prova, QStringLiteral("M_Varianti")), 1);
    h = history();
    EXPECT_EQ(count(*h, QStringLiteral("VenditaD_2003")), 0);
    EXPECT_EQ(count(*h, QStringLiteral("Versamenti_2003")), 0);
}

TEST_P(ArchiviazioneTest, RecoveryWithoutHistoryChangesNothing)
{
    seed();
    const QStringList before = dump(*cuvoro, QStringLiteral("Venditat"));
    archive(Dir::Recupero);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(dump(*cuvoro, QStringLiteral("Venditat")), before);
    if (GetParam() == DriverKind::Sqlite) {
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("storico.db"))));
    }
}

TEST_P(ArchiviazioneTest, AStopKeepsEveryRowInOnePlaceAndARerunFinishes)
{
    for (int day = 0; day < 20; ++day)
        addSale(*cuvoro, 100 + day, 1, at(2003, 1, 1 + day), 1);
    TDmArchiviazione dm(*cuvoro, prova.get());
    QSignalSpy interrupted(&dm, &TDmArchiviazione::passoFinished);
    QSignalSpy finished(&dm, &TDmArchiviazione::finished);
    dm.Start(QDate(2003, 1, 1), QDate(2003, 1, 20), folder, Dir::Archiviazione);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(dm.Step());
    dm.SetAnnulla(true);
    EXPECT_FALSE(dm.Step());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    ASSERT_EQ(interrupted.size(), 1);
    EXPECT_EQ(interrupted.at(0).at(0).toInt(), int(TDmArchiviazione::Vendite));
    EXPECT_TRUE(interrupted.at(0).at(1).toBool());

    auto h = history();
    const int left = count(*cuvoro, QStringLiteral("Venditat"));
    const int archived = count(*h, QStringLiteral("VenditaT_2003"));
    EXPECT_GT(left, 0);
    EXPECT_GT(archived, 0);
    EXPECT_EQ(left + archived, 20);
    EXPECT_EQ(
        count(*cuvoro, QStringLiteral("Venditad")) + count(*h, QStringLiteral("VenditaD_2003")),
        20);

    dm.Run(QDate(2003, 1, 1), QDate(2003, 1, 20), folder, Dir::Archiviazione);
    EXPECT_EQ(count(*cuvoro, QStringLiteral("Venditat")), 0);
    EXPECT_EQ(count(*h, QStringLiteral("VenditaT_2003")), 20);
}

TEST_P(ArchiviazioneTest, AFailingSliceLeavesItsRowsInTheWorkingTables)
{
    seed();
    // A history table of the lines that cannot take them: the copy of the 2003 sales fails.
    {
        QDir().mkpath(folder);
        auto h = history();
        if (GetParam() == DriverKind::Postgres)
            h->exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(h->schema()));
        h->exec(QStringLiteral("CREATE TABLE VenditaD_2003 (PROGRESSIVO INTEGER, FRAZIONAMENTO "
                               "INTEGER, RIGA INTEGER, PRIMARY KEY (PROGRESSIVO, FRAZIONAMENTO, "
                               "RIGA))"));
    }
    TDmArchiviazione dm(*cuvoro, prova.get());
    try {
        dm.Run(QDate(2003, 1, 1), QDate(2003, 12, 31), folder, Dir::Archiviazione);
        FAIL() << "the run should have failed";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("non cancellata")))
            << e.what();
    }
    EXPECT_FALSE(dm.running());
    EXPECT_EQ(count(*cuvoro, QStringLiteral("Venditat"), QStringLiteral("PROGRESSIVO = 3")), 2);
    EXPECT_EQ(count(*cuvoro, QStringLiteral("Venditad"), QStringLiteral("PROGRESSIVO = 3")), 4);
    auto h = history();
    EXPECT_EQ(count(*h, QStringLiteral("VenditaT_2003")), 0);
    EXPECT_EQ(count(*h, QStringLiteral("VenditaD_2003")), 0);
}

// The archiving in a process of its own, to be killed half way:
//   INI FOLDER   archives the year 2003, printing "DAY" after each slice
POS_HELPER_ROLE(archivia)
{
    return TestSupport::runGuarded([&] {
        auto cuvoro = TestSupport::TempAliases::openIn(
            TestSupport::session(), arguments.at(0), QStringLiteral("CUVOMATEURO"));
        TDmArchiviazione dm(*cuvoro, nullptr);
        QObject::connect(&dm, &TDmArchiviazione::venditeProgress,
            [](int done, int) { TestSupport::say("DAY " + QByteArray::number(done)); });
        dm.Run(QDate(2003, 1, 1), QDate(2003, 12, 31), arguments.at(1), Dir::Archiviazione);
        TestSupport::say("DONE");
        return 0;
    });
}

TEST_P(ArchiviazioneTest, AKilledRunLosesNoRow)
{
    QSet<int> keys;
    cuvoro->startTransaction();
    for (int day = 0; day < 365; ++day) {
        addSale(*cuvoro, 1000 + day, 1, at(2003, 1, 1).addDays(day), 3);
        keys << 1000 + day;
    }
    cuvoro->commit();
    TestSupport::HelperProcess helper;
    ASSERT_TRUE(helper.startRole(QStringLiteral("archivia"), {m_ini, folder}));
    ASSERT_FALSE(helper.waitForLine("DAY 40").isEmpty()) << helper.readAll().toStdString();
    helper.kill();

    auto h = history();
    auto keysOf = [](Database &db, const QString &table) {
        QSet<int> s;
        QSqlQuery q = db.exec(QStringLiteral("SELECT PROGRESSIVO FROM %1").arg(table));
        while (q.next())
            s << q.value(QStringLiteral("PROGRESSIVO")).toInt();
        return s;
    };
    const QSet<int> live = keysOf(*cuvoro, QStringLiteral("Venditat"));
    const QSet<int> archived = keysOf(*h, QStringLiteral("VenditaT_2003"));
    EXPECT_EQ(live + archived, keys);
    EXPECT_GT(archived.size(), 0);
    EXPECT_EQ(
        count(*cuvoro, QStringLiteral("Venditad")) + count(*h, QStringLiteral("VenditaD_2003")),
        3 * 365 + 3 * int((live & archived).size()));

    TDmArchiviazione dm(*cuvoro, nullptr);
    dm.Run(QDate(2003, 1, 1), QDate(2003, 12, 31), folder, Dir::Archiviazione);
    EXPECT_EQ(count(*cuvoro, QStringLiteral("Venditat")), 0);
    EXPECT_EQ(keysOf(*h, QStringLiteral("VenditaT_2003")), keys);
    EXPECT_EQ(count(*h, QStringLiteral("VenditaD_2003")), 3 * 365);
}

DESK_DB_INSTANTIATE(ArchiviazioneTest);
