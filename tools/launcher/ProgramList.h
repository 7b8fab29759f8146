#pragma once

#include <QList>
#include <QString>
#include <optional>

// The station's program list, "Programmi.txt" in the launcher's current folder: one
// program a line, "path;wait,text".
struct ProgramListEntry {
    // Everything before the first ";"; empty when the line has none.
    QString program;
    // The character after the first ";" is "0": the next program starts at once.
    // Anything else, a missing character included, waits for the program to end.
    bool wait = true;
    // Everything after the first ","; the whole line when there is none.
    QString text;

    bool operator==(const ProgramListEntry &) const = default;
};

ProgramListEntry ParseProgramLine(const QString &line);

QString ProgramListPath(const QString &currentFolder);

// The lines in file order; nullopt when the file does not exist. The file is read as
// UTF-8 when valid, else as Windows-1252; CR LF and LF line ends alike.
std::optional<QList<ProgramListEntry>> ReadProgramListFile(const QString &fileName);
