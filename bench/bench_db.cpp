// Dataset throughput on both drivers: rows read, locate and key search,
// post of an edited row, record lock and unlock. PostgreSQL runs need the
// private server of scripts/pg-private (POS_PG_PORT); without it they are skipped.
#include "Database.h"
#include "DbEngineConfig.h"
#include "Session.h"
#include "SqlDialect.h"
#include "Table.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// The seeded articles have keys 1 to kRows. lookUpKeys wraps its keys at this value and
// BM_ReadRows multiplies by it, so the seeding and both benchmarks must share it.
constexpr int kRows = 5000;

// One engine's database with what it needs to stay open. Members are destroyed in reverse order,
// so the database closes before its session goes and before the folder holding the SQLite files is
// deleted. A non-empty error means the engine is skipped and db stays null.
struct Venue {
    QTemporaryDir dir;
    Session session;
    std::unique_ptr<Database> db;
    QString error;
};

// The databases of one run, made on first use. main() owns them, so they close while
// the application object still exists.
class Venues {
public:
    Venue *get(DriverKind driver);
    // Unlike get(), this builds nothing: main() uses it for the clean-up, so a run that never
    // reached PostgreSQL does not create a venue just to drop it.
    Venue *find(DriverKind driver) const
    {
        const auto it = m_venues.find(driver);
        return it == m_venues.end() ? nullptr : it->second.get();
    }

private:
    std::map<DriverKind, std::unique_ptr<Venue>> m_venues;
};

Venue *Venues::get(DriverKind driver)
{
    // The reference is to the map's own slot, so filling v also stores the venue for the next
    // call.
    auto &v = m_venues[driver];
    if (v)
        return v.get();
    v = std::make_unique<Venue>();
    // The venue stays in the map with its error and no database, so later PostgreSQL benchmarks
    // skip with the same message.
    if (driver == DriverKind::Postgres && qEnvironmentVariableIsEmpty("POS_PG_PORT")) {
        v->error = QStringLiteral("POS_PG_PORT not set");
        return v.get();
    }
    const QString ini = v->dir.filePath(QStringLiteral("dbengine.ini"));
    AliasParams p;
    p.name = driver == DriverKind::Sqlite ? QStringLiteral("BENCHLITE") : QStringLiteral("BENCHPG");
    p.driver = driver;
    if (driver == DriverKind::Sqlite) {
        p.path = v->dir.path();
    } else {
        p.host = qEnvironmentVariable("POS_PG_HOST", QStringLiteral("127.0.0.1"));
        p.port = qEnvironmentVariable("POS_PG_PORT").toInt();
        p.user = qEnvironmentVariable("POS_PG_USER", QStringLiteral("postgres"));
        p.database = QStringLiteral("postgres");
        // The process id gives each run its own schema on the shared server, and main() drops it
        // at the end.
        p.schema = QStringLiteral("bench%1").arg(QCoreApplication::applicationPid());
    }
    // The session finds the alias through this file, so it is added before the database is opened
    // by name.
    DbEngineConfig(ini).addAlias(p);
    v->session.setConfigFileName(ini);
    v->db = std::make_unique<Database>(v->session);
    v->db->open(p.name);
    const QList<ColumnInfo> cols {{QStringLiteral("CODICE"), FieldKind::Long, 0},
        {QStringLiteral("DESCRIZIONE"), FieldKind::Alpha, 40},
        {QStringLiteral("PREZZO"), FieldKind::Money, 0},
        {QStringLiteral("DATAINS"), FieldKind::Date, 0}};
    v->db->exec(QStringLiteral("DROP TABLE IF EXISTS BENCH_ARTI"));
    for (const QString &s : SqlDialect::createTableStatements(
             driver, QStringLiteral("BENCH_ARTI"), cols, {QStringLiteral("CODICE")}))
        v->db->exec(s);
    // A single transaction spares a commit for each of the 5000 inserts. Row 366, for example,
    // gets price 183 and, since 366 % 365 is 1, the date 2 January 2024.
    Transaction tx(*v->db);
    for (int i = 1; i <= kRows; ++i)
        v->db->exec(QStringLiteral("INSERT INTO BENCH_ARTI VALUES (:C, :D, :P, :DT)"),
            {{QStringLiteral("C"), i}, {QStringLiteral("D"), QStringLiteral("Articolo %1").arg(i)},
                {QStringLiteral("P"), i * 0.5},
                {QStringLiteral("DT"), QDate(2024, 1, 1).addDays(i % 365)}});
    tx.commit();
    return v.get();
}

// Turns the benchmark's argument back into an engine. The first call for an engine builds and
// fills its venue, so callers make it before their timed loop; on null the benchmark is already
// marked as skipped and must return.
Database *openVenue(benchmark::State &state, Venues &venues)
{
    Venue *v = venues.get(static_cast<DriverKind>(state.range(0)));
    if (!v->error.isEmpty()) {
        state.SkipWithError(v->error.toStdString().c_str());
        return nullptr;
    }
    return v->db.get();
}

