// The back office's start-up up to its login, on the demo venue and on the venue after a
// year of trading: settings, databases, look-up tables, data modules and the windows
// created and shown as the program does, the login not answered.
#include "CuvodeskServices.h"
#include "CuvodeskStartup.h"
#include "Session.h"
#include "StartupBench.h"
#include "TDeskPrompter.h"
#include "TDeskStartup.h"
#include "TFRM_LOGO.h"
#include "TFRM_STARTUP.h"
#include "TMenuRights.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

class Prompter : public TDeskPrompter {
public:
    QStringList errors;
    void showError(const QString &t) override { errors << t; }
    void showInformation(const QString &t) override { errors << t; }
    void showMessage(const QString &t) override { errors << t; }
    bool askWarningYesNo(const QString &) override { return true; }
    bool askConfirmYesNo(const QString &) override { return true; }
    bool askFirstUser(FirstUser &) override { return false; }
};

// The back office: settings and fail-over, the three databases, the look-up catalogue,
// the data modules, the start-up window and the login window shown.
void BM_BackOfficeToLogin(benchmark::State &state)
{
    startupVenue(state, QStringLiteral("Cuvodesk"));
    CuvodeskServices services;
    desk::TModuleRegistry modules;
    RegisterCuvodeskModules(modules, services);
    // No form opens here.
    TMenuDispatch forms;
    RegisterCuvodeskForms(forms, services, []() -> TDeskStartup * { return nullptr; }, {});
    Prompter prompter;
    // The program's engine session, as its main owns it.
    Session session;
    std::optional<TFRM_STARTUP> startup;
    for (auto _ : state) {
        startup.emplace(session, prompter, modules, forms);
        int exitCode = 0;
        if (!startup->start(&exitCode) || !startup->login() || !startup->login()->isVisible()) {
            startupFailed(state, prompter.errors);
            break;
        }
        state.PauseTiming();
        startup.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    startup.reset();
}

// On the empty venue, then on the venue after a year of trading.
BENCHMARK(BM_BackOfficeToLogin)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runStartupBenchmarks(argc, argv);
}
