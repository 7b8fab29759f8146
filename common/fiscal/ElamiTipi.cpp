/*
 * Maps enum values to the names used in settings and lists, and composes the driver's error text.
 * The name functions pass a positional list to NomeDiIndice, which does the range check for them.
 */
#include "ElamiTipi.h"

QString NomeDiIndice(std::initializer_list<const char *> nomi, int indice, const QString &fuori)
{
    if (indice < 0 || indice >= int(nomi.size()))
        return fuori;
    return QString::fromUtf8(*(nomi.begin() + indice));
}

QString NomeCrfInfoItem(int item)
{
    // The position in the list is the enum value (12 gives "ciiFontCorrente"), so a new item must
    // take the same place here and in TCrfInfoItems.
    return NomeDiIndice(
        {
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
        },
        item);
}

QString NomeKvoElamiOption(int option)
{
    return NomeDiIndice(
        {
            "eoOnNotifyJobManager",
            "eoOnNotifyErrorManager",
            "eoAfterPrintSaveFile",
            "eoOnNotifyCommandManager",
            "eoDayFromLastFiscalClose",
        },
        option);
}

QString ElaManagerErrore(const QString &operazione, int codice, const QString &descrizione)
{
    // Only the literal goes through arg(), so a percent sign in operazione is left alone; the
    // description is filled in last for the same reason.
    return operazione
        + QStringLiteral("Dettaglio errore di Olivetti ELA-Manager: %1: %2")
              .arg(codice)
              .arg(descrizione);
}
