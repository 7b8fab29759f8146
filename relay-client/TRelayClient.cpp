#include "TRelayClient.h"

#include <QTcpSocket>

namespace {
// Longer than any table ID: a stream without ";" is not ours, and is not kept.
constexpr int MaxPending = 32;
}

TRelayClient::TRelayClient(QObject *parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
{
    m_timer.setInterval(DefaultReconnectInterval);
    connect(&m_timer, &QTimer::timeout, this, &TRelayClient::tryConnect);
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_timer.stop();
        m_pending.clear();
        setStatus(StatoCollegato);
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &TRelayClient::onReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TRelayClient::onError);
    connect(m_socket, &QTcpSocket::disconnected, this, &TRelayClient::connectionLost);
}

TRelayClient::~TRelayClient()
{
    // No status signals while the owner is being torn down.
    m_socket->disconnect(this);
    m_socket->abort();
}

void TRelayClient::setServer(const QString &host, quint16 port)
{
    m_host = host;
    m_port = port;
}

void TRelayClient::setReconnectInterval(int ms)
{
    m_timer.setInterval(ms);
}

void TRelayClient::start()
{
    tryConnect();
}

bool TRelayClient::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

void TRelayClient::tryConnect()
{
    // A no-op while connected or while an attempt is under way.
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        m_socket->connectToHost(m_host, m_port);
}

void TRelayClient::onReadyRead()
{
    m_pending += m_socket->readAll();
    qsizetype end;
    while ((end = m_pending.indexOf(';')) >= 0) {
        const QByteArray token = m_pending.left(end);
        m_pending.remove(0, end + 1);
        bool ok = false;
        const int table = token.toInt(&ok);
        if (!ok) {
            qWarning("TRelayClient: ID tavolo non valido \"%s\"", token.constData());
            continue;
        }
        emit tableReceived(table);
    }
    if (m_pending.size() > MaxPending) {
        qWarning("TRelayClient: testo senza \";\" scartato");
        m_pending.clear();
    }
}

void TRelayClient::onError(QAbstractSocket::SocketError error)
{
    if (error != QAbstractSocket::ConnectionRefusedError
        && error != QAbstractSocket::RemoteHostClosedError)
        qWarning("TRelayClient: %s", qPrintable(m_socket->errorString()));
    connectionLost();
}

void TRelayClient::connectionLost()
{
    // What is left of the old stream does not continue in the next one.
    m_pending.clear();
    setStatus(StatoInCollegamento);
    if (!m_timer.isActive())
        m_timer.start();
}

void TRelayClient::setStatus(const QString &text)
{
    if (m_status == text)
        return;
    m_status = text;
    emit statusChanged(text);
}
