#pragma once

#include <QList>
#include <QString>

class Database;

// The waiters of T_operatore (sale database) as the order screen shows them.
struct TouchOperatore {
    int id = 0;
    QString descrizione;
};

namespace TouchOperatori {
// Every waiter in ID order.
QList<TouchOperatore> Elenco(Database &cuvo);
// The waiter's DESCRIZIONE; empty when there is none.
QString Nome(Database &cuvo, int id);
} // namespace TouchOperatori
