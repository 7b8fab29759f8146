#include "RunningPrograms.h"

#include "BusEndpoint.h"
#include "LocalBus.h"
#include "RunningProcesses.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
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
    // Only this venue's programs: those with a window on its bus (the bus is the
    // venue's), whatever the window is called. Another venue's till or server on the
    // same PC runs on a bus of its own.
    probe.processRunning = [](const QString &executable) {
        if (executable.isEmpty())
            return false;
        QList<BusEndpoint> finestre;
        try {
            finestre = LocalBus::windows(QString());
        } catch (const std::exception &) {
            // No usable bus folder: no program of this venue can be on it.
            return false;
        }
        // This program itself is not one of those to close.
        QSet<qint64> visti {QCoreApplication::applicationPid()};
        for (const BusEndpoint &e : std::as_const(finestre)) {
            if (e.pid <= 0 || visti.contains(e.pid))
                continue;
            visti.insert(e.pid);
            if (RunningProcesses::namesOf(e.pid).contains(executable, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    return probe;
}
