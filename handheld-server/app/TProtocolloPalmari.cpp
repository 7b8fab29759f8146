#include "TProtocolloPalmari.h"

#include "MemTable.h"
#include "TDmImportComande.h"
#include "TMultiConnessione.h"
#include "TWnMonitor.h"

#include <exception>
#include <utility>

TProtocolloPalmari::TProtocolloPalmari(
    TWnMonitor &monitor, TDmImportComande &dm, TDmOperazioniPalmare &operazioni)
    : m_monitor(monitor)
    , m_dm(dm)
    , m_operazioni(operazioni)
    , m_coda([] { TWnMonitor::AttesaMessaggi(1, 0); })
{
    m_coda.setGruppo(
        [this] { apriGruppo(); }, [this] { chiudiGruppo(); }, MassimoGruppo, DurataGruppoMs);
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

void TProtocolloPalmari::apriGruppo()
{
    m_seguiti.clear();
    m_attese.clear();
    try {
        m_prezziGruppo.emplace(m_dm.Prezzi());
    } catch (const std::exception &) {
        // Each order then reads its own.
    }
    try {
        m_dm.ApriLotto();
        m_inGruppo = true;
    } catch (const std::exception &e) {
        // The commands then run one by one, each import with its own commit.
        m_dm.ScriviErrore(0, QStringLiteral("TProtocolloPalmari"),
            QStringLiteral(" Errore: ") + QString::fromUtf8(e.what()));
    }
}

void TProtocolloPalmari::DopoGruppo(
    int connessione, std::function<void()> riuscito, std::function<void()> fallito)
{
    m_attese.insert(connessione);
    m_seguiti.append(Seguito {std::move(riuscito), std::move(fallito)});
}

void TProtocolloPalmari::chiudiGruppo()
{
    if (!m_inGruppo) {
        m_prezziGruppo.reset();
        return;
    }
    m_inGruppo = false;
    bool confermato = false;
    try {
        m_dm.ConfermaLotto();
        confermato = true;
    } catch (const std::exception &) {
        // Logged by the data module; every order of the group is answered with
        // the error below.
    }
    try {
        m_monitor.setErrorGlyphEnabled(m_dm.HasErrori());
    } catch (const std::exception &) {
        // Asked again by the monitor's timer.
    }
    m_attese.clear();
    const QList<Seguito> seguiti = std::exchange(m_seguiti, {});
    // The group's orders are printed in one go: their tickets' master data read once.
    const TDmImportComande::StampeGruppo stampe(m_dm);
    for (const Seguito &s : seguiti) {
        try {
            if (confermato)
                s.riuscito();
            else
                s.fallito();
        } catch (const std::exception &e) {
            // One reply that fails does not keep the others from going.
            m_dm.ScriviErrore(0, QStringLiteral("TMultiConnessione"),
                QStringLiteral(" Errore: ") + QString::fromUtf8(e.what()));
        }
    }
    m_prezziGruppo.reset();
}
