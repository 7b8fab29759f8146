// The order-entry screen on the demo trattoria: from the press of an element key to its
// line in the order grid, and the opening of a table whose open order has 50 lines.
#include "BenchEngine.h"
#include "BenchMain.h"
#include "BenchOpenOrder.h"
#include "BenchTouchOrder.h"
#include "Database.h"
#include "DemoVenue.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "Session.h"
#include "SystemClock.h"
#include "TComandaTableModel.h"
#include "TDmDatabase.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "TWnTouchComanda.h"
#include "TempAliases.h"
#include "TouchButtons.h"
#include "TouchIniOrderSettings.h"
#include "UApplication.h"
#include "YearOfTrading.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Drives the real order form without a person, on one Station that both benchmarks share.
// station() builds the demo venue, its databases and the order modules on first use;
// station(state) adds the year of trading when a benchmark asks for it. One benchmark sends mouse
// events to the element keys and checks that each adds a grid line, the other loads a saved order
// into a new form. Both leave the order in s.dm empty after a good run, as the next form works on
// the same module. Members are destroyed in reverse order, so the modules go before the databases,
// and those before the temporary folder.
struct Station {
    QTemporaryDir dir;
    // The venue's database on PostgreSQL runs, dropped after the connections closed.
    std::unique_ptr<TestSupport::TempPgDatabase> pg;
    std::unique_ptr<TDmDatabase> dbs;
    ProgramIni ini;
    // Built from ini, so it must stay declared after it: members are initialised in the order of
    // declaration.
    TouchIniOrderSettings settings {ini};
    SilentOrderUi ui;
    std::unique_ptr<TDmTouchLookup> lookup;
    std::unique_ptr<TDmTouchTables> dm;
    std::unique_ptr<TDmModificaTavolo> numeri;
    std::unique_ptr<TDmOpenOrder> openOrder;
    OrderScreenServices services;
    int tavolo = 0;
    bool year = false;
};

// Freed before the application object, so the databases close while Qt is up.
std::unique_ptr<Station> g_station;

// Declared ahead because the overload below calls it before its definition.
Station &station();

Station &station(benchmark::State &state)
{
    Station &s = station();
    // The year is added once and never taken out, so benchmarks with argument 0 must be registered
    // before those with 1. The label follows s.year, not the argument, and so names the data
    // really in place.
    if (state.range(0) && !s.year) {
        AddYearOfTrading(*s.dbs->DbCuvo());
        s.year = true;
    }
    state.SetLabel(VenueLabel(s.year));
    return s;
}

Station &station()
{
    std::unique_ptr<Station> &s = g_station;
    if (s)
        return *s;
    s = std::make_unique<Station>();
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const QString folder = s->dir.filePath(QStringLiteral("venue"));
    DemoVenue venue(folder);
    // The engine is chosen before create(), which then builds the venue on it. The returned
    // PostgreSQL database, if there is one, is kept in the station, so it outlives this function.
    s->pg = UseBenchEngine(venue);
    venue.create();
    ProgramFolder::setPath(folder);
    Registry::setUserFolder(s->dir.filePath(QStringLiteral("registry")));
    // The session needs the venue's configuration file before TDmDatabase is built on it.
    TestSupport::session().setConfigFileName(venue.engineConfigFile());
    s->dbs = std::make_unique<TDmDatabase>(TestSupport::session());
    s->lookup = std::make_unique<TDmTouchLookup>(s->dbs->DbCuvo(), s->settings);
    s->dm
        = std::make_unique<TDmTouchTables>(TouchOrderDatabases {s->dbs->DbTouch(), s->dbs->DbCuvo(),
                                               s->dbs->DbCuvoTemp(), s->dbs->DbCuvoProva()},
            *s->lookup, s->settings, s->ui);
    s->numeri = std::make_unique<TDmModificaTavolo>(s->dbs->DbCuvo());
    s->openOrder = std::make_unique<TDmOpenOrder>(
        s->ini, *s->dm, *s->lookup, *s->dbs->DbCuvo(), *s->numeri, 1);
    s->openOrder->cameriereTav1000 = [] { return 0; };
    // dm and openOrder refer to each other: openOrder is built on dm, then handed back as a plain
    // pointer. The station owns both.
    s->dm->SetOrderStore(s->openOrder.get());
    // Answers each message with mrOk at once; a dialog would stop the benchmark.
    s->services.message = [](TouchMessageKind, const QString &) { return mrOk; };
    QSqlQuery q = s->dbs->DbCuvo()->exec(QStringLiteral("SELECT MIN(ID) AS PRIMO FROM T_tavolo"));
    s->tavolo = q.next() ? q.value(QStringLiteral("PRIMO")).toInt() : 1;
    return *s;
}

