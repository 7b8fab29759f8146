#pragma once

#include <QString>
#include <stdexcept>

// The table lock of this station could not be released after a table action.
class EUnlock : public std::runtime_error {
public:
    EUnlock()
        : std::runtime_error(Messaggio().toStdString())
    {
    }
    static QString Messaggio()
    {
        return QStringLiteral(
            "ATTENZIONE!!! Si e' verificato un errore di deallocazione del tavolo in corso di "
            "aggiornamento dal programma.Se il problema sussiste contattare l'assistenza");
    }
};
