#pragma once

#include <QProcess>
#include <QStringList>

// One run of the test peer program, talking on the bus folder of the test.
class PeerProcess {
public:
    PeerProcess(const QString &busFolder, const QStringList &arguments);
    ~PeerProcess();

    // Waits for a line of output that starts with the prefix; returns it, or an
    // empty string when the program ended or nothing came in time.
    QString waitForLine(const QString &prefix, int timeoutMs = 15000);
    // Every line printed so far.
    QStringList lines();
    // What it wrote on its error output so far.
    QString errors();
    // Waits for the program to end; its exit code, or -1 when it did not end.
    int waitForExit(int timeoutMs = 15000);
    void kill();
    qint64 pid() const { return m_process.processId(); }

private:
    void readLines();

    QProcess m_process;
    QByteArray m_pending;
    QByteArray m_errors;
    QStringList m_lines;
    qsizetype m_seen = 0;
};
