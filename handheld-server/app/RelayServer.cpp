/*
 * Keeps the accepted peers in a list of guarded pointers, filled as connections arrive and thinned
 * when one drops; the sending side asks for a filtered snapshot of it. Peers are compared with the
 * configured addresses as the text PeerAddressText gives, so those strings have to be in the same
 * form.
 */
#include "RelayServer.h"

#include "AddressAllowList.h"

#include <QTcpSocket>
#include <utility>

RelayServer::RelayServer(QObject *parent)
    : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, &RelayServer::onNewConnection);
}

void RelayServer::onNewConnection()
{
    // One newConnection signal may stand for several waiting peers, so the queue is drained until
    // it gives null.
    while (QTcpSocket *socket = nextPendingConnection()) {
        const QString address = PeerAddressText(socket->peerAddress());
        m_connections.append(socket);
        // Relay clients send nothing; whatever arrives is dropped.
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, address] {
            m_connections.removeAll(socket);
            // Not deleted directly: the socket is still emitting this very signal.
            socket->deleteLater();
            emit clientDisconnected(address);
        });
        emit clientConnected(address);
    }
}

QList<QTcpSocket *> RelayServer::connections() const
{
    QList<QTcpSocket *> list;
    for (const auto &s : m_connections) {
        if (s && s->state() == QAbstractSocket::ConnectedState)
            list << s.data();
    }
    return list;
}

QList<QTcpSocket *> RelayServer::configuredConnections() const
{
    QList<QTcpSocket *> list;
    for (QTcpSocket *s : connections()) {
        if (m_configured.contains(PeerAddressText(s->peerAddress())))
            list << s;
    }
    return list;
}

void RelayServer::ChiudiConnessioni()
{
    close();
    ChiudiSocket(m_connections, this);
}

void ChiudiSocket(QList<QPointer<QTcpSocket>> &sockets, QObject *owner)
{
    // Taken out first: a socket's signals while it goes must not find it in the list.
    const QList<QPointer<QTcpSocket>> closing = std::exchange(sockets, {});
    for (const QPointer<QTcpSocket> &socket : closing) {
        if (!socket)
            continue;
        // Otherwise abort() could emit disconnected, and the handler would call deleteLater on a
        // socket that is deleted just below.
        socket->disconnect(owner);
        socket->abort();
        delete socket.data();
    }
}
