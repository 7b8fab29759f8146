#include "ElamiTipi.h"

QString NomeCrfInfoItem(int item)
{
    static const char *const nomi[] = {
        "ciiNone",
        "ciiMatricolaFiscale",
        "ciiModello",
        "ciiDtFiscalizzazione",
        "ciiDtAttivazioneEuro",
        "ciiModuloVersione",
        "ciiModuloNazione",
        "ciiLineeHeader",
        "ciiLineeFrasiCortesia",
        "ciiCartaLarghezza",
        "ciiRigaCaratteri",
        "ciiFontDisponibili",
        "ciiFontCorrente",
        "ciiDataOra",
        "ciiGestAttivato",
    };
    if (item < 0 || item > CrfInfoItemsMax)
        return {};
    return QString::fromLatin1(nomi[item]);
}

QString NomeKvoElamiOption(int option)
{
    static const char *const nomi[] = {
        "eoOnNotifyJobManager",
        "eoOnNotifyErrorManager",
        "eoAfterPrintSaveFile",
        "eoOnNotifyCommandManager",
        "eoDayFromLastFiscalClose",
    };
    if (option < 0 || option > KvoElamiOptionMax)
        return {};
    return QString::fromLatin1(nomi[option]);
}

QString ElaManagerErrore(const QString &operazione, int codice, const QString &descrizione)
{
    return operazione
        + QStringLiteral("Dettaglio errore di Olivetti ELA-Manager: %1: %2")
              .arg(codice)
              .arg(descrizione);
}