// The venue's article table on the benchmark's engine, open; none when the engine is skipped.
std::unique_ptr<Table> openArticles(benchmark::State &state, Venues &venues)
{
    Database *db = openVenue(state, venues);
    if (!db)
        return nullptr;
    auto t = std::make_unique<Table>(db, QStringLiteral("BENCH_ARTI"));
    t->open();
    return t;
}

// The table is opened anew in each iteration, so the time covers the opening as well as the full
// scan.
void BM_ReadRows(benchmark::State &state, Venues &venues)
{
    Database *db = openVenue(state, venues);
    if (!db)
        return;
    for (auto _ : state) {
        Table t(db, QStringLiteral("bench_arti"));
        t.open();
        double sum = 0;
        // Both fields are looked up once before the scan, which keeps the search by name out of
        // the per-row cost.
        const Field price = t.fieldByName(QStringLiteral("PREZZO"));
        const Field descr = t.fieldByName(QStringLiteral("DESCRIZIONE"));
        for (t.first(); !t.eof(); t.next())
            sum += price.asFloat() + descr.asString().size();
        // Without this use of the sum the compiler could drop the arithmetic on the values read.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// One key a turn, spread over the whole table, looked up on the open article table.
template<class Lookup> void lookUpKeys(benchmark::State &state, Venues &venues, Lookup lookUp)
{
    const std::unique_ptr<Table> articles = openArticles(state, venues);
    if (!articles)
        return;
    int key = 1;
    for (auto _ : state) {
        // Starting from 1 the keys go 2920, 3481 and so on. The result stays within 1 to kRows, so
        // each key exists, and the largest product, 5000 * 7919, still fits an int.
        key = (key * 7919) % kRows + 1;
        benchmark::DoNotOptimize(lookUp(*articles, key));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LocateKey(benchmark::State &state, Venues &venues)
{
    lookUpKeys(
        state, venues, [](Table &t, int key) { return t.locate(QStringLiteral("CODICE"), {key}); });
}

// Passes the value alone and relies on the table's key, CODICE, where BM_LocateKey names the
// column.
void BM_FindKey(benchmark::State &state, Venues &venues)
{
    lookUpKeys(state, venues, [](Table &t, int key) { return t.findKey({key}); });
}

// No navigation takes place, so each turn edits the row the table was on after opening. The price
// rises by 0.25 a turn (1.25, 1.5, ...), so a post has a new value to write. The flush is part of
// the measured time.
void BM_PostEditedRow(benchmark::State &state, Venues &venues)
{
    const std::unique_ptr<Table> articles = openArticles(state, venues);
    if (!articles)
        return;
    Table &t = *articles;
    double price = 1;
    for (auto _ : state) {
        t.edit();
        t.setValue(QStringLiteral("PREZZO"), price += 0.25);
        t.post();
        t.flush();
    }
    state.SetItemsProcessed(state.iterations());
}

// Nothing is changed between edit() and cancel(), so the time is that of taking the record lock
// and giving it back, without a write.
void BM_LockUnlock(benchmark::State &state, Venues &venues)
{
    const std::unique_ptr<Table> articles = openArticles(state, venues);
    if (!articles)
        return;
    Table &t = *articles;
    // The row is found before the loop, so the search is not timed. Key 42 exists as long as kRows
    // is at least 42.
    t.findKey({42});
    for (auto _ : state) {
        t.edit();
        t.cancel();
    }
    state.SetItemsProcessed(state.iterations());
}

// Benchmark arguments are integers, so the engine travels as an int and openVenue casts it back.
const int kSqlite = int(DriverKind::Sqlite);
const int kPostgres = int(DriverKind::Postgres);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Venues venues;
    // Registers a benchmark for both engines and returns it, so that the caller can still set the
    // unit. The inner lambda runs only in RunSpecifiedBenchmarks, after add has returned: it
    // therefore copies the function pointer and refers to venues, which lives until main() ends.
    const auto add = [&venues](const char *name, void (*bench)(benchmark::State &, Venues &)) {
        return benchmark::RegisterBenchmark(
            name, [&venues, bench](benchmark::State &state) { bench(state, venues); })
            ->Arg(kSqlite)
            ->Arg(kPostgres);
    };
    add("BM_ReadRows", BM_ReadRows)->Unit(benchmark::kMillisecond);
    add("BM_LocateKey", BM_LocateKey);
    add("BM_FindKey", BM_FindKey);
    add("BM_PostEditedRow", BM_PostEditedRow)->Unit(benchmark::kMicrosecond);
    add("BM_LockUnlock", BM_LockUnlock)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Drop the PostgreSQL schema of this run.
    if (Venue *v = venues.find(DriverKind::Postgres); v && v->db)
        v->db->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(v->db->schema()));
    benchmark::Shutdown();
    return 0;
}
