#pragma once

#include <QList>

class Dataset;
class RelayServer;

// The refresh stream: for each table listed in CDSTavInseriti (field TAVOLO), in
// list order, its ID in decimal followed by ";" to each configured relay client,
// one write per table and client. Nothing is sent when no relay client is connected.
void SendTavoliInseriti(RelayServer &socketClient, Dataset &cdsTavInseriti);
// The same for a list of tables kept from an import that has been committed since.
void SendTavoliInseriti(RelayServer &socketClient, const QList<int> &tavoli);
