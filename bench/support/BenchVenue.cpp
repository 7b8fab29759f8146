/*
 * Keeps one venue for the whole process and hands it to each benchmark that asks. The first call
 * creates it and points the session at its engine; a later call reuses it, whatever its `programs`
 * argument.
 */
#include "BenchVenue.h"

#include "BenchEngine.h"
#include "Database.h"
#include "DemoVenue.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "Session.h"
#include "TempAliases.h"
#include "YearOfTrading.h"

#include <QLocale>

namespace {
std::unique_ptr<BenchVenue> g_venue;
}

BenchVenue &benchVenue(benchmark::State &state, BenchPrograms programs)
{
    if (!g_venue) {
        g_venue = std::make_unique<BenchVenue>();
        g_venue->folder = g_venue->dir.filePath(QStringLiteral("venue"));
        DemoVenue demo(g_venue->folder);
        g_venue->pg = UseBenchEngine(demo);
        demo.create();
        if (programs == BenchPrograms::InProcess) {
            QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
            ProgramFolder::setPath(g_venue->folder);
            Registry::setUserFolder(g_venue->dir.filePath(QStringLiteral("registry")));
        }
        TestSupport::session().setConfigFileName(demo.engineConfigFile());
    }
    BenchVenue &v = *g_venue;
    // The year cannot be taken out again, so benchmarks with argument 0 must run before those with
    // 1.
    if (state.range(0) && !v.year) {
        Database mat {TestSupport::session()};
        mat.open(QStringLiteral("CUVOMATEURO"));
        AddYearOfTrading(mat);
        v.year = true;
    }
    // Labelled by what the venue holds, not by the argument.
    state.SetLabel(VenueLabel(v.year));
    return v;
}

void releaseBenchVenue()
{
    g_venue.reset();
}
