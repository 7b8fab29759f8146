#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// A window on the local bus: registers under its class name so that the programs
// of this user on this PC can post it messages and ask it questions. Messages are
// delivered on the event loop of the thread the window lives in (the main thread),
// never on another one.
//
// A window that cannot register (the bus folder is unusable) still works inside its
// program; isRegistered() tells, and a warning is logged.
class BusWindow : public QObject {
    Q_OBJECT
public:
    // With a widget for parent, the window's title is the widget's window title (read
    // through its property, so that the bus needs no widgets); it is freed with it.
    explicit BusWindow(const QString &className, QObject *parent = nullptr);
    ~BusWindow() override;
    BusWindow(const BusWindow &) = delete;
    BusWindow &operator=(const BusWindow &) = delete;

    QString className() const { return m_className; }
    // The widget's window title, else the title set here.
    QString title() const;
    void setTitle(const QString &title) { m_title = title; }

    bool isRegistered() const;
    QString endpointPath() const { return m_path; }

    // Answers sent messages: the first handler that returns a value answers;
    // when none does, the answer is 0.
    using SendHandler
        = std::function<std::optional<qint64>(quint32 msg, qint64 wParam, qint64 lParam)>;
    void addSendHandler(SendHandler handler);
    qint64 answerSent(quint32 msg, qint64 wParam, qint64 lParam);

    // Queues a posted message on this window's event loop.
    void queuePosted(quint32 msg, qint64 wParam, qint64 lParam);

    // The window of this process listening at that path, if any.
    static BusWindow *inProcess(const QString &path);

signals:
    void messagePosted(quint32 msg, qint64 wParam, qint64 lParam);

private:
    void registerOnBus();
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);

    QString m_className;
    QString m_title;
    QPointer<QObject> m_widget;
    QString m_path;
    QLocalServer *m_server = nullptr;
    QList<SendHandler> m_handlers;
};
