#include "RunningPrograms.h"

#include "BusEndpoint.h"
#include "LocalBus.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <exception>

namespace {

QByteArray readSmall(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
}

// The names a live process goes by: the kernel's (at most 15 characters) and the file
// name of its first argument; none for a process that ended (gone, or a zombie).
QStringList processNames(qint64 pid)
{
    const QString folder = QStringLiteral("/proc/%1").arg(pid);
    QStringList names;
    const QByteArray stat = readSmall(folder + QStringLiteral("/stat"));
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0 || close + 2 >= stat.size() || stat.at(close + 2) == 'Z')
        return names;
    const QByteArray comm = readSmall(folder + QStringLiteral("/comm")).trimmed();
    if (!comm.isEmpty())
        names << QString::fromLocal8Bit(comm);
    const QByteArray cmdline = readSmall(folder + QStringLiteral("/cmdline"));
    const QByteArray first = cmdline.left(cmdline.indexOf('\0'));
    if (!first.isEmpty()) {
        const QString name = QFileInfo(QString::fromLocal8Bit(first)).fileName();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

} // namespace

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
            return false;
        }
        // This program itself is not one of those to close.
        QSet<qint64> visti {QCoreApplication::applicationPid()};
        for (const BusEndpoint &e : std::as_const(finestre)) {
            if (e.pid <= 0 || visti.contains(e.pid))
                continue;
            visti.insert(e.pid);
            if (processNames(e.pid).contains(executable, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    return probe;
}
