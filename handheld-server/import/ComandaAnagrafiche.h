#pragma once

#include "NestedScope.h"

#include <QHash>
#include <QList>

class Database;

// What the order parser reads of the master tables T_varianti and T_messaggi:
// variant factors, cancelling messages and the course messages (the messages
// of type "I" in CD_ORDINE order). Variants and messages are read at each
// call, or once per order while an order is read (LetturaOrdine); the course
// messages when caricaMessaggiLivello() runs, at the start of every order, so a
// change made in the back office counts from the next one. In a group of
// orders committed together (LetturaGruppo) they are read by its first order
// only and count from the next group.
class ComandaAnagrafiche {
public:
    explicit ComandaAnagrafiche(Database &db);

    // T_varianti.NR_FATT_MOLT of the variant; 1 when it is missing or its factor is 0.
    double GetFattoreVariante(int idVariante);
    // T_messaggi.FL_CANCELLA of the message is "S".
    bool IsMessaggioCancella(int idMessaggio);

    // While one lives, each variant and message is read once.
    class LetturaOrdine : public NestedScope {
    public:
        explicit LetturaOrdine(ComandaAnagrafiche &anagrafiche);
    };

    // While one lives, the course messages are read once.
    class LetturaGruppo : public NestedScope {
    public:
        explicit LetturaGruppo(ComandaAnagrafiche &anagrafiche);
    };

    // Reads the course messages again (in a group, only the first time).
    void caricaMessaggiLivello();
    // ID of the course message at 0-based position n; -1 outside the list.
    int GetIdMessaggioLivello(int n) const;
    // id > 0 and one of the course messages.
    bool IsMessaggioLivello(int idMessaggio) const;

private:
    Database &m_db;
    QList<int> m_messaggiLivello;
    bool m_nelGruppo = false;
    bool m_livelloLetto = false;
    bool m_inMemoria = false;
    QHash<int, double> m_fattori;
    QHash<int, bool> m_cancella;
};
