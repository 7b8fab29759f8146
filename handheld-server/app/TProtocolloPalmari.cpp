#include "TProtocolloPalmari.h"

#include "MemTable.h"
#include "TMultiConnessione.h"
#include "TWnMonitor.h"

TProtocolloPalmari::TProtocolloPalmari(
    TWnMonitor &monitor, TDmImportComande &dm, TDmOperazioniPalmare &operazioni)
    : m_monitor(monitor)
    , m_dm(dm)
    , m_operazioni(operazioni)
    , m_coda([] { TWnMonitor::AttesaMessaggi(1, 0); })
{
}

TProtocolloPalmari::~TProtocolloPalmari()
{
    m_monitor.setReceivedTextHandler({});
}

void TProtocolloPalmari::Installa()
{
    m_monitor.setReceivedTextHandler(
        [this](QTcpSocket *socket, int numero, const QString &nome, const QString &testo) {
            TMultiConnessione::Avvia(*this, socket, numero, nome, testo);
        });
}

void TProtocolloPalmari::Identifica(int connessione, const QString &nome)
{
    // Connections that have closed leave CDSClients: forget them too.
    MemTable &clients = m_monitor.CDSClients();
    for (auto it = m_identificati.begin(); it != m_identificati.end();) {
        if (it.key() != connessione && !clients.locate(QStringLiteral("ID"), {it.key()}))
            it = m_identificati.erase(it);
        else
            ++it;
    }
    m_identificati.insert(connessione, nome);
}
