#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <functional>

// The helper processes of the tests that need a second program at once: a second sale
// station, a process that holds a lock or is killed half way.
//
// The helper side is a role of the test binary itself: a test file declares
//     POS_HELPER_ROLE(hold) { ...; return 0; }
// and HelperProcess::startRole(QStringLiteral("hold"), {...}) runs the same binary
// again with "--pos-role=hold" and the arguments; the test main runs that role in
// place of the tests. The role speaks by lines on its standard output (say()), and a
// failure that leaves the role is printed as "ERROR <text>" with exit code 1.
namespace TestSupport {

using HelperRole = std::function<int(const QStringList &arguments)>;

// Registers a role under its name; used by POS_HELPER_ROLE.
bool registerHelperRole(const char *name, HelperRole role);
// The test main's dispatch: when the arguments name a role ("--pos-role=NAME"), runs it
// with the arguments after it and stores its exit code; false without a role.
bool runHelperRole(int argc, char **argv, int &exitCode);

// In a helper program: one line on the standard output, flushed at once.
void say(const QByteArray &line);
// In a helper program: runs the body; an exception leaving it is printed as
// "ERROR <text>" and gives exit code 1.
int runGuarded(const std::function<int()> &body);

// One helper process seen from the test: started, read line by line, killed and
// waited for at the end (also when the test fails half way).
class HelperProcess {
public:
    HelperProcess();
    ~HelperProcess();
    HelperProcess(const HelperProcess &) = delete;
    HelperProcess &operator=(const HelperProcess &) = delete;

    // Starts a program; false when it did not start.
    bool start(const QString &program, const QStringList &arguments);
    // Starts this test binary again in the role.
    bool startRole(const QString &role, const QStringList &arguments);
    // Adds variables to the environment of the next start.
    void setEnvironment(const QString &name, const QString &value);
    // From the next start, its standard error is kept for errorOutput() instead of
    // going to the test's own.
    void keepErrorOutput() { m_keepErrors = true; }

    // The next line of its standard output without the line end; an empty array when
    // the process ended or nothing came within the limit.
    QByteArray readLine(int timeoutMs = 30000);
    // Lines until one starts with the prefix (returned), or empty as readLine.
    QByteArray waitForLine(const QByteArray &prefix, int timeoutMs = 30000);
    // Writes one line on its standard input.
    void writeLine(const QByteArray &line);
    // Everything on its standard output not read as lines yet.
    QByteArray readAll();
    // Every whole line of its standard output so far, read as lines or not yet read.
    QStringList lines();
    // What it wrote on its standard error so far (with keepErrorOutput()).
    QByteArray errorOutput();
    // Waits for the end; false when it was still running at the limit.
    bool waitForExit(int timeoutMs = 30000);
    // Waits for the end: its exit code, or -1 when it crashed or was still running at
    // the limit.
    int exitCode(int timeoutMs = 30000);
    void kill();

    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QProcessEnvironment m_environment;
    QByteArray m_pending;
    QStringList m_readLines;
    QByteArray m_errors;
    bool m_keepErrors = false;
};

} // namespace TestSupport

#define POS_HELPER_ROLE_CONCAT_(a, b) a##b
#define POS_HELPER_ROLE_CONCAT(a, b) POS_HELPER_ROLE_CONCAT_(a, b)
// Declares a helper role of this test binary; the body sees the role's arguments as
// `arguments` and returns the process's exit code.
#define POS_HELPER_ROLE(name)                                                                      \
    static int POS_HELPER_ROLE_CONCAT(posHelperRole_, name)(const QStringList &arguments);         \
    static const bool POS_HELPER_ROLE_CONCAT(posHelperRoleRegistered_, name)                       \
        = ::TestSupport::registerHelperRole(#name, &POS_HELPER_ROLE_CONCAT(posHelperRole_, name)); \
    static int POS_HELPER_ROLE_CONCAT(posHelperRole_, name)(                                       \
        [[maybe_unused]] const QStringList &arguments)
