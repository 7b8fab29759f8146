#include "Catalogue.h"
#include "Database.h"
#include "DbError.h"
#include "DeskTestSupport.h"
#include "HelperProcess.h"
#include "TDmArchiviazione.h"
#include "TempAliases.h"
#include "Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>
#include <unistd.h>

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

class ArchiviazioneTest : public DeskOneDbTest {
protected:
    void SetUpDb() override
    {
        addAlias(QStringLiteral("CUVOPROVAEURO"));
        prova = openDb(QStringLiteral("CUVOPROVAEURO"));
        folder = m_dir.filePath(QStringLiteral("ArcBackup"));
    }
    void TearDown() override
    {
        if (db && GetParam() == DriverKind::Postgres) {
            const QString schema = db->schema() + QStringLiteral("_storico");
            db->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
        }
        prova.reset();
        DeskOneDbTest::TearDown();
    }

    // Sales either side of a period from 15/11/2002 to 20/02/2004, a split bill in 2003,
    // invoices, deposit invoices, a deposit and a test bill.
    void seed()
    {
        addSale(*db, 1, 1, at(2002, 11, 14, 23, 59));
        addSale(*db, 2, 1, at(2002, 11, 15, 0, 0));
        addSale(*db, 3, 2, at(2003, 6, 1));
        addSale(*db, 4, 1, at(2004, 2, 20, 23, 30));
        addSale(*db, 5, 1, at(2004, 2, 21, 0, 0));
        for (const auto &[anno, numero, data] :
            {std::tuple {2003, 1, QDate(2003, 3, 3)}, std::tuple {2004, 1, QDate(2004, 3, 1)}}) {
            const QVariantMap p {{QStringLiteral("A"), anno}, {QStringLiteral("N"), numero},
                {QStringLiteral("D"), data}};
            // An invoice and a deposit invoice, each a header and one line.
            for (const char *sql : {"INSERT INTO M_FatturaT (ANNO, NUMEROFATTURA, DATAOPERAZIONE) "
                                    "VALUES (:A, :N, :D)",
                     "INSERT INTO M_FatturaD (ANNO, NUMEROFATTURA, NR_RIGA, DATAOPERAZIONE, "
                     "IMPORTO) VALUES (:A, :N, 1, :D, 5)",
                     "INSERT INTO M_FatturaTVersa (ANNO, NUMEROFATTURA, DATAOPERAZIONE) "
                     "VALUES (:A, :N, :D)",
                     "INSERT INTO M_FatturaDVersa (ANNO, NUMEROFATTURA, NR_RIGA, DATAOPERAZIONE) "
                     "VALUES (:A, :N, 1, :D)"})
                db->exec(QLatin1String(sql), p);
        }
        db->exec(QStringLiteral("INSERT INTO Versamenti (IDCLIENTE, DATAORAINSERIMENTO, "
                                "CONTANTI) VALUES (9, :D, 50)"),
            {{QStringLiteral("D"), at(2003, 5, 5, 10)}});
        addSale(*prova, 70, 1, at(2003, 7, 7));
    }

    void archive(Dir dir)
    {
        TDmArchiviazione dm(*db, prova.get());
        dm.Run(QDate(2002, 11, 15), QDate(2004, 2, 20), folder, dir);
        moved = dm.righeSpostate();
    }

    std::unique_ptr<Database> history()
    {
        auto storico = std::make_unique<Database>(TestSupport::session());
        storico->open(TDmArchiviazione::HistoryParams(db->params(), folder));
        return storico;
    }

    std::unique_ptr<Database> prova;
    QString folder;
    qint64 moved = 0;
};

} // namespace

TEST_P(ArchiviazioneTest, ArchivesEachYearAndRecoversEveryRowOnce)
{
    seed();
    QHash<QString, QStringList> before;
    for (const QString &t : kWorkingTables)
        before.insert(t, dump(*db, t));
    const QStringList provaBefore = dump(*prova, QStringLiteral("Venditat"));

    archive(Dir::Archiviazione);
    EXPECT_GT(moved, 0);
    EXPECT_EQ(count(*db, QStringLiteral("Venditat")), 2); // 1 and 5, outside the period
    EXPECT_EQ(count(*db, QStringLiteral("Venditad")), 4);
    EXPECT_EQ(count(*db, QStringLiteral("M_FatturaT")), 1);
    EXPECT_EQ(count(*db, QStringLiteral("Versamenti")), 0);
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
            || (!i.fields.isEmpty()
                && i.fields.first().toUpper() == QLatin1String("DATAINSERIMENTO"));
    EXPECT_TRUE(dateIndex);
    h.reset();

    // The same period again finds nothing to move.
    archive(Dir::Archiviazione);
    EXPECT_EQ(moved, 0);

    archive(Dir::Recupero);
    for (const QString &t : kWorkingTables)
        EXPECT_EQ(dump(*db, t), before.value(t)) << t.toStdString();
    EXPECT_EQ(dump(*prova, QStringLiteral("Venditat")), provaBefore);
    EXPECT_EQ(count(*prova, QStringLiteral("M_Varianti")), 1);
    h = history();
    EXPECT_EQ(count(*h, QStringLiteral("VenditaD_2003")), 0);
    EXPECT_EQ(count(*h, QStringLiteral("Versamenti_2003")), 0);
}

