#include "SendTavoliInseriti.h"

#include "Dataset.h"
#include "RelayServer.h"

#include <QTcpSocket>

void SendTavoliInseriti(RelayServer &socketClient, Dataset &cdsTavInseriti)
{
    const QList<QTcpSocket *> clients = socketClient.configuredConnections();
    if (clients.isEmpty() || !cdsTavInseriti.active())
        return;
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
