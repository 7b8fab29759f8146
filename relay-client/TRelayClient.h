#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;

// The client side of the server's refresh stream: table IDs in decimal, each
// followed by ";". An ID split across two reads is put together again. While the
// server cannot be reached or after it went away, a new connection is tried every
// reconnect interval.
class TRelayClient : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultReconnectInterval = 2000;
    static inline const QString StatoCollegato = QStringLiteral("COLLEGAMENTO ATTIVO");
    static inline const QString StatoInCollegamento = QStringLiteral("IN FASE DI COLLEGAMENTO ...");

    explicit TRelayClient(QObject *parent = nullptr);
    ~TRelayClient() override;

    void setServer(const QString &host, quint16 port);
    void setReconnectInterval(int ms);
    int reconnectInterval() const { return m_timer.interval(); }

    // The first connection attempt.
    void start();
    bool isConnected() const;
    QString statusText() const { return m_status; }

signals:
    void tableReceived(int table);
    void statusChanged(const QString &text);

private:
    void tryConnect();
    void onReadyRead();
    void onError(QAbstractSocket::SocketError error);
    void connectionLost();
    void setStatus(const QString &text);

    QTcpSocket *m_socket;
    QTimer m_timer;
    QString m_host;
    quint16 m_port = 0;
    QByteArray m_pending;
    QString m_status;
};
