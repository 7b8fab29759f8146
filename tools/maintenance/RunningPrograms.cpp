#include "RunningPrograms.h"

#include "LocalBus.h"
#include "RunningProcesses.h"

#include <exception>

const QList<RunningProgramRow> &RunningProgramRows()
{
    static const QList<RunningProgramRow> rows {
        {QStringLiteral("Menù di Cuvodesk"), QStringLiteral("Form di login"),
            QStringLiteral("Cuvodesk"), 0, QStringLiteral("cuvodesk")},
        {QStringLiteral("Cuvor Monitor"), {}, QStringLiteral("Cuvor Monitor"), 1, {}},
        {QStringLiteral("WnSaleTouch"), {}, QStringLiteral("Tessaro Gestione Sale"), 2,
            QStringLiteral("tessarino")},
        {QStringLiteral("Gestione comande"), {}, QStringLiteral("Tessaro Gestione Comande"), 2,
            QStringLiteral("tessarino")},
        {QStringLiteral("Gorvik"), {}, QStringLiteral("Gorvik"), 1, QStringLiteral("gorvik")},
        {QStringLiteral("Zelvar"), {}, QStringLiteral("Zelvar"), 1, QStringLiteral("zelvar")},
    };
    return rows;
}

RunningProgramProbe RunningProgramProbe::system()
{
    RunningProgramProbe probe;
    probe.windowExists = [](const QString &title) {
        if (title.isEmpty())
            return false;
        try {
            return LocalBus::findWindow(QString(), title);
        } catch (const std::exception &) {
            // No usable bus folder: no window of this user can be on it.
            return false;
        }
    };
    probe.processRunning
        = [](const QString &executable) { return RunningProcesses::isRunning(executable); };
    return probe;
}
