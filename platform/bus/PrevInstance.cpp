/*
 * Finds out at start-up whether the same program already runs, and answers that question for
 * programs started later. A search registers the instance message, asks each window of the class
 * for its id and has the matching one come forward. The answering side uses the same object, so
 * the id stored by the search is also the id given to others. Message numbers are cached in the
 * object after the first successful registration.
 */
#include "PrevInstance.h"

#include "BusWindow.h"
#include "LocalBus.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
// The second start's word on its error output: the program ends at once, maybe where no
// window of it can be seen.
void reportRunning(const std::optional<BusEndpoint> &found, bool raised)
{
    if (!found)
        return;
    // The Italian text says that the program is already running on this PC, with its process id,
    // and adds "brought to the front" only when raised is true.
    const QString text = QStringLiteral("%1: già in esecuzione su questo PC (processo %2)%3\n")
                             .arg(QCoreApplication::applicationName())
                             .arg(found->pid)
                             .arg(raised ? QStringLiteral(", portato in primo piano") : QString());
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}
} // namespace

PrevInstance::PrevInstance(const QString &appMessageName)
    : m_appMessageName(appMessageName)
{
}

bool PrevInstance::HasMultiSwitch(const QStringList &arguments)
{
    for (const QString &a : arguments) {
        if (a.compare(QLatin1String("/multi"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

quint32 PrevInstance::GetMsgInstance(const QString &className)
{
    // A failed registration leaves 0, so the next call tries again even for the same class name.
    if (m_msgInstance == 0 || className != m_className) {
        m_className = className;
        m_msgInstance = LocalBus::registerMessage(className);
    }
    return m_msgInstance;
}

quint32 PrevInstance::GetMsgApp()
{
    if (m_msgApp == 0)
        m_msgApp = LocalBus::registerMessage(m_appMessageName);
    return m_msgApp;
}

bool PrevInstance::IsPrevInstanceWindow(const BusEndpoint &window)
{
    // Relies on an earlier GetMsgInstance call, which sets both the class name and the message
    // compared here.
    if (!window.isClass(m_className) || m_msgInstance == 0)
        return false;
    const auto answer = LocalBus::sendMessage(window, m_msgInstance, 0, 0);
    // No answer and a different id both count as no match. A program that skipped its search
    // answers 0, so it does not match 1965.
    return answer && *answer == m_instanceId;
}

bool PrevInstance::FindPrevInstance(const QString &className, qint64 instanceId, bool activate)
{
    m_found.reset();
    m_instanceId = instanceId;
    if (GetMsgInstance(className) == 0)
        return false;
    const qint64 ownPid = QCoreApplication::applicationPid();
    for (const BusEndpoint &window : LocalBus::windows(className)) {
        // Only another program counts as a previous instance.
        if (window.pid == ownPid || !IsPrevInstanceWindow(window))
            continue;
        m_found = window;
        // A match counts even when the window could not be raised: the result is still true, and
        // m_raised only changes the text reported.
        m_raised = RestorePrevInstance(window, activate);
        return true;
    }
    return false;
}

bool PrevInstance::RestorePrevInstance(const BusEndpoint &window, bool activate)
{
    // The other program brings itself forward when asked: only it can raise its
    // own windows. An answer of 0 means it had nothing to bring forward.
    if (!activate || GetMsgApp() == 0)
        return false;
    const auto answer = LocalBus::sendMessage(window, GetMsgApp(), 0, 0);
    return answer && *answer != 0;
}

bool PrevInstance::continueStartup(
    const QStringList &arguments, const QString &className, qint64 instanceId)
{
    if (HasMultiSwitch(arguments))
        return true;
    if (!FindPrevInstance(className, instanceId, true))
        return true;
    reportRunning(m_found, m_raised);
    return false;
}

bool PrevInstance::continueTouchStartup(bool controlloPrevInstance)
{
    if (!controlloPrevInstance)
        return true;
    if (!FindPrevInstance(TouchClassName, TouchInstanceId, true))
        return true;
    reportRunning(m_found, m_raised);
    return false;
}

void PrevInstance::answerOn(BusWindow &window, Raiser raise)
{
    const QString ownClass = window.className();
    // The handler keeps a pointer to this object, which must therefore outlive the window's use of
    // it. The class name is copied into the handler.
    window.addSendHandler([this, ownClass, raise = std::move(raise)](quint32 msg, qint64, qint64) {
        return answer(ownClass, msg, raise);
    });
}

std::optional<qint64> PrevInstance::answer(
    const QString &ownClassName, quint32 msg, const Raiser &raise)
{
    // A failed registration also yields 0, so without this test message 0 would be taken for one
    // of the two messages below.
    if (msg == 0)
        return std::nullopt;
    if (msg == GetMsgInstance(ownClassName))
        return GetInstanceId();
    if (msg == GetMsgApp()) {
        if (!raise || !raise())
            return 0;
        // The process id serves as the non-zero value that RestorePrevInstance reads as success.
        return QCoreApplication::applicationPid();
    }
    return std::nullopt;
}
