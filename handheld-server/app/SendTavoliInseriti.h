#pragma once

class Dataset;
class RelayServer;

// The refresh stream: for each table listed in CDSTavInseriti (field TAVOLO), in
// list order, its ID in decimal followed by ";" to each configured relay client,
// one write per table and client. Nothing is sent when no relay client is connected.
void SendTavoliInseriti(RelayServer &socketClient, Dataset &cdsTavInseriti);
