// The touch program's resident memory in service on the demo venue: started as the program
// starts (the rooms screen shown), then a table whose open order has 50 lines opened on
// the order screen through the program's own table action. The figures are counters in
// MB: resident after the start-up (rss_rooms), with the order screen open (rss_order) and
// the peak (hwm). Runs once per process, so nothing else has grown the heap before.
#include "BenchEngine.h"
#include "BenchMain.h"
#include "BenchOpenOrder.h"
#include "Database.h"
#include "DemoVenue.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "Session.h"
#include "SystemClock.h"
#include "TComandaTableModel.h"
#include "TDmOpenOrder.h"
#include "TDmTouchTables.h"
#include "TWnTouchComanda.h"
#include "TempAliases.h"
#include "TouchProgram.h"
#include "UApplication.h"
#include "YearOfTrading.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM") in MB.
double statusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void BM_TouchInServiceMemory(benchmark::State &state)
{
    QTemporaryDir dir;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const QString folder = dir.filePath(QStringLiteral("venue"));
    DemoVenue demo(folder);
    const std::unique_ptr<TestSupport::TempPgDatabase> pg = UseBenchEngine(demo);
    demo.create();
    ProgramFolder::setPath(folder);
    ProgramFolder::setProgramName(QStringLiteral("Tessarino"));
    Registry::setUserFolder(dir.filePath(QStringLiteral("registry")));
    TestSupport::session().setConfigFileName(demo.engineConfigFile());
    if (state.range(0)) {
        Database mat {TestSupport::session()};
        mat.open(QStringLiteral("CUVOMATEURO"));
        AddYearOfTrading(mat);
    }
    state.SetLabel(VenueLabel(state.range(0)));
    QApplication::setApplicationName(QStringLiteral("Tessarino"));

    double rooms = 0, order = 0;
    int lines = 0;
    for (auto _ : state) {
        TouchProgram program;
        if (!program.start()) {
            static std::string why;
            why = program.messages.join(QLatin1Char('\n')).toStdString();
            state.SkipWithError(why.empty() ? "start-up stopped" : why.c_str());
            return;
        }
        QApplication::processEvents();
        rooms = statusMb("VmRSS");

        // A 50-line order left open on the venue's first table.
        TDmTouchTables &dm = program.modules().tables();
        Database &cuvo = *program.databases().DbCuvo();
        QSqlQuery q = cuvo.exec(QStringLiteral("SELECT MIN(ID) AS PRIMO FROM T_tavolo"));
        const int tavolo = q.next() ? q.value(QStringLiteral("PRIMO")).toInt() : 1;
        saveFiftyLineOrder(dm, program.modules().openOrder(), cuvo, tavolo);

        // The order screen is modal: its figures are read once it has painted, then every
        // event loop is left.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *screen = qobject_cast<TWnTouchComanda *>(QApplication::activeModalWidget());
            if (!screen || !screen->isVisible())
                return;
            poll.stop();
            screen->repaint();
            lines = screen->model->rowCount();
            order = statusMb("VmRSS");
            QCoreApplication::exit(0);
        });
        poll.start();
        program.modules().ApriComanda(tavolo, 0, 1, &program.screen());
        poll.stop();
    }
    if (lines != 50) {
        static std::string why;
        why = QStringLiteral("the order screen showed %1 lines").arg(lines).toStdString();
        state.SkipWithError(why.c_str());
        return;
    }
    state.counters["rss_rooms_MB"] = rooms;
    state.counters["rss_order_MB"] = order;
    state.counters["hwm_MB"] = statusMb("VmHWM");
}

// One run per process (--benchmark_filter=year:0 or year:1): on the empty venue, or after
// a year of trading.
BENCHMARK(BM_TouchInServiceMemory)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
