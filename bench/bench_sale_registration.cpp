// The sale registration on a station: a counter sale of 50 order lines (50 different
// articles, each with a variant, stock-managed) closed as a receipt: regroup, header,
// lines, variants, counters, stock, in one transaction.
#include "BenchMain.h"
#include "BenchOrderStation.h"
#include "Catalogue.h"
#include "SystemClock.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "TDmRegistraVendita.h"
#include "TestBillStore.h"
#include "TouchRegistrationSettings.h"
#include "UApplication.h"

#include <QCoreApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times the closing of one sale over and over on a single Station, which station() builds on first
// use and hands back to later runs. With the clock stopped, each iteration empties the order,
// refills it through addFiftyLines and prepares a fresh bill header; only ChiusuraOperazioneNorm
// is timed. The bill's PROGRESSIVO is then checked, so a closing that gave no number fails the
// run. Registration answers with fixed settings: sale management on, the rest off, zero or empty.
struct Registration : TouchRegistrationSettings {
    bool GestioneSale() const override { return true; }
    bool DataOperazioneComePrenotazione() const override { return false; }
    int DriverCassa() const override { return 0; }
    QString TipoDocDaEsp() const override { return {}; }
    int ArticoloBuono() const override { return 0; }
    bool VisualizzaBtnGiacenza() const override { return false; }
    bool GestionePunti() const override { return false; }
    bool SalvaSondeo() const override { return false; }
    bool ForzaTavolo() const override { return false; }
    bool UsaStampaSettori() const override { return false; }
};

// Members are destroyed in reverse order, so keep this one: reg is built from store, sondeo and
// registration, and store from ini and numeri. Each module thus goes before the things it was
// built on.
struct Station : BenchOrderStation {
    Registration registration;
    ProgramIni ini;
    std::unique_ptr<TDmModificaTavolo> numeri;
    std::unique_ptr<TDmOpenOrder> store;
    std::unique_ptr<TestBillStore> sondeo;
    std::unique_ptr<TDmRegistraVendita> reg;
};

// Freed before the application object, so the databases close while Qt is up.
std::unique_ptr<Station> g_station;

Station &station()
{
    std::unique_ptr<Station> &s = g_station;
    if (s)
        return *s;
    s = std::make_unique<Station>();
    Database &m = *s->cuvo;
    // The articles below all carry TIPOPRODOTTO 1, which is this row's ID.
    m.exec(QStringLiteral("INSERT INTO TAB_TIPR (ID, GIACENZA) VALUES (1, 'S')"));
    // Prices cycle from 2 to 8 and groups from 0 to 2: article 10 costs 2 + 10 % 7 = 5 and falls
    // in group 1. At two pieces of each article a sale, a stock of 1000000 covers 500000
    // iterations.
    for (int a = 1; a <= 50; ++a)
        m.exec(QStringLiteral("INSERT INTO Tab_arti (ID, DESCRIZIONE, PREZZOSTANDARD, "
                              "RAGGRUPPAMENTO, TIPOPRODOTTO, "
                              "NR_GIACENZA) VALUES (:ID, :D, :P, :R, 1, 1000000)"),
            {{QStringLiteral("ID"), a}, {QStringLiteral("D"), QStringLiteral("Articolo %1").arg(a)},
                {QStringLiteral("P"), 2.0 + a % 7}, {QStringLiteral("R"), a % 3}});
    s->openOrderModule();
    s->numeri = std::make_unique<TDmModificaTavolo>(s->cuvo);
    s->store = std::make_unique<TDmOpenOrder>(s->ini, *s->dm, *s->lookup, *s->cuvo, *s->numeri, 1);
    s->sondeo = std::make_unique<TestBillStore>(s->prova, false);
    s->reg = std::make_unique<TDmRegistraVendita>(
        *s->dm, *s->lookup, *s->store, *s->sondeo, s->registration, s->ui);
    return *s;
}

void addFiftyLines(TDmTouchTables &dm)
{
    int course = 0;
    const QDateTime now = SystemClock::now();
    for (int i = 1; i <= 50; ++i) {
        dm.AggiungiElemento({.code = QString::number(i),
                                .kind = 1,
                                .quantity = 2,
                                .price = 2.0 + i % 7,
                                .vat = 10,
                                .orderTime = now,
                                .waiter = 1},
            course);
        addVariant(dm, i, now, course);
    }
}

void BM_RegisterFiftyLineSale(benchmark::State &state)
{
    Station &s = station();
    s.useVenueOf(state);
    for (auto _ : state) {
        state.PauseTiming();
        // Without this the lines would pile up on the same station: 50 in the first iteration, 100
        // in the second.
        s.dm->SvuotaComanda();
        addFiftyLines(*s.dm);
        TFieldsVenditat bill;
        InitFieldsVenditat(bill, false);
        bill.TIPODOCUMENTO = QStringLiteral("RI");
        bill.IMPORTO = 300;
        bill.IMPORTONETTO = 300;
        state.ResumeTiming();
        s.reg->ChiusuraOperazioneNorm(true, false, 0, bill, 0, QString());
        // SkipWithError makes the loop stop at its next check and reports the run as failed, so a
        // sale that was not registered is not taken for a fast one.
        if (bill.PROGRESSIVO <= 0)
            state.SkipWithError("no sale number");
    }
}
// On the empty venue, then on the venue after a year of trading.
BENCHMARK(BM_RegisterFiftyLineSale)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv, [] { g_station.reset(); });
}
