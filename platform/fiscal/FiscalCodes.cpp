/*
 * Turns a result code into its Italian text with one switch over the constants of the header. It
 * keeps no state and only reads its argument, so it can be called at any time.
 */
#include "FiscalCodes.h"

namespace FiscalCodes {

QString description(int code)
{
    switch (code) {
    case Ok:
        return QStringLiteral("Operazione eseguita");
    case Busy:
        return QStringLiteral("Stampante fiscale occupata da un'altra sessione di lavoro");
    case Timeout:
        return QStringLiteral("Nessuna risposta dalla stampante fiscale nel tempo previsto");
    case NotActive:
        return QStringLiteral("Driver della stampante fiscale non attivo");
    case FileNotFound:
        return QStringLiteral("File del lavoro non trovato");
    case WriteFailed:
        return QStringLiteral("Impossibile scrivere nella cartella del driver");
    case NotReady:
        return QStringLiteral("Stampante non pronta");
    case PaperOut:
        return QStringLiteral("Fine carta");
    case InvalidJob:
        return QStringLiteral("Lavoro non valido");
    case UnknownCommand:
        return QStringLiteral("Comando non riconosciuto");
    case InvalidParameter:
        return QStringLiteral("Parametro del comando non valido");
    case JobStopped:
        return QStringLiteral("Lavoro interrotto dall'operatore");
    case Warning:
        return QStringLiteral("Avviso della stampante");
    // A code without a case, such as 1012, gives a null string that callers can test with
    // isEmpty(). The switch is on a plain int, so the compiler does not warn when a new constant
    // lacks its case here.
    default:
        return {};
    }
}

} // namespace FiscalCodes
