#pragma once

#include "OperationError.h"

#include <QString>

// The refusals and failures of the table commands (join, divide, move an order), the
// same in the touch program and in the back office's tables view.

// A join or move of tables that is refused (a table that does not exist or is in no
// room, a join the tables' states do not allow, a bill being counted); the screen shows
// its message. Every refusal comes before the first write, so nothing has changed.
class EUnione : public RefusedError {
public:
    using RefusedError::RefusedError;
};

// No operation number could be had for a new open order (the handheld import took it
// meanwhile); nothing has changed.
class EProgComanda : public OperationError {
public:
    using OperationError::OperationError;
};

// The table lock of this station could not be given back after a table's order changed.
class EUnlock : public OperationError {
public:
    EUnlock()
        : OperationError(Messaggio())
    {
    }
    static QString Messaggio()
    {
        return QStringLiteral(
            "ATTENZIONE!!! Si e' verificato un errore di deallocazione del tavolo in corso di "
            "aggiornamento dal programma.Se il problema sussiste contattare l'assistenza");
    }
};

// The question of a sale station when another live station has the table open: trying
// again takes it once the other till lets it go.
inline QString DomandaTavoloAltraCassa()
{
    return QStringLiteral("ATTENZIONE!!! Il tavolo è aperto su un'altra cassa.\n\r"
                          "Ritentare l'accesso?");
}
