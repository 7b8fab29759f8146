// The back office's sales reports on the venue after a year of trading: the sales summary
// of the whole year (target: under 1 s) and the bills listing of a month written to PDF
// (target: under 2 s), each from its query to its finished output. On PostgreSQL the
// figures are taken with the server waiting for the disk: POS_PG_FSYNC=on before
// scripts/pg-private's pg_private_start.
#include "BenchMain.h"
#include "BenchVenue.h"
#include "Database.h"
#include "ReportOutput.h"
#include "SystemClock.h"
#include "TDmListatoConti.h"
#include "TDmRpRiepilogoVenduto.h"
#include "TRpListatoConti.h"
#include "TRpRiepilogoVenduto.h"
#include "TempAliases.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<Database> g_mat;

// With POS_BENCH_PLANS set: how each engine runs the reports' reads, the sales summary's
// over the year, the bills listing's over a month.
void printPlans(Database &db)
{
    const bool pg = db.driver() == DriverKind::Postgres;
    const QString explain = pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ");
    const QVariantMap period {
        {QStringLiteral("Y"), QDateTime(SystemClock::today().addDays(-366), QTime(0, 0))},
        {QStringLiteral("A"), QDateTime(SystemClock::today().addMonths(-1), QTime(0, 0))},
        {QStringLiteral("B"), QDateTime(SystemClock::today(), QTime(23, 59))}};
    const QString sold = QStringLiteral(" FROM Venditat T JOIN Venditad D ON D.PROGRESSIVO = "
                                        "T.PROGRESSIVO AND D.FRAZIONAMENTO = T.FRAZIONAMENTO");
    const QString year = QStringLiteral(" WHERE 1 = 1 AND T.DATAEMISSIONEDOC >= :Y AND "
                                        "T.DATAEMISSIONEDOC <= :B GROUP BY D.ARTICOLO, "
                                        "D.PREZZOUNITARIO");
    const QStringList reads = {
        QStringLiteral("SELECT D.ARTICOLO, D.PREZZOUNITARIO, SUM(D.QTAORDINATA) AS QTA, "
                       "SUM(D.QTAORDINATA * D.PREZZOUNITARIO) AS IMPORTO")
            + sold + year,
        QStringLiteral("SELECT D.ARTICOLO, D.PREZZOUNITARIO, SUM(D.QTAORDINATA * V.PREZZO) AS "
                       "IMPORTOVAR")
            + sold
            + QStringLiteral(" JOIN M_Varianti V ON V.PROGRESSIVO = D.PROGRESSIVO AND "
                             "V.FRAZIONAMENTO = D.FRAZIONAMENTO AND V.RIGA = D.RIGA AND "
                             "V.ID_VARIANTE BETWEEN 0 AND 99999")
            + year,
        QStringLiteral("SELECT PROGRESSIVO, CASSA FROM Venditat WHERE DATAEMISSIONEDOC >= :A AND "
                       "DATAEMISSIONEDOC <= :B ORDER BY CASSA, DATAEMISSIONEDOC, PROGRESSIVO"),
        QStringLiteral(
            "SELECT PROGRESSIVO, QTAORDINATA FROM Venditad WHERE PROGRESSIVO IN (:A1, :A2) "
            "AND ARTICOLO = :C ORDER BY PROGRESSIVO, FRAZIONAMENTO, RIGA"),
        QStringLiteral(
            "SELECT ID, NR_OPERAZIONE FROM M_Prenotazioni_T WHERE NR_OPERAZIONE IN (:A1, :A2)"),
    };
    // Constants in the text: an engine does not prepare EXPLAIN.
    auto at = [pg](const QDateTime &t) {
        return QLatin1Char('\'')
            + t.toString(pg ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                            : QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
            + QLatin1Char('\'');
    };
    for (QString sql : reads) {
        sql.replace(QStringLiteral(":A1"), QStringLiteral("1000100"))
            .replace(QStringLiteral(":A2"), QStringLiteral("1000200"))
            .replace(QStringLiteral(":C"), QStringLiteral("1"))
            .replace(QStringLiteral(":Y"), at(period.value(QStringLiteral("Y")).toDateTime()))
            .replace(QStringLiteral(":A"), at(period.value(QStringLiteral("A")).toDateTime()))
            .replace(QStringLiteral(":B"), at(period.value(QStringLiteral("B")).toDateTime()));
        QSqlQuery q = db.exec(explain + sql);
        fprintf(stderr, "%s\n", qPrintable(sql.left(90)));
        while (q.next()) {
            // The plan's columns, whatever each engine names them.
            QStringList cols;
            const QSqlRecord record = q.record();
            for (int i = 0; i < record.count(); ++i)
                cols << q.value(record.fieldName(i)).toString();
            fprintf(stderr, "  %s\n", qPrintable(cols.join(QLatin1Char(' '))));
        }
    }
}

// The venue's main database; the year's sales get their document date (the year of
// trading writes the entry date only) the first time.
Database &mat(benchmark::State &state)
{
    benchVenue(state, BenchPrograms::InProcess);
    if (!g_mat) {
        g_mat = std::make_unique<Database>(TestSupport::session());
        g_mat->open(QStringLiteral("CUVOMATEURO"));
        g_mat->exec(QStringLiteral("UPDATE Venditat SET DATAEMISSIONEDOC = DATAINSERIMENTO WHERE "
                                   "DATAEMISSIONEDOC IS NULL"));
        g_mat->refreshStatistics(
            {QStringLiteral("Venditat"), QStringLiteral("Venditad"), QStringLiteral("M_Varianti")});
        if (qEnvironmentVariableIsSet("POS_BENCH_PLANS"))
            printPlans(*g_mat);
    }
    return *g_mat;
}

void BM_SalesSummaryOfTheYear(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaRiepilogoVenduto d;
    d.DataFine = QDateTime(SystemClock::today(), QTime(23, 59, 59));
    d.DataInizio = QDateTime(SystemClock::today().addDays(-366), QTime(0, 0));
    d.PercMaturato = true;
    int pages = 0;
    double total = 0;
    for (auto _ : state) {
        TDmRpRiepilogoVenduto data(db, db);
        const ReportDocument doc = TRpRiepilogoVenduto::Execute(data, d, {});
        pages = doc.pageCount();
        total = data.grandTotal();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.counters["total"] = total;
}

void BM_BillsListingOfAMonthToPdf(benchmark::State &state)
{
    Database &db = mat(state);
    QTemporaryDir dir;
    TDatiStampaListatoConti d;
    d.DataFine = QDateTime(SystemClock::today().addDays(-2), QTime(23, 59));
    d.DataInizio = QDateTime(d.DataFine.date().addMonths(-1).addDays(1), QTime(0, 0));
    int rows = 0;
    int pages = 0;
    for (auto _ : state) {
        TDmListatoConti data(db, nullptr, false);
        const ReportDocument doc = TRpListatoConti::Execute(data, d, {});
        ReportOutput::writePdf(doc, dir.filePath(QStringLiteral("conti.pdf")));
        rows = int(data.rows().size());
        pages = doc.pageCount();
    }
    state.counters["sales"] = rows;
    state.counters["pages"] = pages;
}

// The listing's reads alone, to tell them from the layout and the PDF.
void BM_BillsOfAMonthRead(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaListatoConti d;
    d.DataFine = QDateTime(SystemClock::today().addDays(-2), QTime(23, 59));
    d.DataInizio = QDateTime(d.DataFine.date().addMonths(-1).addDays(1), QTime(0, 0));
    for (auto _ : state) {
        TDmListatoConti data(db, nullptr, false);
        data.OpenBillsQuery(d);
        benchmark::DoNotOptimize(data.rows().size());
    }
}

BENCHMARK(BM_SalesSummaryOfTheYear)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillsListingOfAMonthToPdf)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillsOfAMonthRead)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv, [] {
        g_mat.reset();
        releaseBenchVenue();
    });
}
