// The touch program's start-up up to its login, on the demo venue and on the venue after a
// year of trading: settings, databases, data modules and the rooms screen created and
// painted as the program does, the login not answered.
#include "BenchEngine.h"
#include "Database.h"
#include "DemoVenue.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "Session.h"
#include "TempAliases.h"
#include "TouchProgram.h"
#include "UApplication.h"
#include "YearOfTrading.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Venue {
    QTemporaryDir dir;
    // The venue's database on PostgreSQL runs.
    std::unique_ptr<TestSupport::TempPgDatabase> pg;
    QString folder;
    bool year = false;
};

std::unique_ptr<Venue> g_venue;

Venue &venue(benchmark::State &state, const QString &program)
{
    if (!g_venue) {
        g_venue = std::make_unique<Venue>();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        g_venue->folder = g_venue->dir.filePath(QStringLiteral("venue"));
        DemoVenue demo(g_venue->folder);
        g_venue->pg = UseBenchEngine(demo);
        demo.create();
        ProgramFolder::setPath(g_venue->folder);
        Registry::setUserFolder(g_venue->dir.filePath(QStringLiteral("registry")));
        Session::instance().setConfigFileName(demo.engineConfigFile());
    }
    Venue &v = *g_venue;
    if (state.range(0) && !v.year) {
        Database mat;
        mat.open(QStringLiteral("CUVOMATEURO"));
        AddYearOfTrading(mat);
        v.year = true;
    }
    ProgramFolder::setProgramName(program);
    ResetApplicationIni();
    state.SetLabel(VenueLabel(v.year));
    return v;
}

void failed(benchmark::State &state, const QStringList &why)
{
    static std::string text;
    text = why.join(QLatin1Char('\n')).toStdString();
    state.SkipWithError(text.empty() ? "start-up stopped" : text.c_str());
}

// The touch program: back-office settings, network check, private directory, databases,
// splash screen, the program's data modules and the rooms screen painted.
void BM_TouchToLogin(benchmark::State &state)
{
    venue(state, QStringLiteral("Tessarino"));
    QApplication::setApplicationName(QStringLiteral("Tessarino"));
    TouchProgram program;
    for (auto _ : state) {
        if (!program.start()) {
            failed(state, program.messages);
            break;
        }
        state.PauseTiming();
        program.close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// On the empty venue, then on the venue after a year of trading.
BENCHMARK(BM_TouchToLogin)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_venue.reset();
    benchmark::Shutdown();
    return 0;
}
