#pragma once

#include "BusEndpoint.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class BusWindow;

// The single-instance handshake of the programs that must not run twice on one PC.
// Before it creates any window, a program asks the running windows of its
// start-up class, through the instance message (registered under the class name),
// whether one answers with the program's instance id; the one that does is asked,
// through the application message, to come to the front, and the new program ends
// with ExitCodeRunning.
//
// The back office and the handheld order server use the application message
// "REG_WIN_MSG_APP_ID" and honour "/multi" (continueStartup); the touch program uses
// "REG_WIN_MSG_APP" and its own setting (continueTouchStartup).
//
// One object per process, kept for the whole run: the window that answers uses it.
class PrevInstance {
public:
    static constexpr int ExitCodeRunning = 2;
    static inline const QString AppMessageId = QStringLiteral("REG_WIN_MSG_APP_ID");
    static inline const QString AppMessageTouch = QStringLiteral("REG_WIN_MSG_APP");
    static inline const QString TouchClassName = QStringLiteral("TWnSaleTouch");
    static constexpr qint64 TouchInstanceId = 1965;

    explicit PrevInstance(const QString &appMessageName = AppMessageId);

    // True when an argument equals "/multi" without regard to letter case.
    static bool HasMultiSwitch(const QStringList &arguments);

    // The instance message of a class name; registered again only when the name
    // differs from the last one asked for. 0 when registration failed.
    quint32 GetMsgInstance(const QString &className);
    // The application message, registered on first use.
    quint32 GetMsgApp();
    // The id stored by the last FindPrevInstance, 0 when it never ran.
    qint64 GetInstanceId() const { return m_instanceId; }

    // True when the window is of the searched class and answers the instance
    // message with the stored id.
    bool IsPrevInstanceWindow(const BusEndpoint &window);
    // True when a window of another program of this class answers with the id;
    // stores the id first, so that from now on this program answers with it.
    bool FindPrevInstance(const QString &className, qint64 instanceId, bool activate);
    // Asks the found instance to come to the front (only when activate is set); true
    // when it answered that it did.
    bool RestorePrevInstance(const BusEndpoint &window, bool activate);
    // The window found by the last search.
    std::optional<BusEndpoint> foundWindow() const { return m_found; }

    // The back office's and the handheld server's start: unless "/multi" is among the
    // arguments, looks for a running instance of the class with the id and brings it
    // forward. False when one answered: the program then ends with ExitCodeRunning, and
    // its error output says that it is already running and was brought forward.
    bool continueStartup(const QStringList &arguments, const QString &className, qint64 instanceId);
    // The touch program's start: only when its setting asks for the check, looks
    // for a running rooms screen answering TouchInstanceId. False as above.
    bool continueTouchStartup(bool controlloPrevInstance);

    // Brings the program's window to the front; false when there is none (any more).
    // Programs with widgets use RaiserOf() (BusWidgetRaise.h).
    using Raiser = std::function<bool()>;

    // The answering side: the window answers the instance message of its own class
    // with GetInstanceId() and the application message by calling `raise` and
    // answering a non-zero value; 0 when there is no window to raise (no raiser, or
    // it raised nothing).
    void answerOn(BusWindow &window, Raiser raise);
    std::optional<qint64> answer(const QString &ownClassName, quint32 msg, const Raiser &raise);

private:
    QString m_appMessageName;
    quint32 m_msgApp = 0;
    QString m_className;
    quint32 m_msgInstance = 0;
    qint64 m_instanceId = 0;
    std::optional<BusEndpoint> m_found;
    bool m_raised = false;
};
