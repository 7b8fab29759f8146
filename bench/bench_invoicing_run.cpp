// The voucher and badge invoicing run over a year of sales: a fifth of the year's
// receipts paid by the badges and a seventh by the vouchers of 40 affiliated customers,
// invoiced in one provisional run (the open run thrown away first, as "Proseguire" does),
// with the lines summed per receipt for printing.
#include "BenchEngine.h"
#include "BenchMain.h"
#include "BenchVenue.h"
#include "Database.h"
#include "SystemClock.h"
#include "TDmElaboraFatture.h"
#include "TempAliases.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times TDmElaboraFatture::Run over sales that venue() has turned into badge and voucher sales.
// The sales come from the bench venue; the setup adds the customers and rewrites part of Venditat,
// once and outside the timed loop. Silent answers the questions of the run, so it goes through
// without a person. After the last iteration the rows left in the two invoice tables are counted
// as a check on the amount of work done.
constexpr int FirstCustomer = 9100;
constexpr int Customers = 40;

// Stands in for the dialogs: choose() gives 0, confirm() agrees and the notices are dropped, so no
// iteration waits for input.
struct Silent : TElaboraFattureUi {
    int choose(const QString &, const QString &, const QString &) override { return 0; }
    bool confirm(const QString &) override { return true; }
    void information(const QString &) override { }
    void message(const QString &) override { }
};

struct Venue {
    std::unique_ptr<Database> mat;
    std::unique_ptr<TDmElaboraFatture> dm;
    int badgeSales = 0;
    int voucherSales = 0;
};
std::unique_ptr<Venue> g_venue;

Venue &venue(benchmark::State &state)
{
    // Must come first: the updates below add no sales, they mark those that the bench venue
    // already holds in Venditat.
    benchVenue(state, BenchPrograms::InProcess);
    if (g_venue)
        return *g_venue;
    g_venue = std::make_unique<Venue>();
    Venue &v = *g_venue;
    v.mat = std::make_unique<Database>(TestSupport::session());
    v.mat->open(QStringLiteral("CUVOMATEURO"));
    Database &db = *v.mat;
    Transaction tx(db);
    // The venue's RAPPCONVENZIONATO and the RAPPORTO of the customers inserted below hold the same
    // code, 'Z'; change them together.
    db.exec(QStringLiteral("UPDATE Cliente SET RAPPCONVENZIONATO = 'Z', FL_NUM_FATT_UNICO = 'N' "
                           "WHERE ID = 1"));
    for (int c = 0; c < Customers; ++c)
        db.exec(QStringLiteral("INSERT INTO Tab_cli (ID, DESCRIZIONE, RAPPORTO, IVA, SCONTO) "
                               "VALUES (:ID, :D, 'Z', 10, 0)"),
            {{QStringLiteral("ID"), FirstCustomer + c},
                {QStringLiteral("D"), QStringLiteral("Ditta %1").arg(c)}});
    // Sale 445 goes to customer 9100 + 445 % 40 = 9105 with badge 5000 + 445 % 400 = 5045. As 400
    // is a multiple of 40, a badge number always falls to the same customer. Multiples of 5 leave
    // eight remainders, so the badge sales go to 9100, 9105 and so on up to 9135.
    db.exec(QStringLiteral("UPDATE Venditat SET CLIENTEBADGE = :PRIMO + PROGRESSIVO % :N, "
                           "IMPBADGE = IMPORTO, NUMEROBADGE = 5000 + PROGRESSIVO % 400, "
                           "DATAEMISSIONEDOC = DATAINSERIMENTO "
                           "WHERE PROGRESSIVO % 5 = 0"),
        {{QStringLiteral("PRIMO"), FirstCustomer}, {QStringLiteral("N"), Customers}});
    // Sales divisible by 35 match both updates and carry a badge amount as well as a voucher. As 7
    // and 40 share no factor, the vouchers can reach all 40 customers.
    db.exec(QStringLiteral(
                "UPDATE Venditat SET CLIENTEBUONO = :PRIMO + PROGRESSIVO % :N, "
                "IMPBUONO = 7.5, DATAEMISSIONEDOC = DATAINSERIMENTO WHERE PROGRESSIVO % 7 = 0"),
        {{QStringLiteral("PRIMO"), FirstCustomer}, {QStringLiteral("N"), Customers}});
    tx.commit();
    // Done after the commit, when the two updates have rewritten about 31% of the sales (1/5 + 1/7
    // - 1/35).
    db.refreshStatistics({QStringLiteral("Venditat")});
    v.dm = std::make_unique<TDmElaboraFatture>(&db);
    return v;
}

void BM_InvoicingRunOverAYear(benchmark::State &state)
{
    Venue &v = venue(state);
    ElaboraFattureParams params;
    params.invoiceDate = SystemClock::today();
    params.movementsDate = SystemClock::today().addDays(-1);
    params.summingMode = 1;
    Silent ui;
    for (auto _ : state)
        v.dm->Run(params, ui, true);
    for (const char *table : {"M_FatturaT", "M_FatturaD"}) {
        // A table name cannot be a bound value, so it is joined to the text; it comes from the
        // fixed list above. COUNT(*) gives one row even on an empty table.
        QSqlQuery q
            = v.mat->exec(QStringLiteral("SELECT COUNT(*) AS N FROM ") + QLatin1String(table));
        q.next();
        state.counters[table] = q.value(QStringLiteral("N")).toDouble();
    }
}
BENCHMARK(BM_InvoicingRunOverAYear)
    ->ArgName("year")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv, [] {
        g_venue.reset();
        releaseBenchVenue();
    });
}
