// The takings summary on the empty venue with one day of trading, then on the venue after
// a year of trading besides that day: the day's figures (aggregation, plain and VAT page
// reports, the service-and-activity report) and the whole year's (one row, one row a
// day, the VAT split, the service-and-activity report). The day's cost must not grow with the
// history.
//
// POS_BENCH_PLANS=1 prints the engine's plan of the aggregation over the sales.
#include "BenchEngine.h"
#include "BenchMain.h"
#include "BenchVenue.h"
#include "Database.h"
#include "RiepilogoIncassi.h"
#include "SystemClock.h"
#include "TRpRiepIncassi.h"
#include "TRpRiepIncassiBrov.h"
#include "TRpRiepIncassiIVA.h"
#include "TempAliases.h"
#include "Transaction.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// A day of the size the year venue trades (about 300 sales of 5 or 6 lines), today,
// which the year's history (up to yesterday) does not touch.
constexpr int SalesADay = 300;
// Today's sales take the numbers 900000 to 900299, a block that must stay clear of the numbers
// already in the venue.
constexpr int FirstSale = 900000;

// One database shared by the benchmarks, with a flag telling whether shapeYear has already run on
// it.
struct Takings {
    std::unique_ptr<Database> mat;
    bool yearShaped = false;
};
std::unique_ptr<Takings> g_takings;

// Picked by s % 6, so 300 sales give 100 SC, 100 RI, 50 FA and 50 CP. shapeYear deals out the same
// types by the same remainders; keep the two in step.
const char *Tipi[] = {"SC", "RI", "FA", "RI", "SC", "CP"};