TEST_P(ArchiviazioneTest, RecoveryWithoutHistoryChangesNothing)
{
    seed();
    const QStringList before = dump(*db, QStringLiteral("Venditat"));
    archive(Dir::Recupero);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(dump(*db, QStringLiteral("Venditat")), before);
    if (GetParam() == DriverKind::Sqlite) {
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("storico.db"))));
    }
}

TEST_P(ArchiviazioneTest, AStopKeepsEveryRowInOnePlaceAndARerunFinishes)
{
    for (int day = 0; day < 20; ++day)
        addSale(*db, 100 + day, 1, at(2003, 1, 1 + day), 1);
    TDmArchiviazione dm(*db, prova.get());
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
    const int left = count(*db, QStringLiteral("Venditat"));
    const int archived = count(*h, QStringLiteral("VenditaT_2003"));
    EXPECT_GT(left, 0);
    EXPECT_GT(archived, 0);
    EXPECT_EQ(left + archived, 20);
    EXPECT_EQ(
        count(*db, QStringLiteral("Venditad")) + count(*h, QStringLiteral("VenditaD_2003")), 20);

    dm.Run(QDate(2003, 1, 1), QDate(2003, 1, 20), folder, Dir::Archiviazione);
    EXPECT_EQ(count(*db, QStringLiteral("Venditat")), 0);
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
    TDmArchiviazione dm(*db, prova.get());
    try {
        dm.Run(QDate(2003, 1, 1), QDate(2003, 12, 31), folder, Dir::Archiviazione);
        FAIL() << "the run should have failed";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("non cancellata")))
            << e.what();
    }
    EXPECT_FALSE(dm.running());
    // The failed copy left no batch to finish: the next run is not held by it.
    if (GetParam() == DriverKind::Sqlite) {
        EXPECT_EQ(count(*db, QStringLiteral("STORICO_IN_CORSO")), 0);
    }
    EXPECT_EQ(count(*db, QStringLiteral("Venditat"), QStringLiteral("PROGRESSIVO = 3")), 2);
    EXPECT_EQ(count(*db, QStringLiteral("Venditad"), QStringLiteral("PROGRESSIVO = 3")), 4);
    auto h = history();
    EXPECT_EQ(count(*h, QStringLiteral("VenditaT_2003")), 0);
    EXPECT_EQ(count(*h, QStringLiteral("VenditaD_2003")), 0);
}

