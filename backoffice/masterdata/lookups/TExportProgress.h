#pragma once

#include <QString>

// What an export shows while it runs: the program wires it to the waiting window and
// the hourglass cursor, tests leave it silent. end() is called also when a step fails.
class TExportProgress {
public:
    virtual ~TExportProgress() = default;
    virtual void begin(const QString &message, int maximum)
    {
        Q_UNUSED(message);
        Q_UNUSED(maximum);
    }
    virtual void step() { }
    virtual void end() { }
};