void addToday(Database &db)
{
    // One transaction holds the 300 heads and their 1650 lines (150 sales of 5 and 150 of 6),
    // instead of a commit for each insert.
    Transaction tx(db);
    QSqlQuery head(db.connection());
    head.prepare(db.translate(QStringLiteral(
        "INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO, CASSA, OPERATORE, "
        "DATAINSERIMENTO, DATAEMISSIONEDOC, TIPODOCUMENTO, DD_TIPO_CONTO, IMPORTO, IMPORTONETTO, "
        "IMPCONTANTI, IMPBUONO, IMPBADGE, CLIENTEBADGE, NUMERORICEVUTA, NUMEROFATTURA) "
        "VALUES (?, 1, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
    QSqlQuery line(db.connection());
    line.prepare(db.translate(QStringLiteral(
        "INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
        "PREZZOUNITARIO, IVA, DESCRIZIONE) VALUES (?, 1, ?, ?, ?, ?, 10, 'Oggi')")));
    const QDate today = SystemClock::today();
    for (int s = 0; s < SalesADay; ++s) {
        // Sales are two minutes apart from 11:00, so the last one, s = 299, falls at 20:58. QTime
        // wraps at midnight: from s = 390 on, the times would start again at 00:00 of the same
        // day.
        const QString at
            = QDateTime(today, QTime(11, 0).addSecs(s * 120)).toString(Qt::ISODateWithMs);
        const QString tipo = QString::fromLatin1(Tipi[s % 6]);
        double total = 0;
        // Prices run from 3 upwards with quantity 1, so a sale of 5 lines totals 25 and one of 6
        // lines totals 33.
        const int lines = 5 + s % 2;
        for (int r = 1; r <= lines; ++r) {
            const double prezzo = 2 + r;
            total += prezzo;
            line.addBindValue(FirstSale + s);
            line.addBindValue(r);
            line.addBindValue(1 + (s + r) % 200);
            line.addBindValue(1.0);
            line.addBindValue(prezzo);
            line.exec();
        }
        // Bound by position: the 15 values must follow the order of the question marks in the
        // head's INSERT, where FRAZIONAMENTO and CASSA are constants. Sale s = 7, for example, is
        // an RI of 33 with conto type AS and a 5.0 in IMPBUONO.
        const QVariantList values {FirstSale + s, 1 + s % 40, 1 + s % 8, at, at, tipo,
            s % 4 == 3 ? QStringLiteral("AS") : QStringLiteral("NO"), total, total, total,
            s % 7 == 0 ? 5.0 : 0.0, s % 11 == 0 ? 10.0 : 0.0, s % 11 == 0 ? 1 : 0, s + 1, s + 1};
        for (const QVariant &v : values)
            head.addBindValue(v);
        head.exec();
    }
    tx.commit();
}

// The year's history carries its document dates and a mix of documents and payments.
void shapeYear(Database &db)
{
    // Only rows without a document date are touched, which leaves out the sales of addToday and
    // makes a second pass change nothing. PROGRESSIVO 21 becomes an RI (21 % 6 = 3) of type NO (21
    // % 4 = 1) with IMPBUONO 5 (21 % 7 = 0).
    db.exec(QStringLiteral(
        "UPDATE Venditat SET DATAEMISSIONEDOC = DATAINSERIMENTO, "
        "TIPODOCUMENTO = CASE WHEN (PROGRESSIVO % 6) IN (1, 3) THEN 'RI' "
        "WHEN (PROGRESSIVO % 6) = 2 THEN 'FA' WHEN (PROGRESSIVO % 6) = 5 THEN 'CP' ELSE 'SC' END, "
        "DD_TIPO_CONTO = CASE WHEN (PROGRESSIVO % 4) = 3 THEN 'AS' ELSE 'NO' END, "
        "IMPBUONO = CASE WHEN (PROGRESSIVO % 7) = 0 THEN 5 ELSE 0 END "
        "WHERE DATAEMISSIONEDOC IS NULL"));
    // The update rewrites columns the reports filter on, so the statistics are renewed before
    // anything is timed.
    db.refreshStatistics(
        {QStringLiteral("Venditat"), QStringLiteral("Venditad"), QStringLiteral("M_Varianti")});
}

Database &venue(benchmark::State &state)
{
    benchVenue(state, BenchPrograms::InProcess);
    // Runs once for the whole program: a second addToday would insert the same sale numbers again.
    if (!g_takings) {
        g_takings = std::make_unique<Takings>();
        g_takings->mat = std::make_unique<Database>(TestSupport::session());
        g_takings->mat->open(QStringLiteral("CUVOMATEURO"));
        addToday(*g_takings->mat);
        g_takings->mat->refreshStatistics({QStringLiteral("Venditat")});
    }
    // Done on the first run that asks for the year, and kept apart from the block above because
    // the runs on the empty venue open the database earlier.
    if (state.range(0) && !g_takings->yearShaped) {
        shapeYear(*g_takings->mat);
        g_takings->yearShaped = true;
    }
    return *g_takings->mat;
}

TDatiStampaRiepIncassi oggi()
{
    TDatiStampaRiepIncassi d;
    d.inizio = QDateTime(SystemClock::today(), QTime(0, 0));
    d.fine = QDateTime(SystemClock::today(), QTime(23, 59, 59));
    return d;
}

// The period starts 366 days back and ends tonight, so it takes in today's sales as well as the
// history. With perGiorno the figures are split by day.
TDatiStampaRiepIncassi anno(bool perGiorno)
{
    TDatiStampaRiepIncassi d;
    d.inizio = QDateTime(SystemClock::today().addDays(-366), QTime(0, 0));
    d.fine = QDateTime(SystemClock::today(), QTime(23, 59, 59));
    d.perGiorno = perGiorno;
    return d;
}

void showPlan(Database &db, const TDatiStampaRiepIncassi &d, const char *what)
{
    // An empty value counts as not set, so the variable needs some text to turn the plans on.
    if (qEnvironmentVariableIsEmpty("POS_BENCH_PLANS"))
        return;
    QVariantMap params;
    const QString sql = SqlRiepilogoVendite(FonteIncassi::Sede(&db), d, true, &params);
    const QString explain = db.driver() == DriverKind::Sqlite
        ? QStringLiteral("EXPLAIN QUERY PLAN ")
        : QStringLiteral("EXPLAIN ");
    // PostgreSQL cannot prepare an EXPLAIN: this diagnostic writes the run's own values
    // (dates and numbers) into the text.
    QString text = explain + sql;
    QStringList names = params.keys();
    // Longest names first: replacing :D before :DA would also hit the start of :DA and leave a
    // stray A behind the value.
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &name : names) {
        const QVariant v = params.value(name);
        QString literal;
        // Dates and strings need quotes in the SQL text; the other values, such as numbers, are
        // written as they are.
        if (v.typeId() == QMetaType::QDateTime)
            literal = QStringLiteral("'%1'").arg(v.toDateTime().toString(Qt::ISODateWithMs));
        else if (v.typeId() == QMetaType::QDate)
            literal = QStringLiteral("'%1'").arg(v.toDate().toString(Qt::ISODate));
        else if (v.typeId() == QMetaType::QString)
            literal = QStringLiteral("'%1'").arg(v.toString());
        else
            literal = v.toString();
        text.replace(QLatin1Char(':') + name, literal, Qt::CaseInsensitive);
    }
    QSqlQuery q(db.connection());
    // A plan that cannot be had is passed over in silence, and the benchmark goes on to its
    // timing.
    if (!q.exec(db.translate(text)))
        return;
    std::fprintf(stderr, "-- plan of %s (%s):\n", what, EngineLabel());
    while (q.next()) {
        // SQLite gives the readable step in the column detail, PostgreSQL its whole line in QUERY
        // PLAN.
        const QString row = db.driver() == DriverKind::Sqlite
            ? q.value(QStringLiteral("detail")).toString()
            : q.value(QStringLiteral("QUERY PLAN")).toString();
        std::fprintf(stderr, "   %s\n", qPrintable(row));
    }
}

void BM_TakingsDay(benchmark::State &state)
{
    Database &db = venue(state);
    // Called before the loop, so the plan's query stays out of the figures.
    showPlan(db, oggi(), "the day");
    double total = 0;
    for (auto _ : state)
        total = CalcolaRiepilogo(FonteIncassi::Sede(&db), oggi(), true).first().VENDITELORDE();
    // Guards against timing a query that finds nothing: today's sales add up to 8700, so a total
    // of zero means that they were not read.
    if (total <= 0)
        state.SkipWithError("no takings today");
}

void BM_TakingsDayReport(benchmark::State &state)
{
    // The venue is made ready before the loop, so the time covers the reading of the figures and
    // the building of the document, not the setup.
    Database &db = venue(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TRpRiepIncassi::Documento(FonteIncassi::Sede(&db), oggi(), {}, false));
}

void BM_TakingsDayVatReport(benchmark::State &state)
{
    Database &db = venue(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(TRpRiepIncassiIVA::Documento(FonteIncassi::Sede(&db), oggi(), {}));
}

void BM_TakingsDayBrovReport(benchmark::State &state)
{
    Database &db = venue(state);
    // Unlike the other reports, this one takes the database itself, not a FonteIncassi.
    for (auto _ : state)
        benchmark::DoNotOptimize(TRpRiepIncassiBrov::Documento(db, oggi(), 1, {}));
}

void BM_TakingsYear(benchmark::State &state)
{
    Database &db = venue(state);
    showPlan(db, anno(false), "the year");
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcolaRiepilogo(FonteIncassi::Sede(&db), anno(false), true));
}

void BM_TakingsYearPerDayReport(benchmark::State &state)
{
    Database &db = venue(state);
    // anno(true) asks for a row a day, where BM_TakingsYear gets the same period as a single row.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TRpRiepIncassi::Documento(FonteIncassi::Sede(&db), anno(true), {}, false));
}

void BM_TakingsYearVatReport(benchmark::State &state)
{
    Database &db = venue(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TRpRiepIncassiIVA::Documento(FonteIncassi::Sede(&db), anno(false), {}));
}

void BM_TakingsYearBrovReport(benchmark::State &state)
{
    Database &db = venue(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(TRpRiepIncassiBrov::Documento(db, anno(false), 1, {}));
}

} // namespace

// The empty venue first (its one day of trading), then the year besides it.
BENCHMARK(BM_TakingsDay)->ArgName("year")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakingsDayReport)->ArgName("year")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakingsDayVatReport)->ArgName("year")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakingsDayBrovReport)->ArgName("year")->Arg(0)->Unit(benchmark::kMillisecond);
// Benchmarks run in the order they are registered. Shaping the year is not undone, so the runs
// with 0 must all stand above this line.
BENCHMARK(BM_TakingsDay)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakingsDayReport)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakingsDayVatReport)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakingsDayBrovReport)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
// Registered for the year only, as their period spans the whole history.
BENCHMARK(BM_TakingsYear)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakingsYearPerDayReport)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakingsYearVatReport)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakingsYearBrovReport)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv, [] {
        // The database is closed before the venue it was opened on is released.
        g_takings.reset();
        releaseBenchVenue();
    });
}
