#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class IniMessageSink;

// The start of a program with a screen whose settings may need the operator told: the
// program folder from its command line, the INI locators' messages and the rounding-mode
// error as message boxes for as long as `run` runs. Returns what `run` returns.
int RunWithStartDialogs(const QStringList &arguments, const QString &programName,
    const std::function<int(IniMessageSink &iniMessages)> &run);
