#include "GorvikStartup.h"

#include "BusWindow.h"
#include "PrevInstance.h"
#include "ServerBuild.h"
#include "SplashScreen.h"
#include "TDmImportComande.h"
#include "TDmModificaTavolo.h"
#include "TWnMonitor.h"
#include "TerminationSignal.h"

#include <QApplication>
#include <memory>

namespace {
// The handheld import is the only writer of side 1 of the table lock.
constexpr int LatoPalmari = 1;
} // namespace

int RunGorvik(const QStringList &arguments)
{
    static PrevInstance prevInstance;
    if (!prevInstance.continueStartup(arguments, QStringLiteral("TWnMonitor"), 1964))
        return PrevInstance::ExitCodeRunning;

    SetProgramBuild(ServerBuild);
    QApplication::setApplicationName(QStringLiteral("Gorvik"));
    ShowSplashScreen();

    std::unique_ptr<TDmImportComande> dmImportComande;
    std::unique_ptr<TWnMonitor> monitor;
    std::unique_ptr<TDmModificaTavolo> dmModificaTavolo;
    try {
        dmImportComande = std::make_unique<TDmImportComande>();
        monitor = std::make_unique<TWnMonitor>();
        dmImportComande->setTableMessageId(monitor->tableMessageId());
        dmModificaTavolo = std::make_unique<TDmModificaTavolo>(&dmImportComande->DBIMPORTCOMANDE());
        // A claim left by a run that crashed would keep its table refused forever.
        dmModificaTavolo->SbloccaTavolo(LatoPalmari);
    } catch (const std::exception &e) {
        CloseSplashScreen();
        qCritical("Gorvik: avvio non riuscito: %s", e.what());
        return 1;
    }

    // Freed with the window.
    auto *busWindow = new BusWindow(QStringLiteral("TWnMonitor"), monitor.get());
    prevInstance.answerOn(*busWindow, monitor.get());

    bool ending = false;
    auto end = [&] {
        if (ending)
            return;
        ending = true;
        dmModificaTavolo->SbloccaTavolo(LatoPalmari);
        // exit(), not quit(): quit() first asks the windows to close, and the monitor
        // refuses its close box.
        QApplication::exit(0);
    };
    QObject::connect(monitor.get(), &TWnMonitor::closeConfirmed, monitor.get(), end);
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::terminationRequested, monitor.get(), end);

    CloseSplashScreen();
    monitor->showMinimized();
    const int code = QApplication::exec();
    // The window writes its logs as it goes.
    monitor.reset();
    dmModificaTavolo.reset();
    dmImportComande.reset();
    return code;
}
