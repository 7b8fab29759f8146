/*
 * Carries posted and sent messages between programs over local sockets, one socket file per
 * window, in a folder private to the user. A call resolves the folder, lists the endpoints of the
 * class and handles them one after another. Each endpoint is first looked up among the windows of
 * this process; otherwise a connection is opened for that single exchange. A window that cannot be
 * reached gives false or nullopt, so loops over a class simply go on. The folder override, the
 * venue cache and the answer timeout are shared by all threads, under mutexes or as an atomic.
 */
#include "LocalBus.h"

#include "BusFrame.h"
#include "BusWindow.h"
#include "DbEngineConfig.h"
#include "MessageRegistry.h"
#include "OperationError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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
// In milliseconds. Read once per request, when the wait for the reply begins, so a change does not
// affect a wait already running.
std::atomic<int> answerWait {5000};
constexpr int ConnectWait = 1000;

// The venue a program works for, as its engine configuration names it: where the main
// alias's data lies (the SQLite file, or the PostgreSQL server, database and schema).
// Stations of one venue with their own copy of dbengine.ini share it; a venue whose
// configuration has no main alias is told apart by the file's own place.
QString venueOf(const QString &configFile)
{
    const QString mainAlias = QStringLiteral("CUVOMATEURO");
    // This fallback stands when the file is missing, has no main alias or fails to load. The
    // prefixes file:, sqlite: and postgres: keep the three kinds of place from giving the same
    // text.
    QString where = QStringLiteral("file:") + QFileInfo(configFile).absoluteFilePath();
    try {
        const DbEngineConfig config(configFile);
        if (QFileInfo::exists(configFile) && config.hasAlias(mainAlias)) {
            const AliasParams a = config.alias(mainAlias);
            if (a.driver == DriverKind::Sqlite) {
                const QFileInfo data(a.filePath());
                // Resolving links and ".." lets stations that reach one database by different
                // paths get the same text. The canonical path is empty while the file does not
                // exist, hence the absolute path as a substitute.
                const QString canonical = data.canonicalFilePath();
                where = QStringLiteral("sqlite:")
                    + (canonical.isEmpty() ? data.absoluteFilePath() : canonical);
            } else {
                where = QStringLiteral("postgres:%1:%2/%3/%4")
                            .arg(a.host.toLower())
                            .arg(a.port)
                            .arg(a.database, a.schema.toLower());
            }
        }
    } catch (const std::exception &e) {
        qWarning("LocalBus: %s", e.what());
    }
    // Host SRV, port 5432, database pos and an empty schema give postgres:srv:5432/pos/ as the
    // text to hash. Keeping 16 hex digits (64 bits) gives a short name of fixed length, free of
    // characters from paths or hosts.
    return QStringLiteral("venue-")
        + QString::fromLatin1(
            QCryptographicHash::hash(where.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

// The venue's folder under the user's bus folder, from the dbengine.ini of the program's
// folder (the one its engine session reads); computed once per configuration file, so
// that a program stays on its bus while it runs.
QString venueFolder(const QString &base)
{
    static QMutex venueMutex;
    static QHash<QString, QString> venues;
    const QString configFile = DbEngineConfig::defaultFileName();
    // Held while venueOf reads the configuration, so that threads asking at the same time share
    // one result.
    QMutexLocker locker(&venueMutex);
    auto it = venues.find(configFile);
    if (it == venues.end())
        it = venues.insert(configFile, venueOf(configFile));
    return base + QLatin1Char('/') + it.value();
}

// The user's folder of the buses of every venue.
QString userFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A variable naming a folder that does not exist is passed over. The temporary folder is
    // shared between users, so the name used there carries the user id.
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/pos-bus");
    return QDir::tempPath() + QStringLiteral("/pos-bus-%1").arg(::geteuid());
}

// Creates the folder (mode 0700) when missing and checks it is a folder of this user
// closed to everyone else.
void ensurePrivate(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // mkdir makes one level only, so the parent must exist already. EEXIST is accepted because the
    // checks below judge an existing folder exactly like a new one.
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        throwFailure(QStringLiteral("LocalBus"), QStringLiteral("folder"),
            QStringLiteral("impossibile creare la cartella %1").arg(path));
    struct stat st { };
    // lstat does not follow links: a symbolic link at this path is refused even when it points to
    // a folder.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        throwFailure(QStringLiteral("LocalBus"), QStringLiteral("folder"),
            QStringLiteral("%1 non è una cartella").arg(path));
    // One group or other permission bit is enough to fail: 0700 passes, 0750 does not.
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throwFailure(QStringLiteral("LocalBus"), QStringLiteral("folder"),
            QStringLiteral("la cartella %1 non è riservata all'utente").arg(path));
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
    // These two errors show that nobody listens at the path. After a timeout the file stays, since
    // a busy program may still own it.
    if (error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError)
        QFile::remove(window.path);
    return nullptr;
}

bool writeAll(QLocalSocket &socket, const QByteArray &bytes)
{
    if (socket.write(bytes) != bytes.size())
        return false;
    socket.flush();
    // The wait starts afresh whenever some bytes have left, so ConnectWait bounds each pause and
    // not the whole write.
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
    // One deadline covers all the reads of a reply: if part of a frame arrives after 2000 of 5000
    // ms, the next wait gets the remaining 3000.
    const QDeadlineTimer deadline(answerWait.load());
    for (;;) {
        bool bad = false;
        // No frame with bad still false means that more bytes are needed. A complete frame of
        // another kind ends the request with nullopt; it is not skipped.
        if (const auto reply = BusFrame::read(socket.get(), bad))
            return reply->kind == replyKind ? reply : std::nullopt;
        if (bad || !socket->waitForReadyRead(int(deadline.remainingTime())))
            return std::nullopt;
    }
}

BusFrame messageFrame(BusFrame::Kind kind, quint32 msg, qint64 wParam, qint64 lParam)
{
    BusFrame frame;
    frame.kind = kind;
    frame.msg = msg;
    frame.wParam = wParam;
    frame.lParam = lParam;
    return frame;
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
    // True means that the bytes were written to the socket, not that the window has handled the
    // message.
    const bool ok = writeAll(*socket, messageFrame(BusFrame::Post, msg, wParam, lParam).encode());
    socket->disconnectFromServer();
    return ok;
}

// A completed connection is the whole proof; no frame is sent. Through connectTo, probing a dead
// program also removes its socket file.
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

// nullopt marks a window that gave no description, which keeps it apart from a window whose title
// is empty.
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
    {
        QMutexLocker locker(&folderMutex);
        if (!folderOverride.isEmpty()) {
            // Only the parents are made here. The last level is left to ensurePrivate, which
            // creates it with mode 0700.
            QDir().mkpath(QFileInfo(folderOverride).absolutePath());
            ensurePrivate(folderOverride);
            return folderOverride;
        }
    }
    const QString own = qEnvironmentVariable("POS_BUS_DIR");
    if (!own.isEmpty()) {
        QDir().mkpath(QFileInfo(own).absolutePath());
        ensurePrivate(own);
        return own;
    }
    const QString base = userFolder();
    // The base folder comes before the venue's, which is created inside it one level at a time.
    ensurePrivate(base);
    const QString venue = venueFolder(base);
    ensurePrivate(venue);
    return venue;
}

