#pragma once

#include <QList>
#include <QString>
#include <functional>

// The suite's programs of this venue that must be closed before the maintenance runs. A
// program counts as open when a window with its title (or its second title) is on the
// venue's local bus, or a process of its executable owns a window there; the executable
// makes it found whatever its windows are called at the moment. The programs of another
// venue on the same PC (another bus) do not count.
struct RunningProgramRow {
    QString title;
    QString secondTitle;
    QString name; // shown in the list
    int image = -1;
    QString executable; // empty for a program outside the suite
};

const QList<RunningProgramRow> &RunningProgramRows();

// How a row is looked for: the real bus and process list, or a test's script.
struct RunningProgramProbe {
    std::function<bool(const QString &title)> windowExists;
    std::function<bool(const QString &executable)> processRunning;

    static RunningProgramProbe system();
};