// sendEvent delivers at once and does not take ownership, so the events can live on the stack and
// the key's handlers have run when this returns. The release carries NoButton as its pressed
// buttons, because the left one is already up by then.
void press(QWidget *w)
{
    const QPointF c = QPointF(w->rect().center());
    QMouseEvent down(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), Qt::LeftButton, Qt::NoButton,
        Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
}

void BM_ElementKeyToGridLine(benchmark::State &state)
{
    Station &s = station(state);
    s.dm->SvuotaComanda();
    TWnTouchComanda form(
        *s.dm, *s.lookup, nullptr, OrderScreenSettings::FromIni(s.ini), s.services);
    // A fixed window of 1024 by 768 keeps the painted area the same from run to run.
    form.setWindowState(Qt::WindowNoState);
    form.resize(1024, 768);
    form.show();
    QApplication::processEvents();
    form.PnItemButtons->setEnabled(true);
    // Each key of the page once, then the order is emptied: an article already in the
    // order goes onto its line, not onto a new one.
    const QList<TMrvColor95Button *> keys = form.elementButtons();
    // With no keys the loop below would read keys[0] of an empty list.
    if (keys.isEmpty()) {
        state.SkipWithError("no element key");
        return;
    }
    // Counts the lines in the order and is also the index of the next key. With 30 keys, press 31
    // finds lines at 30, empties the order off the clock and starts again from key 0.
    int lines = 0;
    std::vector<qint64> presses;
    QElapsedTimer clock;
    for (auto _ : state) {
        if (lines >= keys.size()) {
            state.PauseTiming();
            s.dm->SvuotaComanda();
            QApplication::processEvents();
            lines = 0;
            state.ResumeTiming();
        }
        const int before = form.model->rowCount();
        TMrvColor95Button *key = keys[lines];
        clock.start();
        press(key);
        // The new line painted in the grid.
        form.GdComanda->viewport()->repaint();
        presses.push_back(clock.nsecsElapsed());
        // Exactly one new row is expected; a press that adds none, or lands on an existing line,
        // ends the benchmark with an error instead of giving a false time.
        if (form.model->rowCount() != before + 1) {
            state.SkipWithError("the line did not reach the grid");
            return;
        }
        ++lines;
    }
    s.dm->SvuotaComanda();
    // The slowest key of a hundred, in microseconds.
    if (!presses.empty()) {
        std::sort(presses.begin(), presses.end());
        // With 1,000 presses the index is 999 * 99 / 100 = 989 in whole numbers, the 990th
        // fastest. Dividing by 1,000 turns nanoseconds into microseconds.
        state.counters["p99_us"] = double(presses[(presses.size() - 1) * 99 / 100]) / 1000.0;
    }
}

void BM_OpenTableWith50Lines(benchmark::State &state)
{
    Station &s = station(state);
    // Saved once, before the loop; each iteration loads the same order again.
    const QString stato = saveFiftyLineOrder(*s.dm, *s.openOrder, *s.dbs->DbCuvo(), s.tavolo);
    for (auto _ : state) {
        TWnTouchComanda form(
            *s.dm, *s.lookup, s.openOrder.get(), OrderScreenSettings::FromIni(s.ini), s.services);
        // The order type, the table and its state are set before CaricaComanda(), which takes no
        // arguments and has to find them in the form.
        form.SetTipoComanda(1);
        form.SetTavolo(s.tavolo, stato);
        form.CaricaComanda();
        form.SetComandaTavolo(true);
        form.setWindowState(Qt::WindowNoState);
        form.resize(1024, 768);
        form.show();
        form.repaint();
        if (form.model->rowCount() != 50) {
            // Static, so the text behind c_str() is still there after the function has returned.
            static std::string why;
            why = QStringLiteral("the open order did not load: %1 lines")
                      .arg(form.model->rowCount())
                      .toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
        state.PauseTiming();
        // Hiding the form and emptying the order are kept off the clock. The form itself is
        // destroyed at the end of the body, after timing has resumed.
        form.hide();
        s.dm->SvuotaComanda();
        state.ResumeTiming();
    }
}
// On the empty venue, then on the venue after a year of trading.
BENCHMARK(BM_ElementKeyToGridLine)->ArgName("year")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenTableWith50Lines)->ArgName("year")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementKeyToGridLine)->ArgName("year")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenTableWith50Lines)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] { g_station.reset(); });
}
