#pragma once

#include "HelperProcess.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// A program of a multi-program test, started on a local bus (the PC it runs on) and
// answering one line per command: a role of the test binary, or another executable. The
// lines it writes of its own accord (those starting with one of ownPrefixes, "RELAY " by
// default) are kept apart from the answers, to be waited for on their own.
namespace TestSupport {

class LineProgram {
public:
    // exe: the executable, or nullptr for the role of this test binary.
    LineProgram(const QString &role, const char *exe, const QStringList &arguments,
        const QString &busFolder, QList<QByteArray> ownPrefixes = {QByteArray("RELAY ")});
    // Closes its input and waits for it to end; killed when it does not.
    ~LineProgram();
    LineProgram(const LineProgram &) = delete;
    LineProgram &operator=(const LineProgram &) = delete;

    // Sends a command and gives its answer; "<nessuna risposta> ..." with what it wrote
    // when none came within a minute or the program ended.
    QByteArray operator()(const QByteArray &command);
    // Sends a command without waiting: its answer is read later with answer(), while
    // the test drives the other programs.
    void send(const QByteArray &command);
    // The next answer, as operator() gives it.
    QByteArray answer();
    // Kills it with SIGKILL, as a crash would, and waits for the end.
    void killNow();
    // Waits for a line of its own accord (kept or still to come).
    bool waitForOwnLine(const QByteArray &line);
    void forgetOwnLines() { m_own.clear(); }

    // The first answer, written once it is ready.
    QByteArray ready;

private:
    bool own(const QByteArray &line) const;
    void readOwnLines(int waitMs);

    HelperProcess m_p;
    QList<QByteArray> m_prefixes;
    QList<QByteArray> m_answers;
    QList<QByteArray> m_own;
};

} // namespace TestSupport
