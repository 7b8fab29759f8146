#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// Drops the connections at once: their signals to OWNER cut, each aborted and deleted;
// the list is left empty.
void ChiudiSocket(QList<QPointer<QTcpSocket>> &sockets, QObject *owner);

// The relay server (SocketClient): relay clients of other PCs connect here to
// receive the table refresh stream. Nothing is read from them. The stream goes
// only to the configured relay clients (IpClient1..NrClient); other peers may stay
// connected but are sent nothing.
class RelayServer : public QTcpServer {
    Q_OBJECT
public:
    explicit RelayServer(QObject *parent = nullptr);

    void setConfiguredAddresses(const QStringList &addresses) { m_configured = addresses; }
    QStringList configuredAddresses() const { return m_configured; }

    // Connected peers, in order of connection.
    QList<QTcpSocket *> connections() const;
    // The connected peers whose address is configured.
    QList<QTcpSocket *> configuredConnections() const;
    // Stops listening and closes every connection.
    void ChiudiConnessioni();

signals:
    void clientConnected(const QString &address);
    void clientDisconnected(const QString &address);

private:
    void onNewConnection();

    QStringList m_configured;
    QList<QPointer<QTcpSocket>> m_connections;
};
