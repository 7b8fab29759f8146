#include "LocalBus.h"

#include "BusFrame.h"
#include "BusWindow.h"
#include "MessageRegistry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QMutex folderMutex;
QString folderOverride;
std::atomic<int> answerWait {5000};
constexpr int ConnectWait = 1000;

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(QStringLiteral("LocalBus.folder: %1").arg(text).toStdString());
}

QString chosenFolder()
{
    {
        QMutexLocker locker(&folderMutex);
        if (!folderOverride.isEmpty())
            return folderOverride;
    }
    const QString own = qEnvironmentVariable("POS_BUS_DIR");
    if (!own.isEmpty())
        return own;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/pos-bus");
    return QDir::tempPath() + QStringLiteral("/pos-bus-%1").arg(::geteuid());
}

// A socket to the window, or nothing. The socket file of a program that died
// refuses the connection at once: it is removed then.
std::unique_ptr<QLocalSocket> connectTo(const BusEndpoint &window)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(window.path);
    if (socket->state() == QLocalSocket::ConnectedState || socket->waitForConnected(ConnectWait))
        return socket;
    const auto error = socket->error();
    if (error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError)
        QFile::remove(window.path);
    return nullptr;
}

bool writeAll(QLocalSocket &socket, const QByteArray &bytes)
{
    if (socket.write(bytes) != bytes.size())
        return false;
    socket.flush();
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(ConnectWait))
            return false;
    }
    return true;
}

// Sends one request and waits for its reply frame.
std::optional<BusFrame> request(
    const BusEndpoint &window, const BusFrame &frame, BusFrame::Kind replyKind)
{
    const auto socket = connectTo(window);
    if (!socket || !writeAll(*socket, frame.encode()))
        return std::nullopt;
    const QDeadlineTimer deadline(answerWait.load());
    for (;;) {
        bool bad = false;
        if (const auto reply = BusFrame::read(socket.get(), bad))
            return reply->kind == replyKind ? reply : std::nullopt;
        if (bad || !socket->waitForReadyRead(int(deadline.remainingTime())))
            return std::nullopt;
    }
}

bool postTo(const BusEndpoint &window, quint32 msg, qint64 wParam, qint64 lParam)
{
    if (BusWindow *local = BusWindow::inProcess(window.path)) {
        local->queuePosted(msg, wParam, lParam);
        return true;
    }
    const auto socket = connectTo(window);
    if (!socket)
        return false;
    BusFrame frame;
    frame.kind = BusFrame::Post;
    frame.msg = msg;
    frame.wParam = wParam;
    frame.lParam = lParam;
    const bool ok = writeAll(*socket, frame.encode());
    socket->disconnectFromServer();
    return ok;
}

bool isAlive(const BusEndpoint &window)
{
    if (BusWindow::inProcess(window.path))
        return true;
    const auto socket = connectTo(window);
    if (!socket)
        return false;
    socket->disconnectFromServer();
    return true;
}

std::optional<QString> titleOf(const BusEndpoint &window)
{
    if (BusWindow *local = BusWindow::inProcess(window.path))
        return local->title();
    BusFrame frame;
    frame.kind = BusFrame::Describe;
    const auto reply = request(window, frame, BusFrame::Description);
    if (!reply)
        return std::nullopt;
    return reply->title;
}

} // namespace

QString LocalBus::folder()
{
    const QString path = chosenFolder();
    const QByteArray native = QFile::encodeName(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        fail(QStringLiteral("impossibile creare la cartella %1").arg(path));
    struct stat st { };
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        fail(QStringLiteral("%1 non è una cartella").arg(path));
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        fail(QStringLiteral("la cartella %1 non è riservata all'utente").arg(path));
    return path;
}

void LocalBus::setFolder(const QString &path)
{
    QMutexLocker locker(&folderMutex);
    folderOverride = path;
}

quint32 LocalBus::registerMessage(const QString &name)
{
    try {
        return MessageRegistry::registerMessage(folder(), name);
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return 0;
    }
}

QList<BusEndpoint> LocalBus::windows(const QString &className)
{
    try {
        return BusEndpoint::list(folder(), className);
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return {};
    }
}

bool LocalBus::postMessage(const QString &className, quint32 msg, qint64 wParam, qint64 lParam)
{
    for (const BusEndpoint &window : windows(className)) {
        if (postTo(window, msg, wParam, lParam))
            return true;
    }
    return false;
}

int LocalBus::postMessageToAll(const QString &className, quint32 msg, qint64 wParam, qint64 lParam)
{
    int reached = 0;
    for (const BusEndpoint &window : windows(className)) {
        if (postTo(window, msg, wParam, lParam))
            ++reached;
    }
    return reached;
}

int LocalBus::postMessageToOthers(
    const QString &className, quint32 msg, qint64 wParam, qint64 lParam)
{
    const qint64 own = QCoreApplication::applicationPid();
    int reached = 0;
    for (const BusEndpoint &window : windows(className)) {
        if (window.pid != own && postTo(window, msg, wParam, lParam))
            ++reached;
    }
    return reached;
}

std::optional<qint64> LocalBus::sendMessage(
    const BusEndpoint &window, quint32 msg, qint64 wParam, qint64 lParam)
{
    if (BusWindow *local = BusWindow::inProcess(window.path)) {
        if (local->thread() == QThread::currentThread())
            return local->answerSent(msg, wParam, lParam);
        qint64 result = 0;
        QMetaObject::invokeMethod(
            local, [&] { result = local->answerSent(msg, wParam, lParam); },
            Qt::BlockingQueuedConnection);
        return result;
    }
    BusFrame frame;
    frame.kind = BusFrame::Send;
    frame.msg = msg;
    frame.wParam = wParam;
    frame.lParam = lParam;
    const auto reply = request(window, frame, BusFrame::Answer);
    if (!reply)
        return std::nullopt;
    return reply->result;
}

QList<LocalBus::Answer> LocalBus::sendMessageToAll(
    const QString &className, quint32 msg, qint64 wParam, qint64 lParam)
{
    QList<Answer> answers;
    for (const BusEndpoint &window : windows(className)) {
        if (const auto result = sendMessage(window, msg, wParam, lParam))
            answers += Answer {window, *result};
    }
    return answers;
}

bool LocalBus::findWindow(const QString &className, const QString &title)
{
    for (const BusEndpoint &window : windows(className)) {
        if (title.isEmpty()) {
            if (isAlive(window))
                return true;
        } else if (const auto t = titleOf(window)) {
            if (t->compare(title, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

int LocalBus::sendTimeout()
{
    return answerWait.load();
}

void LocalBus::setSendTimeout(int ms)
{
    answerWait.store(ms);
}
