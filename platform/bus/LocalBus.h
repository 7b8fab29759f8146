#pragma once

#include "BusEndpoint.h"

#include <QList>
#include <QString>
#include <optional>

// The local message bus: what the programs of one venue of this user on this PC tell
// each other, in place of registered window messages, FindWindow, PostMessage and
// SendMessage. Each window (BusWindow) listens on a socket in the bus folder,
// a folder only this user can open; posting to a class connects to the windows
// of that class. A window whose program died refuses the connection at once and
// its socket file is removed, so it neither breaks nor delays the next post.
//
// Calls block the caller only for the connection and, for sent messages, for the
// answer (bounded by sendTimeout()). A window of this process is reached without
// a socket: posts are queued on its event loop, sends call it directly.
namespace LocalBus {

// The bus folder: $POS_BUS_DIR, else the venue's folder (named after where the main
// alias of the dbengine.ini in the program's folder keeps its data) in $XDG_RUNTIME_DIR/pos-bus,
// else in pos-bus-<uid> of the temporary folder: the programs of one venue talk to each other,
// those of another venue on the same PC never. Created with mode 0700; throws std::runtime_error
// when it cannot be created or is not a folder of this user closed to everyone else.
QString folder();
// Uses another folder in this process (tests); empty goes back to the environment.
void setFolder(const QString &path);

// The registered message number of a name (see MessageRegistry), 0 on failure.
quint32 registerMessage(const QString &name);

// The windows of a class (any class when empty), oldest first, as listed in the
// folder: some may belong to programs that died and are removed when reached.
QList<BusEndpoint> windows(const QString &className = {});

// Posts to the first window of the class that takes the message; false when none.
bool postMessage(const QString &className, quint32 msg, qint64 wParam, qint64 lParam);
// Posts to every window of the class; returns how many took the message.
int postMessageToAll(const QString &className, quint32 msg, qint64 wParam, qint64 lParam);
// The same for the windows of the other programs only (the caller's own windows were
// told already).
int postMessageToOthers(const QString &className, quint32 msg, qint64 wParam, qint64 lParam);

// Sends to one window and waits for its answer; nullopt when the window is gone
// or did not answer in time.
std::optional<qint64> sendMessage(
    const BusEndpoint &window, quint32 msg, qint64 wParam, qint64 lParam);

struct Answer {
    BusEndpoint window;
    qint64 result = 0;
};
// Asks every window of the class; the answers of those that answered, oldest first.
QList<Answer> sendMessageToAll(const QString &className, quint32 msg, qint64 wParam, qint64 lParam);

// True when a window of that class (any when empty) and with that title (any when
// empty) is running; both compared without regard to letter case.
bool findWindow(const QString &className, const QString &title = {});

// The longest wait for a window's answer, in ms (default 5000).
int sendTimeout();
void setSendTimeout(int ms);

} // namespace LocalBus
