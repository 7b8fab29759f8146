/*
 * Puts a window on the bus as a listening local socket and turns incoming frames into signals or
 * replies. Construction registers it: listen under a temporary name, rename, then enter it in the
 * process-wide registry that inProcess() searches. Connections from other users are dropped; on
 * the rest, posted messages are emitted, sent ones go through the handlers and descriptions are
 * answered from the window itself. Receivers may destroy the window during a call, so the read
 * loop checks guarded pointers.
 */
#include "BusWindow.h"

#include "BusEndpoint.h"
#include "BusFrame.h"
#include "LocalBus.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <atomic>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Guards the registry below; hold it for each access.
QMutex registryMutex;
QHash<QString, BusWindow *> registry; // endpoint path -> window of this process
// Tells apart windows of one process that register in the same millisecond.
std::atomic<quint32> nextSeq {1};

// Only programs of this user may talk to a window, whatever the folder allows.
bool peerIsThisUser(QLocalSocket *socket)
{
    ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::geteuid();
}

} // namespace

BusWindow::BusWindow(const QString &className, QObject *parent)
    : QObject(parent)
    , m_className(className)
{
    if (parent && parent->isWidgetType())
        m_widget = parent;
    registerOnBus();
}

BusWindow::~BusWindow()
{
    // An empty path means registration failed, so there is no registry entry or socket file to
    // remove.
    if (m_path.isEmpty())
        return;
    {
        QMutexLocker locker(&registryMutex);
        registry.remove(m_path);
    }
    if (m_server)
        m_server->close();
    // The socket was renamed after listening, so the server knows it by its temporary name and the
    // file has to be removed here.
    QFile::remove(m_path);
}

QString BusWindow::title() const
{
    return m_widget ? m_widget->property("windowTitle").toString() : m_title;
}

bool BusWindow::isRegistered() const
{
    return m_server && m_server->isListening();
}

void BusWindow::addSendHandler(SendHandler handler)
{
    m_handlers += std::move(handler);
}

qint64 BusWindow::answerSent(quint32 msg, qint64 wParam, qint64 lParam)
{
    for (const SendHandler &h : m_handlers) {
        // This tests whether a value is present, not whether it is nonzero: a handler returning 0
        // has answered and ends the search.
        if (const auto answer = h(msg, wParam, lParam))
            return *answer;
    }
    return 0;
}

void BusWindow::queuePosted(quint32 msg, qint64 wParam, qint64 lParam)
{
    // With this window as context, the call runs on its thread and is dropped if the window is
    // destroyed first.
    QMetaObject::invokeMethod(
        this, [this, msg, wParam, lParam] { emit messagePosted(msg, wParam, lParam); },
        Qt::QueuedConnection);
}

BusWindow *BusWindow::inProcess(const QString &path)
{
    QMutexLocker locker(&registryMutex);
    return registry.value(path);
}

void BusWindow::registerOnBus()
{
    QString folder;
    try {
        folder = LocalBus::folder();
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return;
    }
    const qint64 pid = QCoreApplication::applicationPid();
    const quint32 seq = nextSeq++;
    const QString path = folder + QLatin1Char('/')
        + BusEndpoint::fileName(m_className, QDateTime::currentMSecsSinceEpoch(), pid, seq);
    // Listen under a hidden name first and rename when listening: a caller that
    // found the socket between bind and listen would take it for the socket of a
    // dead program and remove it.
    const QString temp = folder + QStringLiteral("/.new.%1.%2").arg(pid).arg(seq);
    // A program that died may have left a socket file under this name if its pid has been reused;
    // listening would fail on it.
    QLocalServer::removeServer(temp);
    m_server = new QLocalServer(this);
    if (!m_server->listen(temp)) {
        qWarning("BusWindow: la finestra %s non si registra sul bus: %s", qPrintable(m_className),
            qPrintable(m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return;
    }
    ::chmod(QFile::encodeName(temp).constData(), S_IRUSR | S_IWUSR);
    // Renaming moves the directory entry and leaves the bound socket listening. Permissions are
    // set beforehand, so the public name appears with owner-only access.
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        qWarning("BusWindow: la finestra %s non si registra sul bus: %s", qPrintable(m_className),
            qPrintable(path));
        m_server->close();
        delete m_server;
        m_server = nullptr;
        return;
    }
    // Set after the last step that can fail, because the destructor takes a non-empty path as
    // proof of registration.
    m_path = path;
    connect(m_server, &QLocalServer::newConnection, this, &BusWindow::onNewConnection);
    QMutexLocker locker(&registryMutex);
    registry.insert(m_path, this);
}

void BusWindow::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // A caller that posts and hangs up at once: read what it left.
            onReadyRead(socket);
            socket->deleteLater();
        });
        // Data may have arrived before readyRead was connected, and no further signal need come
        // for it.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void BusWindow::onReadyRead(QLocalSocket *socket)
{
    // A receiver may close the window (and with it the connection) while handling.
    const QPointer<BusWindow> self(this);
    const QPointer<QLocalSocket> connection(socket);
    while (self && connection) {
        bool bad = false;
        // A partial frame consumes nothing and ends the loop; the next readyRead starts again from
        // its first byte.
        const auto frame = BusFrame::read(socket, bad);
        if (bad) {
            socket->abort();
            return;
        }
        if (!frame)
            return;
        switch (frame->kind) {
        case BusFrame::Post:
            emit messagePosted(frame->msg, frame->wParam, frame->lParam);
            break;
        case BusFrame::Send: {
            BusFrame reply;
            reply.kind = BusFrame::Answer;
            reply.result = answerSent(frame->msg, frame->wParam, frame->lParam);
            // The handler may have destroyed the window or the connection, and then there is
            // nowhere to write the reply.
            if (!self || !connection)
                return;
            socket->write(reply.encode());
            socket->flush();
            break;
        }
        case BusFrame::Describe: {
            BusFrame reply;
            reply.kind = BusFrame::Description;
            reply.className = m_className;
            reply.title = title();
            socket->write(reply.encode());
            socket->flush();
            break;
        }
        // Answer and Description travel from window to caller, so receiving one here breaks the
        // protocol and ends the connection.
        default:
            socket->abort();
            return;
        }
    }
}
