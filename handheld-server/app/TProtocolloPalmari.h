#pragma once

#include "CodaComandi.h"
#include "PrezziComanda.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class QTcpSocket;
class TDmImportComande;
class TDmOperazioniPalmare;
class TWnMonitor;

// The handheld protocol plugged into the monitor window: every text a handheld
// sends becomes one TMultiConnessione, queued in arrival order and run one at a
// time. It keeps which connections have identified themselves with USER: only
// those may send other commands.
class TProtocolloPalmari {
public:
    TProtocolloPalmari(TWnMonitor &monitor, TDmImportComande &dm, TDmOperazioniPalmare &operazioni);
    ~TProtocolloPalmari();
    TProtocolloPalmari(const TProtocolloPalmari &) = delete;
    TProtocolloPalmari &operator=(const TProtocolloPalmari &) = delete;

    // Sets the monitor's received-text handler.
    void Installa();

    TWnMonitor &Monitor() { return m_monitor; }
    TDmImportComande &ImportComande() { return m_dm; }
    TDmOperazioniPalmare &Operazioni() { return m_operazioni; }
    CodaComandi &Coda() { return m_coda; }

    // The name given with USER; empty while the connection has not identified.
    QString NomeIdentificato(int connessione) const { return m_identificati.value(connessione); }
    bool Identificato(int connessione) const { return m_identificati.contains(connessione); }
    void Identifica(int connessione, const QString &nome);

    // Orders that wait together in the queue are imported in one transaction
    // (one commit, one sync of the log), each in a step of its own. While the
    // group is open the work that follows a committed order waits: DopoGruppo
    // keeps it, in order, and runs riuscito for each once the group is
    // committed, fallito when the commit failed. The connection's later
    // replies in the group wait behind it (Attende), so they keep their order;
    // a reply that follows no write goes at once.
    bool InGruppo() const { return m_inGruppo; }
    void DopoGruppo(int connessione, std::function<void()> riuscito, std::function<void()> fallito);
    bool Attende(int connessione) const { return m_inGruppo && m_attese.contains(connessione); }

    // The most commands of a group and the longest it keeps taking more. The
    // handhelds of a group all wait for its commit: a group cut short by a
    // slow import costs one more commit, not less waiting.
    static constexpr int MassimoGruppo = 32;
    static constexpr int DurataGruppoMs = 100;

private:
    TWnMonitor &m_monitor;
    TDmImportComande &m_dm;
    TDmOperazioniPalmare &m_operazioni;
    void apriGruppo();
    void chiudiGruppo();

    QHash<int, QString> m_identificati;
    struct Seguito {
        std::function<void()> riuscito;
        std::function<void()> fallito;
    };
    QList<Seguito> m_seguiti;
    QSet<int> m_attese;
    bool m_inGruppo = false;
    // The price settings and the articles' prices, read once for the orders
    // of a group and the printing of their replies.
    std::optional<PrezziComanda::Ordine> m_prezziGruppo;
    CodaComandi m_coda;
};
