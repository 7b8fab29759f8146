#pragma once

#include "ComandeSospese.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QTcpSocket;
class TProtocolloPalmari;

// The handling of one message received on a handheld connection: the command
// word is recognised, its payload handled, the connection's exchange state in
// CDSClients (STATO, COMANDA, CRC, PALMARE, TAVOLO) updated and the replies sent
// on the connection. Created at the message's arrival with a snapshot of the
// connection (socket, number, handheld name); its work runs later on the main
// thread, queued behind the work of earlier messages, and then it frees itself.
class TMultiConnessione : public QObject, public std::enable_shared_from_this<TMultiConnessione> {
    Q_OBJECT
public:
    // Queues the handling of the text; the object frees itself when done.
    static void Avvia(TProtocolloPalmari &protocollo, QTcpSocket *socket, int numero,
        const QString &nome, const QString &testo);

    // Handles the message now (the queued work calls it).
    void DoComando();

    // The command word found first (searched in the fixed order) and the payload,
    // the text without it; an empty word when the text holds none.
    static QString GetComando(const QString &testo, QString &payload);
    // Decimal sum of the byte values (Windows-1252) of the text; "0" when empty.
    static QString GetChecksum(const QString &testo);
    // Third "|"-terminated token of an order, its first "T" removed, as a number (0 if none).
    static int GetNumeroTavolo(const QString &comanda);
    // h "|" t "+" f: handheld and table of a table request (0 when malformed).
    static void LeggiRichiestaTavolo(const QString &payload, int &palmare, int &tavolo, int &flag);

private:
    TMultiConnessione(TProtocolloPalmari &protocollo, QTcpSocket *socket, int numero,
        const QString &nome, const QString &testo);

    void ParseRichiestaTavolo(const QString &payload, int &palmare, int &tavolo);
    void Invia(const QString &testo);
    bool collegata() const;
    void SendTavoliInseriti();

    // Exchange state of the connection's CDSClients row.
    bool trovaRiga();
    void scrivi(const QString &campo, const QVariant &valore);
    QString leggi(const QString &campo);

    void comandoSend(const QString &payload);
    void importaComanda();
    // What follows an imported order once it is committed: its printing, the
    // relay clients told of its tables, "NEXT". chiave: the order waiting in
    // ComandeSospese, marked printed and, once answered, no longer waiting.
    void stampaERispondi(const QString &comanda, const QString &normalizzata,
        const QList<int> &tavoli, const QString &chiave = {});
    // The handheld sends again the order it got no "NEXT" for: when that order is
    // stored, it is answered (and printed when it was not) and true is returned.
    // Otherwise chiave gets the key to import it under: the one of its last try,
    // whose commit a row stored meanwhile then refuses, or a new one.
    bool riprendiSospesa(const QString &comanda, QString *chiave);
    void rispondiSospesa(const ComandeSospese::Comanda &comanda);
    void comandoReceive(const QString &payload, bool evase);
    void comandoRefresh(const QString &payload);
    void comandoConto(const QString &payload);
    void comandoConfermaChecksum(const QString &comando, const QString &payload);
    void comandoConfermaEco(const QString &comando, const QString &payload);

    TProtocolloPalmari &m_protocollo;
    QPointer<QTcpSocket> m_socket;
    int m_numero;
    QString m_nome;
    QString m_testo;
    // A reply went out (or waits for the group's commit).
    bool m_risposto = false;
};