void LocalBus::setFolder(const QString &path)
{
    QMutexLocker locker(&folderMutex);
    folderOverride = path;
}

quint32 LocalBus::registerMessage(const QString &name)
{
    // Exceptions end here as 0, the value that callers such as TableChange and PrevInstance test
    // before they use a message.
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
    // With a dead first window and two live ones, the first post fails, the second succeeds and
    // the third window is not tried.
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
        // A blocking queued call to the current thread would wait for itself forever, so a window
        // of this thread is called directly.
        if (local->thread() == QThread::currentThread())
            return local->answerSent(msg, wParam, lParam);
        qint64 result = 0;
        // The caller stays blocked until the window's thread has run the lambda, which is why
        // capturing the arguments and result by reference works. That thread needs a running event
        // loop.
        QMetaObject::invokeMethod(
            local, [&] { result = local->answerSent(msg, wParam, lParam); },
            Qt::BlockingQueuedConnection);
        return result;
    }
    const auto reply
        = request(window, messageFrame(BusFrame::Send, msg, wParam, lParam), BusFrame::Answer);
    if (!reply)
        return std::nullopt;
    return reply->result;
}

QList<LocalBus::Answer> LocalBus::sendMessageToAll(
    const QString &className, quint32 msg, qint64 wParam, qint64 lParam)
{
    QList<Answer> answers;
    // Windows are asked one at a time, so waits add up: three connected windows that stay silent
    // cost about 15 seconds at the default timeout.
    for (const BusEndpoint &window : windows(className)) {
        if (const auto result = sendMessage(window, msg, wParam, lParam))
            answers += Answer {window, *result};
    }
    return answers;
}

bool LocalBus::findWindow(const QString &className, const QString &title)
{
    for (const BusEndpoint &window : windows(className)) {
        // Without a title a connection is enough. With one, each window must describe itself, and
        // those that give no reply are passed over.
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