// The archiving in a process of its own, to be killed half way:
//   INI FOLDER   archives the year 2003, printing "DAY" after each slice
POS_HELPER_ROLE(archivia)
{
    return TestSupport::runGuarded([&] {
        auto db = TestSupport::TempAliases::openIn(
            TestSupport::session(), arguments.at(0), QStringLiteral("CUVOMATEURO"));
        TDmArchiviazione dm(*db, nullptr);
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
    db->startTransaction();
    for (int day = 0; day < 365; ++day) {
        addSale(*db, 1000 + day, 1, at(2003, 1, 1).addDays(day), 3);
        keys << 1000 + day;
    }
    db->commit();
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
    const QSet<int> live = keysOf(*db, QStringLiteral("Venditat"));
    const QSet<int> archived = keysOf(*h, QStringLiteral("VenditaT_2003"));
    EXPECT_EQ(live + archived, keys);
    EXPECT_GT(archived.size(), 0);
    EXPECT_EQ(count(*db, QStringLiteral("Venditad")) + count(*h, QStringLiteral("VenditaD_2003")),
        3 * 365 + 3 * int((live & archived).size()));

    TDmArchiviazione dm(*db, nullptr);
    dm.Run(QDate(2003, 1, 1), QDate(2003, 12, 31), folder, Dir::Archiviazione);
    EXPECT_EQ(count(*db, QStringLiteral("Venditat")), 0);
    EXPECT_EQ(keysOf(*h, QStringLiteral("VenditaT_2003")), keys);
    EXPECT_EQ(count(*h, QStringLiteral("VenditaD_2003")), 3 * 365);
}

// The archiving or the recovery of a period in a process of its own, to be killed:
//   INI FOLDER DIRECTION KILLAFTER DELAYUS FROM TO
// says "START" once its databases are open and "DONE" at the end; DELAYUS microseconds
// after the KILLAFTER-th commit of a move began (0: never) it is killed with SIGKILL, the
// run going on meanwhile: the kill lands before the commit, inside it or after it.
POS_HELPER_ROLE(sposta)
{
    return TestSupport::runGuarded([&] {
        auto db = TestSupport::TempAliases::openIn(
            TestSupport::session(), arguments.at(0), QLatin1String(Alias::Mat));
        auto prova = TestSupport::TempAliases::openIn(
            TestSupport::session(), arguments.at(0), QLatin1String(Alias::Prova));
        const auto direzione = arguments.at(2).toInt() == 1 ? Dir::Recupero : Dir::Archiviazione;
        const int killAfter = arguments.at(3).toInt();
        const int delayUs = arguments.at(4).toInt();
        TDmArchiviazione dm(*db, prova.get());
        // The killer waits from the start, so that its delay is not a thread's start-up.
        using Clock = std::chrono::steady_clock;
        // Static: the killer outlives the role when it ends before its kill.
        static std::atomic<Clock::rep> killAt {0};
        std::thread killer([] {
            for (;;) {
                const Clock::rep at = killAt.load();
                if (at == 0)
                    std::this_thread::yield();
                else if (Clock::now().time_since_epoch().count() >= at)
                    ::kill(::getpid(), SIGKILL);
            }
        });
        killer.detach();
        int commits = 0;
        QObject::connect(&dm, &TDmArchiviazione::aboutToCommit, [&] {
            if (++commits != killAfter)
                return;
            if (delayUs == 0)
                ::kill(::getpid(), SIGKILL);
            killAt = (Clock::now() + std::chrono::microseconds(delayUs)).time_since_epoch().count();
        });
        TestSupport::say("START");
        dm.Run(QDate::fromString(arguments.at(5), Qt::ISODate),
            QDate::fromString(arguments.at(6), Qt::ISODate), arguments.at(1), direzione);
        TestSupport::say("DONE");
        return 0;
    });
}

namespace {

// A table that moves, where it lives and what its history is called.
struct Moved {
    bool cp;
    const char *table;
    const char *history;
};
constexpr Moved kMoved[] = {{false, "Venditat", "VenditaT"}, {false, "Venditad", "VenditaD"},
    {false, "M_Varianti", "M_Varianti"}, {false, "M_FatturaT", "M_FatturaT"},
    {false, "M_FatturaD", "M_FatturaD"}, {false, "M_FatturaTVersa", "M_FatturaTVersa"},
    {false, "M_FatturaDVersa", "M_FatturaDVersa"}, {false, "Versamenti", "Versamenti"},
    {true, "Venditat", "VenditaTCP"}, {true, "Venditad", "VenditaDCP"},
    {true, "M_Varianti", "M_VariantiCP"}};

} // namespace

TEST_P(ArchiviazioneTest, KilledAtAnyPointEveryRowStaysInExactlyOnePlace)
{
    // Six weeks over a new year: a sale a day (every fifth split in two), invoices,
    // deposit invoices, deposits and test bills.
    const QDate dal(2002, 12, 20), al(2003, 1, 31);
    db->startTransaction();
    for (int day = 0; dal.addDays(day) <= al; ++day)
        addSale(*db, 1 + day, day % 5 == 0 ? 2 : 1, QDateTime(dal.addDays(day), QTime(13, 0)));
    for (const auto &[anno, data] :
        {std::pair {2002, QDate(2002, 12, 28)}, std::pair {2003, QDate(2003, 1, 15)}}) {
        const QVariantMap p {{QStringLiteral("A"), anno}, {QStringLiteral("D"), data}};
        for (const char *t : {"M_FatturaT", "M_FatturaTVersa"})
            db->exec(QStringLiteral("INSERT INTO %1 (ANNO, NUMEROFATTURA, DATAOPERAZIONE) "
                                    "VALUES (:A, 1, :D)")
                         .arg(QLatin1String(t)),
                p);
        for (const char *t : {"M_FatturaD", "M_FatturaDVersa"})
            db->exec(QStringLiteral("INSERT INTO %1 (ANNO, NUMEROFATTURA, NR_RIGA, "
                                    "DATAOPERAZIONE) VALUES (:A, 1, 1, :D)")
                         .arg(QLatin1String(t)),
                p);
        db->exec(QStringLiteral("INSERT INTO Versamenti (IDCLIENTE, DATAORAINSERIMENTO, "
                                "CONTANTI) VALUES (9, :D, 50)"),
            {{QStringLiteral("D"), QDateTime(data, QTime(10, 0))}});
    }
    db->commit();
    for (int day = 0; day < 6; ++day)
        addSale(*prova, 500 + day, 1, QDateTime(QDate(2002, 12, 30).addDays(day), QTime(20, 0)));

    QDir().mkpath(folder);
    // Every key of every moved table, once for each place it is found in.
    auto keys = [&] {
        QStringList found;
        auto h = history();
        for (const Moved &m : kMoved) {
            const TableDef *def = Catalogue::instance().table(
                QLatin1String(m.cp ? Alias::Prova : Alias::Mat), QLatin1String(m.table));
            const QString columns = def->primaryKey.join(QStringLiteral(", "));
            auto read = [&](Database &db, const QString &table) {
                QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2").arg(columns, table));
                while (q.next()) {
                    QStringList values {QLatin1String(m.history)};
                    for (int i = 0; i < def->primaryKey.size(); ++i)
                        values << q.value(i).toString();
                    found << values.join(QLatin1Char('|'));
                }
            };
            read(m.cp ? *prova : *db, QLatin1String(m.table));
            for (int anno : {2002, 2003}) {
                const QString name
                    = QStringLiteral("%1_%2").arg(QLatin1String(m.history)).arg(anno);
                if (h->hasTable(name))
                    read(*h, name);
            }
        }
        found.sort();
        return found;
    };
    auto noted = [&] {
        int n = 0;
        for (Database *d : {db.get(), prova.get()}) {
            d->invalidateSchemaCache();
            if (d->hasTable(QStringLiteral("STORICO_IN_CORSO")))
                n += count(*d, QStringLiteral("STORICO_IN_CORSO"));
        }
        return n;
    };
    const QStringList seeded = keys();
    ASSERT_EQ(seeded.size(), 52 + 2 * 52 + 52 + 10 + 6 * 4);
    ASSERT_EQ(QSet<QString>(seeded.begin(), seeded.end()).size(), seeded.size());

    const bool sqlite = GetParam() == DriverKind::Sqlite;
    // A batch takes three commits on SQLite, one on PostgreSQL; a run has some 55 batches.
    const int commits = sqlite ? 165 : 55;
    const unsigned seed = std::random_device {}();
    std::mt19937 random(seed);
    SCOPED_TRACE(::testing::Message() << "random seed " << seed);
    int killed = 0;
    for (int i = 0; i < 36; ++i) {
        SCOPED_TRACE(::testing::Message() << "run " << i);
        // Pairs of archivings and recoveries, so that each run finds rows to move.
        const Dir dir = i % 4 < 2 ? Dir::Archiviazione : Dir::Recupero;
        // A third of the runs stop just before a commit, the others during one (a commit
        // of two files lasts some hundred microseconds: its two halves are apart there)
        // or just after.
        const int killAfter = std::uniform_int_distribution<int>(1, commits)(random);
        const int delayUs = i % 3 == 0 ? 0 : std::uniform_int_distribution<int>(1, 800)(random);
        TestSupport::HelperProcess helper;
        ASSERT_TRUE(helper.startRole(QStringLiteral("sposta"),
            {m_ini, folder, QString::number(int(dir)), QString::number(killAfter),
                QString::number(delayUs), dal.toString(Qt::ISODate), al.toString(Qt::ISODate)}));
        ASSERT_FALSE(helper.waitForLine("START").isEmpty()) << helper.readAll().toStdString();
        helper.waitForExit(60000);
        const bool done = helper.lines().contains(QStringLiteral("DONE"));
        killed += done ? 0 : 1;
        EXPECT_FALSE(helper.lines().join(QLatin1Char('\n')).contains(QStringLiteral("ERROR")))
            << helper.lines().join(QLatin1Char('\n')).toStdString();

        // Nothing is lost; a row found twice is in a batch that its note names.
        QStringList now = keys();
        QStringList lost;
        for (const QString &key : seeded) {
            if (!now.contains(key))
                lost << key;
        }
        ASSERT_TRUE(lost.isEmpty()) << "lost: " << lost.join(QLatin1Char(' ')).toStdString();
        ASSERT_EQ(QSet<QString>(now.begin(), now.end()).size(), seeded.size());
        if (now.size() != seeded.size()) {
            ASSERT_TRUE(sqlite) << "one transaction moves a batch on PostgreSQL";
            ASSERT_EQ(noted(), 1);
        }
        // What the next run does first leaves every row in exactly one place.
        TDmArchiviazione next(*db, prova.get());
        next.CompletaSospesi();
        ASSERT_EQ(keys(), seeded);
        EXPECT_EQ(noted(), 0);
    }
    // Most runs die half way (the others ended before their kill).
    EXPECT_GE(killed, 12);

    // A whole run of each direction ends the story: every row archived, then back.
    archive(Dir::Archiviazione);
    for (const Moved &m : kMoved)
        EXPECT_EQ(count(m.cp ? *prova : *db, QLatin1String(m.table)), 0) << m.table;
    EXPECT_EQ(keys(), seeded);
    archive(Dir::Recupero);
    auto h = history();
    for (const Moved &m : kMoved) {
        for (int anno : {2002, 2003}) {
            const QString name = QStringLiteral("%1_%2").arg(QLatin1String(m.history)).arg(anno);
            if (h->hasTable(name)) {
                EXPECT_EQ(count(*h, name), 0) << name.toStdString();
            }
        }
    }
    EXPECT_EQ(keys(), seeded);
}

namespace {

// A sale as the tables hold it: its amount and its lines (RIGA:QTAORDINATA, by RIGA).
QString saleState(double importo, const QStringList &lines)
{
    return QString::number(importo, 'f', 2) + QLatin1Char('|') + lines.join(QLatin1Char(','));
}

// A sale's key as text: "PROGRESSIVO/FRAZIONAMENTO".
QString saleKey(const QSqlQuery &q)
{
    return QStringLiteral("%1/%2")
        .arg(q.value(QStringLiteral("PROGRESSIVO")).toInt())
        .arg(q.value(QStringLiteral("FRAZIONAMENTO")).toInt());
}

// The sales of a header and a lines table, by their key.
QMap<QString, QString> salesIn(Database &db, const QString &header, const QString &lines)
{
    QMap<QString, QStringList> linesOf;
    QSqlQuery l = db.exec(QStringLiteral("SELECT PROGRESSIVO, FRAZIONAMENTO, RIGA, QTAORDINATA "
                                         "FROM %1 ORDER BY PROGRESSIVO, FRAZIONAMENTO, RIGA")
                              .arg(lines));
    while (l.next())
        linesOf[saleKey(l)] << QStringLiteral("%1:%2")
                                   .arg(l.value(QStringLiteral("RIGA")).toInt())
                                   .arg(l.value(QStringLiteral("QTAORDINATA")).toDouble());
    QMap<QString, QString> sales;
    QSqlQuery h
        = db.exec(QStringLiteral("SELECT PROGRESSIVO, FRAZIONAMENTO, IMPORTO FROM %1").arg(header));
    while (h.next()) {
        const QString key = saleKey(h);
        EXPECT_FALSE(sales.contains(key))
            << "sale " << key.toStdString() << " twice in " << header.toStdString();
        sales.insert(
            key, saleState(h.value(QStringLiteral("IMPORTO")).toDouble(), linesOf.take(key)));
    }
    for (auto it = linesOf.cbegin(); it != linesOf.cend(); ++it)
        ADD_FAILURE() << "lines of sale " << it.key().toStdString() << " without it in "
                      << lines.toStdString();
    return sales;
}

// The sales that differ between two sets, as "KEY: expected STATE, found STATE".
std::string differences(const QMap<QString, QString> &expected, const QMap<QString, QString> &found)
{
    QStringList l;
    QSet<QString> keys(expected.keyBegin(), expected.keyEnd());
    keys.unite(QSet<QString>(found.keyBegin(), found.keyEnd()));
    for (const QString &k : keys) {
        if (expected.value(k) != found.value(k))
            l << QStringLiteral("%1: expected %2, found %3")
                     .arg(k, expected.value(k, QStringLiteral("none")),
                         found.value(k, QStringLiteral("none")));
    }
    l.sort();
    return l.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// Another station at work on the sales of a period while it is archived and recovered:
//   INI FROM TO SEED FIRSTNEW KEYS STOPFILE
// until STOPFILE exists it closes new sales into the period (numbered from FIRSTNEW),
// changes the amount and the first line of a live sale among KEYS and the new ones, or
// closes one again with its last line replaced; after each commit it says
// "SALE PROGRESSIVO STATE" with the sale as it now is. A sale that is not live (it is
// in the history now) is left alone.
POS_HELPER_ROLE(scrive)
{
    return TestSupport::runGuarded([&] {
        auto db = TestSupport::TempAliases::openIn(
            TestSupport::session(), arguments.at(0), QLatin1String(Alias::Mat));
        const QDate dal = QDate::fromString(arguments.at(1), Qt::ISODate);
        const QDate al = QDate::fromString(arguments.at(2), Qt::ISODate);
        std::mt19937 random(arguments.at(3).toUInt());
        int next = arguments.at(4).toInt();
        QList<int> keys;
        for (int p = 1; p <= arguments.at(5).toInt(); ++p)
            keys << p;
        const QString stop = arguments.at(6);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        int changes = 0;
        for (int round = 1; !QFileInfo::exists(stop); ++round) {
            const int kind = pick(10);
            const double importo = round + 0.25;
            int p = 0;
            try {
                Transaction tx(*db);
                auto affected = [&](const QString &sql, const QVariantMap &values) {
                    return db->exec(sql, values).numRowsAffected();
                };
                if (kind < 3) {
                    p = next++;
                    addSale(*db, p, 1,
                        QDateTime(dal.addDays(pick(int(dal.daysTo(al)) + 1)), QTime(12, 0)));
                    db->exec(QStringLiteral("UPDATE Venditat SET IMPORTO = :I WHERE PROGRESSIVO "
                                            "= :P"),
                        {{QStringLiteral("I"), importo}, {QStringLiteral("P"), p}});
                } else {
                    p = keys.at(pick(int(keys.size())));
                    const QVariantMap key {{QStringLiteral("P"), p}};
                    if (affected(QStringLiteral("UPDATE Venditat SET IMPORTO = :I WHERE "
                                                "PROGRESSIVO = :P AND FRAZIONAMENTO = 1"),
                            {{QStringLiteral("I"), importo}, {QStringLiteral("P"), p}})
                        != 1)
                        continue; // not live: in the history now
                    if (kind < 8) {
                        if (affected(QStringLiteral("UPDATE Venditad SET QTAORDINATA = :Q WHERE "
                                                    "PROGRESSIVO = :P AND FRAZIONAMENTO = 1 AND "
                                                    "RIGA = 1"),
                                {{QStringLiteral("Q"), round % 97 + 2}, {QStringLiteral("P"), p}})
                            != 1)
                            throw std::runtime_error("first line missing");
                    } else {
                        QSqlQuery last = db->exec(QStringLiteral("SELECT MAX(RIGA) AS R FROM "
                                                                 "Venditad WHERE PROGRESSIVO = :P"),
                            key);
                        const int riga = last.next() ? last.value(QStringLiteral("R")).toInt() : 0;
                        last.finish();
                        if (riga > 1)
                            db->exec(QStringLiteral("DELETE FROM Venditad WHERE PROGRESSIVO = :P "
                                                    "AND RIGA = :R"),
                                {{QStringLiteral("P"), p}, {QStringLiteral("R"), riga}});
                        db->exec(QStringLiteral("INSERT INTO Venditad (PROGRESSIVO, "
                                                "FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA) "
                                                "VALUES (:P, 1, :R, 200, 1)"),
                            {{QStringLiteral("P"), p}, {QStringLiteral("R"), qMax(riga, 1) + 1}});
                    }
                }
                QStringList lines;
                QSqlQuery l = db->exec(QStringLiteral("SELECT RIGA, QTAORDINATA FROM Venditad "
                                                      "WHERE PROGRESSIVO = :P ORDER BY RIGA"),
                    {{QStringLiteral("P"), p}});
                while (l.next())
                    lines << QStringLiteral("%1:%2")
                                 .arg(l.value(QStringLiteral("RIGA")).toInt())
                                 .arg(l.value(QStringLiteral("QTAORDINATA")).toDouble());
                l.finish();
                tx.commit();
                // A till pauses between two sales, however busy: SQLite grants its write
                // lock to no queue, and a writer that never lets go would starve the runs.
                QThread::msleep(2);
                if (kind < 3)
                    keys << p;
                ++changes;
                TestSupport::say(
                    "SALE " + QByteArray::number(p) + ' ' + saleState(importo, lines).toUtf8());
            } catch (const DbError &e) {
                // Refused for a batch that holds the same rows: the sale is as it was.
                TestSupport::say("BUSY " + QByteArray(e.what()).left(200).replace('\n', ' '));
            }
        }
        TestSupport::say("DONE " + QByteArray::number(changes));
        return 0;
    });
}

// Runs of one period in a process of its own: INI FOLDER FROM TO ROUNDS, an archiving
// and a recovery in turn (starting with the archiving), saying "RUN n" after each. It
// pauses a little before and after each commit, as a busy machine would, so that other
// programs write in between.
POS_HELPER_ROLE(alterna)
{
    return TestSupport::runGuarded([&] {
        auto db = TestSupport::TempAliases::openIn(
            TestSupport::session(), arguments.at(0), QLatin1String(Alias::Mat));
        QObject::connect(db.get(), &Database::committed, [] { QThread::msleep(2); });
        const QDate dal = QDate::fromString(arguments.at(2), Qt::ISODate);
        const QDate al = QDate::fromString(arguments.at(3), Qt::ISODate);
        for (int i = 0; i < arguments.at(4).toInt(); ++i) {
            TDmArchiviazione dm(*db, nullptr);
            QObject::connect(&dm, &TDmArchiviazione::aboutToCommit, [] { QThread::msleep(2); });
            dm.Run(dal, al, arguments.at(1), i % 2 == 0 ? Dir::Archiviazione : Dir::Recupero);
            TestSupport::say("RUN " + QByteArray::number(i));
        }
        return 0;
    });
}

TEST_P(ArchiviazioneTest, AnotherStationWritingMeanwhileLosesNoSaleNorChange)
{
    // Few days of many sales: the station's changes often fall on the day being moved.
    const QDate dal(2003, 1, 1), al(2003, 1, 6);
    const int seeded = 120;
    QMap<QString, QString> expected;
    db->startTransaction();
    for (int p = 1; p <= seeded; ++p) {
        addSale(*db, p, 1, QDateTime(dal.addDays(p % 6), QTime(13, 0)));
        expected.insert(QStringLiteral("%1/1").arg(p),
            saleState(10.5, {QStringLiteral("1:1"), QStringLiteral("2:1")}));
    }
    db->commit();
    QDir().mkpath(folder);
    const QString stop = m_dir.filePath(QStringLiteral("stop"));
    const unsigned seed = std::random_device {}();
    SCOPED_TRACE(::testing::Message() << "random seed " << seed);

    TestSupport::HelperProcess writer, runs;
    ASSERT_TRUE(writer.startRole(QStringLiteral("scrive"),
        {m_ini, dal.toString(Qt::ISODate), al.toString(Qt::ISODate), QString::number(seed),
            QStringLiteral("10000"), QString::number(seeded), stop}));
    ASSERT_FALSE(writer.waitForLine("SALE").isEmpty()) << writer.readAll().toStdString();
    const int rounds = 12;
    ASSERT_TRUE(runs.startRole(QStringLiteral("alterna"),
        {m_ini, folder, dal.toString(Qt::ISODate), al.toString(Qt::ISODate),
            QString::number(rounds)}));
    EXPECT_EQ(runs.exitCode(120000), 0) << runs.lines().join(QLatin1Char('\n')).toStdString();
    QFile(stop).open(QIODevice::WriteOnly);
    EXPECT_EQ(writer.exitCode(30000), 0) << writer.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(runs.lines().filter(QStringLiteral("RUN ")).size(), rounds);

    int changes = 0;
    for (const QString &line : writer.lines()) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() == 3 && parts.at(0) == QLatin1String("SALE")) {
            expected.insert(parts.at(1) + QStringLiteral("/1"), parts.at(2));
            ++changes;
        }
    }
    RecordProperty("changes", changes);
    // The station kept writing through the runs: the runs met its changes.
    EXPECT_GT(changes, 3 * rounds) << writer.lines().join(QLatin1Char('\n')).toStdString();

    // Every sale in one place with its last state: all of it archived, then all back.
    const QString header = QStringLiteral("VenditaT_2003"), lines = QStringLiteral("VenditaD_2003");
    {
        TDmArchiviazione dm(*db, nullptr);
        dm.Run(dal, al, folder, Dir::Archiviazione);
    }
    auto h = history();
    EXPECT_EQ(count(*db, QStringLiteral("Venditat")), 0);
    EXPECT_EQ(differences(expected, salesIn(*h, header, lines)), "");
    {
        TDmArchiviazione dm(*db, nullptr);
        dm.Run(dal, al, folder, Dir::Recupero);
    }
    EXPECT_EQ(
        differences(expected, salesIn(*db, QStringLiteral("Venditat"), QStringLiteral("Venditad"))),
        "");
    EXPECT_EQ(count(*h, header), 0);
    EXPECT_EQ(count(*h, lines), 0);
}

TEST_P(ArchiviazioneTest, TwoRunsAtOnceMoveEverySaleOnce)
{
    // January archived, February live: each run of the pair finds sales to move.
    const QDate dal(2003, 1, 1), al(2003, 2, 28), february(2003, 2, 1);
    db->startTransaction();
    for (int p = 1; p <= 118; ++p)
        addSale(*db, p, 1 + p % 2, QDateTime(dal.addDays(p / 2), QTime(13, 0)));
    db->commit();
    const QMap<QString, QString> all
        = salesIn(*db, QStringLiteral("Venditat"), QStringLiteral("Venditad"));
    ASSERT_EQ(all.size(), 118 + 59);
    QDir().mkpath(folder);

    const struct {
        Dir first;
        Dir second;
    } pairs[] = {{Dir::Archiviazione, Dir::Archiviazione}, {Dir::Archiviazione, Dir::Recupero},
        {Dir::Recupero, Dir::Archiviazione}, {Dir::Recupero, Dir::Recupero}};
    int refused = 0;
    for (const auto &pair : pairs) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(::testing::Message()
                << "pair " << int(pair.first) << int(pair.second) << " round " << round);
            {
                TDmArchiviazione dm(*db, nullptr);
                dm.Run(dal, february.addDays(-1), folder, Dir::Archiviazione);
            }
            TestSupport::HelperProcess one, two;
            for (auto [helper, dir] : {std::pair {&one, pair.first}, {&two, pair.second}})
                ASSERT_TRUE(helper->startRole(QStringLiteral("sposta"),
                    {m_ini, folder, QString::number(int(dir)), QStringLiteral("0"),
                        QStringLiteral("0"), dal.toString(Qt::ISODate), al.toString(Qt::ISODate)}));
            int done = 0;
            for (TestSupport::HelperProcess *helper : {&one, &two}) {
                helper->waitForExit(60000);
                const QString out = helper->lines().join(QLatin1Char('\n'));
                if (out.contains(QStringLiteral("DONE")))
                    ++done;
                else if (out.contains(QStringLiteral("già in corso")))
                    ++refused;
                else
                    ADD_FAILURE() << out.toStdString();
            }
            EXPECT_GE(done, 1);
            // Every sale whole in exactly one place.
            TDmArchiviazione next(*db, nullptr);
            next.CompletaSospesi();
            auto h = history();
            QMap<QString, QString> found
                = salesIn(*db, QStringLiteral("Venditat"), QStringLiteral("Venditad"));
            const QMap<QString, QString> archived
                = salesIn(*h, QStringLiteral("VenditaT_2003"), QStringLiteral("VenditaD_2003"));
            for (auto it = archived.cbegin(); it != archived.cend(); ++it) {
                EXPECT_FALSE(found.contains(it.key()))
                    << "sale " << it.key().toStdString() << " twice";
                found.insert(it.key(), it.value());
            }
            ASSERT_EQ(differences(all, found), "");
            next.Run(dal, al, folder, Dir::Recupero);
        }
    }
    // Runs met each other: some were refused while another ran.
    EXPECT_GT(refused, 0);
}

