#include "PrevInstance.h"

#include "BusWindow.h"
#include "LocalBus.h"

#include <QCoreApplication>
#include <QWidget>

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
    if (!window.isClass(m_className) || m_msgInstance == 0)
        return false;
    const auto answer = LocalBus::sendMessage(window, m_msgInstance, 0, 0);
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
        RestorePrevInstance(window, activate);
        return true;
    }
    return false;
}

void PrevInstance::RestorePrevInstance(const BusEndpoint &window, bool activate)
{
    // The other program brings itself forward when asked: only it can raise its
    // own windows. An answer of 0 means it had nothing to bring forward.
    if (activate && GetMsgApp() != 0)
        LocalBus::sendMessage(window, GetMsgApp(), 0, 0);
}

bool PrevInstance::continueStartup(
    const QStringList &arguments, const QString &className, qint64 instanceId)
{
    if (HasMultiSwitch(arguments))
        return true;
    return !FindPrevInstance(className, instanceId, true);
}

bool PrevInstance::continueTouchStartup(bool controlloPrevInstance)
{
    if (!controlloPrevInstance)
        return true;
    return !FindPrevInstance(TouchClassName, TouchInstanceId, true);
}

void PrevInstance::answerOn(BusWindow &window, QWidget *toRaise)
{
    const QString ownClass = window.className();
    QPointer<QWidget> target(toRaise);
    window.addSendHandler([this, ownClass, target](quint32 msg, qint64, qint64) {
        return answer(ownClass, msg, target.data());
    });
}

std::optional<qint64> PrevInstance::answer(
    const QString &ownClassName, quint32 msg, QWidget *toRaise)
{
    if (msg == 0)
        return std::nullopt;
    if (msg == GetMsgInstance(ownClassName))
        return GetInstanceId();
    if (msg == GetMsgApp()) {
        if (!toRaise)
            return 0;
        raiseWindow(toRaise);
        return QCoreApplication::applicationPid();
    }
    return std::nullopt;
}

void PrevInstance::raiseWindow(QWidget *widget)
{
    widget->setWindowState((widget->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    widget->show();
    widget->raise();
    widget->activateWindow();
}
