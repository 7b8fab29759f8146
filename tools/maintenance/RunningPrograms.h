#pragma once

#include <QList>
#include <QString>
#include <functional>

// The suite's programs that must be closed before the maintenance runs. A program
// counts as open when a window with its title (or its second title) is on the local
// bus, or a process of its executable runs on this PC; the executable makes it
// found whatever its windows are called at the moment.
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