TEST_P(ArchiviazioneTest, WhereARowIsInBothPlacesTheLiveOneIsKept)
{
    // A sale and an invoice line archived, then live again with other values, as a
    // change made by another program between a copy and its delete leaves them.
    const QDate dal(2003, 1, 1), al(2003, 12, 31);
    addSale(*db, 3, 1, at(2003, 6, 1), 2);
    db->exec(QStringLiteral("INSERT INTO M_FatturaD (ANNO, NUMEROFATTURA, NR_RIGA, "
                            "DATAOPERAZIONE, IMPORTO) VALUES (2003, 1, 1, :D, 5)"),
        {{QStringLiteral("D"), QDate(2003, 3, 3)}});
    const QString line = QStringLiteral("SELECT IMPORTO FROM %1 WHERE ANNO = 2003");
    auto importo = [&](Database &d, const QString &table) {
        QSqlQuery q = d.exec(line.arg(table));
        return q.next() ? q.value(QStringLiteral("IMPORTO")).toDouble() : -1.0;
    };
    for (const Dir dir : {Dir::Archiviazione, Dir::Recupero}) {
        SCOPED_TRACE(::testing::Message() << "direction " << int(dir));
        {
            TDmArchiviazione dm(*db, nullptr);
            dm.Run(dal, al, folder, Dir::Archiviazione);
        }
        ASSERT_EQ(count(*db, QStringLiteral("Venditat")), 0);
        addSale(*db, 3, 1, at(2003, 6, 1), 3);
        db->exec(QStringLiteral("UPDATE Venditat SET IMPORTO = 99 WHERE PROGRESSIVO = 3"));
        db->exec(QStringLiteral("INSERT INTO M_FatturaD (ANNO, NUMEROFATTURA, NR_RIGA, "
                                "DATAOPERAZIONE, IMPORTO) VALUES (2003, 1, 1, :D, 7)"),
            {{QStringLiteral("D"), QDate(2003, 3, 3)}});
        const QMap<QString, QString> live
            = salesIn(*db, QStringLiteral("Venditat"), QStringLiteral("Venditad"));
        ASSERT_EQ(live.value(QStringLiteral("3/1")),
            saleState(99, {QStringLiteral("1:1"), QStringLiteral("2:1"), QStringLiteral("3:1")}));
        {
            TDmArchiviazione dm(*db, nullptr);
            dm.Run(dal, al, folder, dir);
        }
        auto h = history();
        const QMap<QString, QString> archived
            = salesIn(*h, QStringLiteral("VenditaT_2003"), QStringLiteral("VenditaD_2003"));
        if (dir == Dir::Archiviazione) {
            // The live rows replace their older copies in the history.
            EXPECT_EQ(count(*db, QStringLiteral("Venditat")), 0);
            EXPECT_EQ(count(*db, QStringLiteral("Venditad")), 0);
            EXPECT_EQ(archived, live);
            EXPECT_EQ(count(*h, QStringLiteral("M_FatturaD_2003")), 1);
            EXPECT_EQ(importo(*h, QStringLiteral("M_FatturaD_2003")), 7);
            EXPECT_EQ(count(*db, QStringLiteral("M_FatturaD")), 0);
            // Back to the start of the next case.
            TDmArchiviazione dm(*db, nullptr);
            dm.Run(dal, al, folder, Dir::Recupero);
            db->exec(QStringLiteral("DELETE FROM Venditad WHERE RIGA = 3"));
            db->exec(QStringLiteral("UPDATE Venditat SET IMPORTO = 10.5"));
        } else {
            // The recovery keeps the live rows and drops the older copies.
            EXPECT_EQ(salesIn(*db, QStringLiteral("Venditat"), QStringLiteral("Venditad")), live);
            EXPECT_TRUE(archived.isEmpty());
            EXPECT_EQ(count(*h, QStringLiteral("VenditaD_2003")), 0);
            EXPECT_EQ(importo(*db, QStringLiteral("M_FatturaD")), 7);
            EXPECT_EQ(count(*db, QStringLiteral("M_FatturaD")), 1);
            EXPECT_EQ(count(*h, QStringLiteral("M_FatturaD_2003")), 0);
        }
    }
}

DESK_DB_INSTANTIATE(ArchiviazioneTest);
