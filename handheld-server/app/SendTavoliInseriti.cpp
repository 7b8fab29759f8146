/*
 * Writes table IDs as text to the configured relay clients: tables 5 and 12 go out as "5;" and
 * then "12;", from a dataset or from a plain list.
 */
#include "SendTavoliInseriti.h"

#include "Dataset.h"
#include "RelayServer.h"

#include <QTcpSocket>

void SendTavoliInseriti(RelayServer &socketClient, Dataset &cdsTavInseriti)
{
    const QList<QTcpSocket *> clients = socketClient.configuredConnections();
    if (clients.isEmpty() || !cdsTavInseriti.active())
        return;
    // The walk moves the dataset's own cursor and leaves it at the end, so a caller cannot count
    // on its current row.
    cdsTavInseriti.first();
    while (!cdsTavInseriti.eof()) {
        const QByteArray text
            = QByteArray::number(cdsTavInseriti.fieldByName(QStringLiteral("TAVOLO")).asInteger())
            + ';';
        for (QTcpSocket *client : clients)
            client->write(text);
        cdsTavInseriti.next();
    }
}

void SendTavoliInseriti(RelayServer &socketClient, const QList<int> &tavoli)
{
    const QList<QTcpSocket *> clients = socketClient.configuredConnections();
    if (clients.isEmpty())
        return;
    for (int tavolo : tavoli) {
        const QByteArray text = QByteArray::number(tavolo) + ';';
        for (QTcpSocket *client : clients)
            client->write(text);
    }
}
