#pragma once

#include "CodaComandi.h"

#include <QHash>
#include <QString>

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

private:
    TWnMonitor &m_monitor;
    TDmImportComande &m_dm;
    TDmOperazioniPalmare &m_operazioni;
    QHash<int, QString> m_identificati;
    CodaComandi m_coda;
};
